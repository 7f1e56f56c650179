// Cursor movements; see movement.h.
#include "editor/movement.h"

#include <algorithm>

#include "editor/text_line.h"

namespace editor {

namespace {
Moved beep() { return Moved{true, Redraw::None}; }
Moved drawn(Redraw r) { return Moved{false, r}; }
}  // namespace

// The cursor keeps its row, so its line number drops by one together with `top`; `lineUp` counts
// on this when the cursor is on row 1.
Moved scrollBack(View& v) {
    if (v.top <= 0) return beep();
    --v.top;
    return drawn(Redraw::Row1AfterScrollDown);
}

Moved scrollForward(View& v) {
    // The last line never scrolls above the window's last row: 30 lines in 20 rows stop at top 10.
    // A text that fits the window cannot scroll at all.
    if (v.top >= v.lineCount - v.rows) return beep();
    ++v.top;
    // The cursor row keeps its place on the screen; a row that now lies
    // below the text comes up onto the last line.
    if (v.line() > v.lineCount) v.row = std::max(1, v.lineCount - v.top);
    return drawn(Redraw::LastRowAfterScrollUp);
}

Moved lineUp(View& v) {
    if (v.line() <= 1) return beep();
    if (v.row > 1) {
        --v.row;
        return {};
    }
    return scrollBack(v);
}

Moved lineDown(View& v) {
    if (v.line() >= v.lineCount) return beep();
    if (v.row < v.rows) {
        ++v.row;
        return {};
    }
    // Here the row is the last one and more text lies below, so this scroll cannot be refused.
    return scrollForward(v);
}

Moved top(View& v) {
    v.top = 0;
    v.row = 1;
    return drawn(Redraw::Page);
}

Moved bottom(View& v) {
    if (v.lineCount > v.rows) {
        v.top = v.lineCount - v.rows;
        v.row = v.rows;
    } else {
        v.top = 0;
        v.row = v.lineCount;
    }
    return drawn(Redraw::Page);
}

Moved pageUp(View& v) {
    // With 20 rows, top 25 becomes 5 and the row stays, while top 20 goes through `top`, which
    // also puts the cursor on row 1.
    if (v.top > v.rows) {
        v.top -= v.rows;
        return drawn(Redraw::Page);
    }
    return top(v);
}

Moved pageDown(View& v) {
    // Once the last line is in the window nothing moves, the cursor included, and there is no
    // beep.
    if (v.top + v.rows >= v.lineCount) return {};
    v.top += v.rows;
    if (v.line() > v.lineCount) v.row = v.lineCount - v.top;
    return drawn(Redraw::Page);
}

Moved clampToText(View& v) {
    v.lineCount = std::max(1, v.lineCount);
    v.row = std::clamp(v.row, 1, std::max(1, v.rows));
    v.top = std::max(0, v.top);
    if (v.line() <= v.lineCount) return {};
    if (v.top < v.lineCount) {
        v.row = v.lineCount - v.top;   // the row first ...
    } else {
        // With 5 lines, top 8 and row 3 give top 2; row 10 gives top 0, and the row then drops to
        // 5.
        v.top = std::max(0, v.lineCount - v.row);   // ... then the top offset
        if (v.line() > v.lineCount) v.row = v.lineCount - v.top;
    }
    return drawn(Redraw::Page);
}

void home(View& v, int leftMargin) { v.col = std::max(1, leftMargin); }

void end(View& v, std::string_view text, char mark) {
    v.col = std::min(clippedLength(text) + 1, v.cols);
    // The cursor stands on a closing mark, not after it, so typing goes in before the mark.
    if (v.col > 1 && charAt(text, v.col - 1) == mark) --v.col;
}

// Stops are the multiples of 8: column 1 goes to 8, column 8 to 16.
void tab(View& v) { v.col = std::min((v.col / 8 + 1) * 8, v.cols); }

Moved left(View& v, const LineStore& lines, char mark) {
    if (v.col > 1) {
        --v.col;
        return {};
    }
    Moved m = lineUp(v);
    end(v, lines.line(v.line()), mark);
    return m;
}

Moved right(View& v, int leftMargin) {
    if (v.col < v.cols) {
        ++v.col;
        return {};
    }
    Moved m = lineDown(v);
    home(v, leftMargin);
    return m;
}

int wordLeftScan(std::string_view text, int scanCol, int cols, int rightMargin) {
    if (isBlank(text)) return scanCol;
    // One word across the whole window: at or past the right margin the
    // cursor stops at the margin, else at column 1.
    if (leftPart(text, cols).find(' ') == std::string::npos) return scanCol >= rightMargin ? rightMargin : 1;
    // Back over blanks to the last character of the word before ...
    int c = scanCol;
    for (; c >= 1; --c) {
        const char ch = charAt(text, c);
        if (endsWord(ch) && static_cast<unsigned char>(ch) < 255) return 1;
        if (ch != ' ') break;
    }
    if (c < 1) return 1;
    // ... then back over the word to the blank before it.
    for (; c >= 1; --c) {
        const char ch = charAt(text, c);
        if (endsWord(ch)) return 1;
        if (ch == ' ') break;
    }
    // In "one two", a scan from column 7 stops at the blank in column 4 and gives 5.
    return c < 1 ? 1 : c + 1;
}

Moved wordLeft(View& v, const LineStore& lines, int rightMargin, char mark) {
    Moved m;
    if (isBlank(leftPart(lines.line(v.line()), v.col - 1))) {
        m = lineUp(v);
        end(v, lines.line(v.line()), mark);
    }
    // On a blank line the scan hands back its start, which is 0 for a cursor in column 1.
    v.col = std::max(1, wordLeftScan(lines.line(v.line()), v.col - 1, v.cols, rightMargin));
    return m;
}

Moved wordRight(View& v, std::string_view text, int leftMargin) {
    const int n = clippedLength(text);
    if (v.col >= n) {
        Moved m = lineDown(v);
        home(v, leftMargin);
        return m;
    }
    // In "one two", column 1 goes to 5, and column 5 to 8, just past the text; the next call then
    // changes line.
    int c = v.col;
    while (c <= n && charAt(text, c) != ' ') ++c;
    while (c <= n && charAt(text, c) == ' ') ++c;
    v.col = std::min(c, v.cols);
    return {};
}

}  // namespace editor
