// Copy, Cut and Paste: the selection into the clip file and the clip
// file's records back into the memo, with the status window's running
// count; the clipboard link's halves (windows_clip.cpp) are called when
// the command came from its Ctrl key with Shift held.
//
// Copy and Cut change no line before every record is in the clip file:
// a failed create or add has shown the stop box and ends the command
// with the memo and the selection as they were.
#include <algorithm>
#include <utility>

#include "editor/clip_lines.h"
#include "editor/editor.h"
#include "editor/session.h"
#include "runtime/strings.h"

namespace editor {

void Editor::clipCommand(ClipAction action) {
    if (action == ClipAction::Paste) {
        paste();
        return;
    }
    if (st().BLOCK.START.LINE == 0) {
        beep();
        return;
    }
    const bool cut = action == ClipAction::Cut;
    g().ed.CUTFLAG = cut ? 1 : 0;
    if (transfer(cut) && cut) afterCut();
}

// The clipboard link's way: the command's key name is a Ctrl key's and
// Shift was held at that key.  Menu choices and the Shift keypad keys
// never take it.
bool Editor::windowsPathChosen() {
    return rt::upper(g().mouse.HOTNAME.clipped()).rfind("CTRL_", 0) == 0 && st().SHIFTHELD != 0;
}

// A selection dragged backwards is put in normal order and stays so; its
// direction becomes +1, so the highlight stays where it was and the next
// command reads the same lines.
Block Editor::normalisedBlock() {
    Selection& b = st().BLOCK;
    if (b.BLOCKDIR == -1) {
        const int line = b.START.LINE, col = b.START.COL;
        b.START.LINE = b.END.LINE;
        b.START.COL = b.END.COL;
        b.END.LINE = int16_t(line);
        b.END.COL = int16_t(col);
    }
    b.BLOCKDIR = 1;
    return Block{b.START.LINE, b.START.COL, b.END.LINE, b.END.COL};
}

bool Editor::transfer(bool cut) {
    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    const bool windows = windowsPathChosen();
    StatusWindow& w = status();
    ClipFile& clip = clipFile();
    w.open("Clip");
    if (!clip.renew()) {
        w.close();
        return false;
    }
    const Block b = normalisedBlock();
    e.CLIPLINE = int16_t(b.startLine);
    const bool copied = copyBlock(session_->lines, b, [&](const std::string& part) {
        w.step();
        e.CLIP.QECLIPDATA = part;
        if (!clip.add()) return false;
        e.CLIPLINE = e.CLIPLINE + 1;
        return true;
    });
    if (!copied) {
        w.close();
        return false;
    }
    if (cut) {
        View v = view();
        int count = s.LINECOUNT;
        cutBlock(session_->lines, count, b, v);
        v.lineCount = count;
        store(v);
        changed();
    }
    if (windows) windowsCopy();
    w.close();
    return true;
}

// After a cut the cursor goes to where the selection began when that is
// in the window, and that paragraph is laid out again; in every case the
// selection is gone.
void Editor::afterCut() {
    EditorState& s = st();
    const Selection& b = s.BLOCK;
    const int line = std::min<int>(b.START.LINE, s.LINECOUNT);
    const bool shown = s.TOPOFFSET < line && line <= s.TOPOFFSET + s.WINROWS;
    const int col = b.START.COL + 1;
    s.BLOCK.clear();
    if (shown) {
        s.CURROW = int16_t(line - s.TOPOFFSET);
        s.CURCOL = int16_t(std::clamp(col, 1, std::max<int>(1, s.WINCOLS)));
        s.CURLINE = int16_t(line);
        keepInvariant();
        drawPage();
        reflow();
    }
    keepInvariant();
    drawPage();
}

void Editor::paste() {
    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    const bool windows = windowsPathChosen();
    StatusWindow& w = status();
    ClipFile& clip = clipFile();
    w.open("Win Paste");
    if (windows && !windowsPaste()) {
        w.close();
        return;
    }
    const long records = clip.count();
    if (records <= 0) {
        if (records == 0) beep();
        w.close();
        return;
    }
    s.CURLINE = int16_t(s.TOPOFFSET + s.CURROW);
    // A memo without room for every line takes the first ones that fit.
    const size_t room = size_t(std::max(0, pasteRoom(session_->lines, s.LINECOUNT, s.CURLINE, s.CURCOL)));
    if (room == 0) {
        beep();
        w.close();
        return;
    }
    w.show("Paste");
    // The records in order, each as the lines it gives in this memo (a
    // clip from a wider memo gives more lines than records), until they
    // fill the room.
    std::vector<std::string> parts;
    long r = 1;
    for (; r <= records && parts.size() < room; ++r) {
        w.step();
        if (!clip.read(r)) {
            w.close();
            return;
        }
        for (std::string& line : fittedToWidth({withMarks(e.CLIP.QECLIPDATA.str(), mark())}, s.LINEWIDTH))
            parts.push_back(std::move(line));
    }
    const bool allFit = r > records && parts.size() <= room;
    parts.resize(std::min(parts.size(), room));
    int count = s.LINECOUNT;
    pasteLines(session_->lines, count, s.CURLINE, s.CURCOL, parts);
    s.LINECOUNT = int16_t(count);
    changed();
    w.close();
    if (!allFit) beep();
    reflow();
}

}  // namespace editor
