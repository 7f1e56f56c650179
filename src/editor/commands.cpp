// The edits and layout commands of the key dispatch, thin over the
// algorithms: each loads the state it needs, runs the algorithm on the
// line array, stores the result and draws.
#include <algorithm>

#include "editor/editing.h"
#include "editor/editor.h"
#include "editor/line_ops.h"
#include "editor/session.h"
#include "editor/text_line.h"

namespace editor {

// Carries out the editor's typing, deleting, mouse and layout commands on the session's line array
// and keeps the cursor and the screen in step. The cursor's memo line is TOPOFFSET + CURROW, with
// CURLINE holding the same number for the edits. Cursor moves work on a copy: view() loads it, the
// move changes it, store() writes it back and apply() acts on the result. Typing only marks the
// paragraph dirty in PARADIRTY; commands that leave it call reflowIfDirty first, and reflow runs
// format on the cursor's paragraph and redraws the page.
void Editor::typeChar(char c) {
    EditorState& s = st();
    MemoLines& lines = session_->lines;
    s.PARADIRTY = 1;
    changed();
    setCurrentLine(continueParagraph(currentLine(), s.CURCOL, mark()));
    // Typing on the last line takes one more line into the memo, as long as MAXLINES allows it.
    if (s.CURLINE == s.LINECOUNT && s.LINECOUNT < s.MAXLINES) ++s.LINECOUNT;

    int count = s.LINECOUNT;
    const Wrap w = wrapForTyping(lines, count, s.CURLINE, s.CURCOL, c, margins(), mark());
    s.LINECOUNT = count;
    switch (w.kind) {
        case WrapKind::None: break;
        case WrapKind::NoRoom: beep(); return;
        case WrapKind::NextLine: {
            // Past the margin: the character starts the next line.
            s.PARADIRTY = 0;
            // The paragraph counts as unchanged during this move and is marked dirty again after
            // it.
            View v = view();
            const Moved m = lineDown(v);
            home(v, s.LEFTMARGIN);
            store(v);
            apply(m);
            s.PARADIRTY = 1;
            // A blank typed past the margin only moves the cursor; it is not put at the start of
            // the next line.
            if (m.beep || c == ' ') return;
            break;
        }
        case WrapKind::MovedWord: {
            drawRow(s.CURROW);
            // The opened line needs a free row below the cursor: with 20 rows and the cursor on
            // row 5, the 15 rows from 6 on scroll. On the last row there is nothing to scroll.
            if (w.openedLine && s.CURROW < s.WINROWS)
                rt().screen().scroll(s.WINTOP + s.CURROW + 1, s.WINLEFT + 1, s.WINROWS - s.CURROW, s.WINCOLS, -1,
                                     uint8_t(s.SCROLLATTR));
            View v = view();
            const Moved down = lineDown(v);
            store(v);
            apply(down);
            drawRow(s.CURROW);
            // With the word starting at column 66 and the cursor at 70, the cursor lands on column
            // 5 of the next line. A cursor at or before the word's start goes back up to its own
            // line instead.
            if (s.CURCOL > w.wordStart) {
                s.CURCOL = s.CURCOL - (w.wordStart - 1);   // the cursor travels with the word
            } else {
                View back = view();
                const Moved up = lineUp(back);
                store(back);
                apply(up);
            }
            break;
        }
    }
    setCurrentLine(putChar(currentLine(), s.CURCOL, c, s.INSERTMODE != 0, s.LINEWIDTH));
    // The cursor may stand one column past a full window's width: the next
    // character typed there wraps.
    s.CURCOL = std::min<int>(s.CURCOL + 1, s.WINCOLS + 1);
    drawRow(s.CURROW);
}

// A blank or mark-only line is closed as a whole, and past the text's end the paragraph is only
// laid out again. Otherwise one character goes, and the layout waits for the next reflow.
void Editor::deleteChar() {
    EditorState& s = st();
    if (s.CURCOL < s.LEFTMARGIN) s.DELINDENT = 1;
    const std::string line = currentLine();
    if (isBlank(line) || isMarkOnly(line, mark())) {
        deleteLine();
        return;
    }
    if (s.CURCOL > clippedLength(line)) {
        reflow();
        return;
    }
    if (charAt(line, s.CURCOL) == mark()) {
        // The mark of the last line has no paragraph after it to join.
        if (s.CURLINE >= s.LINECOUNT) {
            reflow();
            return;
        }
        const std::string next = session_->lines.line(s.CURLINE + 1);
        // An empty paragraph below is closed, and the current line keeps its mark. With text
        // below, the mark itself is removed further down, so the two paragraphs can join.
        if (isBlank(next) || isMarkOnly(next, mark())) {
            int count = s.LINECOUNT;
            closeLine(session_->lines, count, s.CURLINE + 1);
            s.LINECOUNT = count;
            changed();
            reflow();
            return;
        }
    }
    setCurrentLine(removeChar(line, s.CURCOL, s.LINEWIDTH));
    s.PARADIRTY = 1;
    changed();
    drawRow(s.CURROW);
}

// With insert off, Enter only moves to the left margin of the next line and lays out there. With
// insert on it first splits the line: "Hello world" at column 7 becomes "Hello" with a mark, and
// "world" below.
void Editor::enter() {
    EditorState& s = st();
    reflowIfDirty();
    s.CURLINE = s.TOPOFFSET + s.CURROW;
    if (s.INSERTMODE) {
        const std::string line = currentLine();
        // The new line is opened before any text is changed, so a full memo beeps with the line
        // still whole.
        if (!openLine()) {
            beep();
            return;
        }
        session_->lines.setLine(s.CURLINE + 1, fromColumn(line, s.CURCOL));
        setCurrentLine(clipped(leftPart(line, s.CURCOL - 1)) + mark());
        changed();
        drawRow(s.CURROW);
    }
    View v = view();
    const Moved m = lineDown(v);
    home(v, s.LEFTMARGIN);
    store(v);
    apply(m);
    reflow();
}

void Editor::cutToEndOfLine() {
    EditorState& s = st();
    setCurrentLine(cutToEnd(currentLine(), s.CURCOL, s.LINEWIDTH));
    changed();
    drawRow(s.CURROW);
    reflow();
}

void Editor::toggleCaseHere() {
    EditorState& s = st();
    setCurrentLine(toggleCase(currentLine(), s.CURCOL));
    changed();
    drawRow(s.CURROW);
    View v = view();
    // Stepping right lets a repeated key work its way through the text.
    const Moved m = right(v, s.LEFTMARGIN);
    store(v);
    apply(m);
}

void Editor::centreLine() {
    EditorState& s = st();
    s.CURLINE = s.TOPOFFSET + s.CURROW;
    setCurrentLine(centred(currentLine(), s.LINEWIDTH, mark()));
    changed();
    drawRow(s.CURROW);
    reflowIfDirty();
    View v = view();
    const Moved m = lineDown(v);
    store(v);
    apply(m);
}

void Editor::toggleMarks(bool byUser) {
    EditorGlobals& e = g().ed;
    e.MARKSVISIBLE = e.MARKSVISIBLE ^ 1;
    // The flag is already switched here: going from 0 to 1 turns hidden marks into visible ones.
    // PARAMARK follows, so that it matches the marks now in the lines.
    const char from = e.MARKSVISIBLE ? kHiddenMark : kVisibleMark;
    const char to = e.MARKSVISIBLE ? kVisibleMark : kHiddenMark;
    e.PARAMARK = std::string(1, to);
    // Swapping marks counts as a change to the memo only when the user asked for it and a mark was
    // really replaced.
    if (swapMarks(session_->lines, from, to) && byUser) changed();
    drawPage();
}

void Editor::deleteLine() {
    EditorState& s = st();
    changed();
    int count = s.LINECOUNT;
    if (s.CURLINE > count || !closeLine(session_->lines, count, s.CURLINE)) {
        beep();
    } else {
        s.LINECOUNT = count;
        keepInvariant();
        drawPage();
    }
    // A held key deletes only the lines the user has seen go.
    rt().keys().flush();
}

Editor::Leave Editor::click() {
    EditorState& s = st();
    const mouse::MouseGroup& mg = g().mouse;
    // Outside full screen, a click that belongs to another field leaves the editor.
    if (!session_->fullScreen && mg.HOTKIND != session_->field) return Leave::Quit;
    const int row = mg.MOUSEROW - s.WINTOP, col = mg.MOUSECOL - s.WINLEFT;
    if (row < 1 || row > s.WINROWS || col < 1 || col > s.WINCOLS || s.TOPOFFSET + row > s.LINECOUNT) return Leave::Stay;
    // This must come before CURROW is overwritten, because reflow takes its paragraph from the old
    // row.
    if (s.TOPOFFSET + row != s.CURLINE) reflowIfDirty();
    s.CURROW = row;
    s.CURCOL = col;
    s.CURLINE = s.TOPOFFSET + row;
    return Leave::Stay;
}

// A drag with the left button (the mouse layer's drag key): the selection
// runs from where the cursor was when the drag began to the pointer;
// past the window's top or bottom edge the text scrolls by one line.
void Editor::drag() {
    EditorState& s = st();
    const mouse::MouseGroup& mg = g().mouse;
    int row = mg.MOUSEROW - s.WINTOP;
    const int col = std::clamp(mg.MOUSECOL - s.WINLEFT, 1, int(s.WINCOLS));
    if (!s.WASEXTENDING) {
        reflowIfDirty();
        unmark();
        s.LASTENDLINE = s.BLOCK.START.LINE = s.TOPOFFSET + s.CURROW;
        // START.COL counts the characters before the selection, so a cursor on column 5 gives 4.
        s.BLOCK.START.COL = s.CURCOL - 1;
    }
    View v = view();
    if (row < 1 || row > v.rows) {
        const Moved m = row < 1 ? scrollBack(v) : scrollForward(v);
        store(v);
        apply(m);
        row = row < 1 ? 1 : v.rows;
    }
    // The pointer may be below the text: with 12 lines and TOPOFFSET 10, the row stops at 2.
    s.CURROW = std::clamp(row, 1, std::max(1, s.LINECOUNT - s.TOPOFFSET));
    s.CURCOL = col;
    s.CURLINE = s.TOPOFFSET + s.CURROW;
    s.BLOCK.EXTENDING = 1;
}

void Editor::reflow() {
    EditorState& s = st();
    s.PARADIRTY = 0;
    format(s.TOPOFFSET + s.CURROW, session_->lines);
    keepInvariant();
    drawPage();
}

void Editor::reflowIfDirty() {
    if (st().PARADIRTY == 1) reflow();
}

// Gathers the layout state from the globals, lets reflowParagraph change it along with the lines,
// and writes it back. `lines` need not be the session's own array, as qveformat passes its
// caller's.
ReflowResult Editor::format(int n, LineStore& lines) {
    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    ReflowState r;
    r.margins = margins();
    r.bullets = bullets();
    r.baseMargin = s.BASEMARGIN;
    r.lineCount = s.LINECOUNT;
    r.curCol = s.CURCOL;
    r.delIndent = s.DELINDENT != 0;
    r.bulletPending = e.BULLETPENDING != 0;
    r.mark = mark();
    r.workLine = e.WORKLINE.clipped();
    s.CURLINE = n;
    s.TEXTCHANGED = 1;
    const ReflowResult result = reflowParagraph(lines, n, r);
    s.BASEMARGIN = r.baseMargin;
    s.LINECOUNT = r.lineCount;
    s.DELINDENT = r.delIndent ? 1 : 0;
    // A pending bullet and its work line serve one layout only; left set, they would apply to the
    // next paragraph too.
    e.BULLETPENDING = 0;
    e.WORKLINE = "";
    s.PARASTART = result.paraStart;
    s.NEXTLINE = result.nextLine;
    s.LINEDELTA = result.lineDelta;
    if (result.tooSmall) rt().stop("MEMO TOO SMALL TO COMPLETE FORMAT");
    return result;
}

int Editor::qveformat(bind::Activation& a) {
    MemoLines lines = memoLines(a.strings(2));
    return format(a.shortInt(1), lines).emptyParagraph ? 1 : 0;
}

void Editor::checkMarginsNow() {
    EditorState& s = st();
    Margins m = margins();
    Bullets b = bullets();
    checkMargins(m, b, s.WINCOLS, s.LINEWIDTH);
    store(m);
    store(b);
}

void Editor::marginsChanged() {
    checkMarginsNow();
    reflow();
}

void Editor::setMargins() {
    g().ed.EDITRESULT = 1;   // cancelled unless the dialog says otherwise
    calls().margins();
    checkMarginsNow();
    // The margins are checked even after a cancel, but the text is laid out again only when the
    // dialog left 0.
    if (g().ed.EDITRESULT == 0) reflow();
}

void Editor::bullet() {
    checkMarginsNow();
    const std::string work = bulletWorkLine(currentLine(), bullets());
    if (!work.empty()) g().ed.WORKLINE = work;
    // The flag and WORKLINE are how the bullet reaches format, which reflow calls next.
    g().ed.BULLETPENDING = 1;
    reflow();
}

void Editor::formatToEnd() {
    EditorState& s = st();
    status().open("Format");
    for (int line = s.TOPOFFSET + s.CURROW; line <= s.LINECOUNT;) {
        status().count(line);
        const ReflowResult r = format(line, session_->lines);
        line = std::max(line, int(r.nextLine)) + 1;
    }
    status().close();
    keepInvariant();
    drawPage();
}

bool Editor::openLine() {
    EditorState& s = st();
    int count = s.LINECOUNT;
    const bool opened = openLineAfter(session_->lines, count, s.CURLINE);
    s.LINECOUNT = count;
    return opened;
}

// The work is left to the exit procedure, called with the session's own arguments; the cursor is
// then put right and the page redrawn from the lines as they now are.
void Editor::undo() {
    Session& ss = *session_;
    calls().exitProc(ss.activation.arg(1), 1, ss.fullScreen ? 1 : 0, ss.activation.arg(2));
    keepInvariant();
    drawPage();
}

}  // namespace editor
