// QVESEARCH, the search and replace command: the dialog, then the scan
// from the cursor's line with the status window counting the lines, each
// hit shown on the window's first row in the selection colours, and with
// a replacement the question and the replacement laid out by the re-flow.
// The scan and the replaced line are the plain functions of search.h.
#include <algorithm>

#include "editor/editor.h"
#include "editor/search.h"
#include "editor/search_parts.h"
#include "editor/session.h"
#include "editor/text_line.h"
#include "runtime/key_codes.h"

namespace editor {

namespace {

bool isOn(const bind::StrRef& toggle) { return !toggle.clipped().empty(); }

uint8_t selectionColours(const EditorState& s) { return uint8_t((s.BLOCKBG & 0x0F) << 4 | (s.BLOCKFG & 0x0F)); }

}  // namespace

void Editor::qvesearch(bind::Activation& a) {
    SearchCalls& c = searchCalls();
    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    MemoLines lines = memoLines(a.strings(1));

    e.EDITRESULT = 1;
    c.dialog();
    if (e.EDITRESULT != 0) {
        status().close();
        return;
    }
    const SearchText what{e.Q_E.REPTARGET.clipped(), isOn(e.CASESENSITIVE)};
    const bool backward = isOn(e.SEARCHBACK);
    const bool replacing = !e.Q_E.REPLACEMENT.clipped().empty();

    // Esc typed during the scan ends it; any other key typed ahead stays.
    auto visit = [&](int line) {
        e.SEARCHLINE = int16_t(line);
        if (!status().isOpen()) status().open("Searching");
        status().count(line);
        if (rt().keys().peekKey() != rt::key::Esc) return true;
        rt().keys().readKeyNoWait();
        return false;
    };
    auto lineCount = [&s] { return int(s.LINECOUNT); };

    int from = s.TOPOFFSET + s.CURROW;
    for (;;) {
        const ScanResult hit = scanLines(lines, from, backward, lineCount, what, visit);
        if (hit.end != ScanEnd::Found) break;
        e.SEARCHLINE = int16_t(hit.line);
        e.HITPOS = int16_t(hit.column);
        e.HITLEN = int16_t(what.text.size());
        showHit(lines);
        if (!replacing) {
            // The cursor goes onto the hit (within the window).
            s.CURCOL = int16_t(std::clamp<int>(e.HITPOS, 1, std::max<int>(1, s.WINCOLS)));
            return;
        }
        e.EDITRESULT = 1;
        c.question();
        if (e.EDITRESULT == 0) replaceHit(lines);
        from = e.SEARCHLINE + (backward ? -1 : 1);
    }
    status().close();
}

// The hit's line becomes the window's first row; the hit's cells take the
// selection colours and keep their characters.
void Editor::showHit(MemoLines& lines) {
    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    status().close();
    s.TOPOFFSET = int16_t(e.SEARCHLINE - 1);
    s.CURROW = 1;
    s.CURLINE = e.SEARCHLINE;
    for (int row = 1; row <= s.WINROWS; ++row) drawRow(row, lines);
    const int cells = std::min<int>(e.HITLEN, s.WINCOLS - e.HITPOS + 1);
    if (cells > 0) rt().screen().recolour(s.WINTOP + 1, s.WINLEFT + e.HITPOS, 1, cells, selectionColours(s));
}

// The replaced line goes to the re-flow as the new text of its line, laid
// out from there on; a second re-flow then lays out the whole paragraph
// around it.  A memo too small for the first (the re-flow has said so)
// keeps its lines, and the second is not needed.
void Editor::replaceHit(MemoLines& lines) {
    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    const int line = e.SEARCHLINE;
    const std::string work = replacementWorkLine(lines.line(line), e.HITPOS, e.HITLEN, e.Q_E.REPLACEMENT.clipped());
    // A line the work line cannot hold whole is left as it is rather than
    // cut.
    if (work.size() > e.WORKLINE.length()) {
        beep();
        return;
    }
    e.WORKLINE = work;
    if (!format(line, lines).tooSmall) format(line, lines);
    for (int row = 1; row <= s.WINROWS; ++row) drawRow(row, lines);
}

}  // namespace editor
