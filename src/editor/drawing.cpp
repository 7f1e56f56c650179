// Drawing the editor's window: one row, the page, one-line scrolls, and
// QVESLINE / QVESPAGE / QVEWORDLEFT over them.
#include <algorithm>

#include "editor/editor.h"
#include "editor/session.h"
#include "editor/text_line.h"
#include "platform/core/regs.h"

namespace editor {

namespace {
uint8_t attribute(int fg, int bg) { return uint8_t((bg & 0x0F) << 4 | (fg & 0x0F)); }
}  // namespace

void Editor::drawRow(int row) { drawRow(row, session_->lines); }

void Editor::drawRow(int row, const LineStore& lines) {
    EditorState& s = st();
    if (row < 1 || row > s.WINROWS) return;
    const int line = s.TOPOFFSET + row;
    const std::string text = line > s.LINECOUNT ? std::string() : lines.line(line);
    rt().screen().write(s.WINTOP + row, s.WINLEFT + 1, leftPart(text, s.WINCOLS), attribute(s.TEXTFG, s.TEXTBG));

    // The selected cells of the row keep their characters and take the
    // selection colours; a reversed selection is read in normal order.
    const Selection& b = s.BLOCK;
    if (b.START.LINE == 0 || line > s.LINECOUNT) return;
    int startLine = b.START.LINE, startCol = b.START.COL, endLine = b.END.LINE, endCol = b.END.COL;
    if (b.BLOCKDIR == -1) {
        std::swap(startLine, endLine);
        std::swap(startCol, endCol);
    }
    if (line < startLine || line > endLine) return;
    const int start = std::max(0, line == startLine ? startCol : 0);
    int end = line == endLine && endCol != 0 ? endCol : clippedLength(text);
    if (end == 0) end = 1;
    const int cells = std::min(end, int(s.WINCOLS)) - start;
    if (cells > 0) rt().screen().recolour(s.WINTOP + row, s.WINLEFT + start + 1, 1, cells, attribute(s.BLOCKFG, s.BLOCKBG));
}

void Editor::drawPage() {
    for (int row = 1; row <= st().WINROWS; ++row) drawRow(row);
}

void Editor::scrollRows(int lines) {
    const EditorState& s = st();
    vpc::Regs r;
    r.setAh(lines > 0 ? 0x06 : 0x07);
    r.setAl(1);
    r.bx = uint16_t(uint16_t(s.SCROLLATTR) << 8);
    r.cx = uint16_t(s.SCROLLFROM);
    r.dx = uint16_t(s.SCROLLTO);
    rt().machine().interrupt(0x10, r);
}

void Editor::apply(const Moved& m) {
    if (m.beep) beep();
    switch (m.redraw) {
        case Redraw::None: break;
        case Redraw::Row1AfterScrollDown:
            scrollRows(-1);
            drawRow(1);
            break;
        case Redraw::LastRowAfterScrollUp:
            scrollRows(1);
            drawRow(st().WINROWS);
            break;
        case Redraw::Page: drawPage(); break;
    }
}

// QVESLINE(lines [, row]): draws the row (the cursor row when none is given).
void Editor::qvesline(bind::Activation& a) {
    MemoLines lines = memoLines(a.strings(1));
    drawRow(a.passed(2) ? int(a.shortInt(2)) : int(st().CURROW), lines);
}

// QVESPAGE(lines [, row]): draws every row; the cursor row stays.
void Editor::qvespage(bind::Activation& a) {
    MemoLines lines = memoLines(a.strings(1));
    EditorState& s = st();
    for (int row = 1; row <= s.WINROWS; ++row) drawRow(row, lines);
    s.CURLINE = s.TOPOFFSET + s.CURROW;
}

// QVEWORDLEFT: the word-left scan of WORKLINE from SCANCOL.
void Editor::qvewordleft() {
    EditorState& s = st();
    s.SCANCOL = wordLeftScan(g().ed.WORKLINE.str(), s.SCANCOL, s.WINCOLS, s.RIGHTMARGIN);
}

}  // namespace editor
