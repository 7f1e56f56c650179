// The cursor movements: where the cursor and the window's top go for each
// key, and what has to be drawn afterwards.  They never change the text.
//
// A View is the part of the editor's state a movement reads and writes;
// the procedures load it from the editor's globals and store it back.
// After every movement: 1 <= row <= rows, top >= 0, and the cursor line
// top + row lies in 1..lineCount (a window taller than the text leaves
// rows below the last line empty).
#pragma once

#include <string_view>

#include "editor/line_store.h"

namespace editor {

struct View {
    int top = 0;        // TOPOFFSET: lines scrolled above the window
    int row = 1;        // CURROW: 1..rows
    int col = 1;        // CURCOL: 1..cols
    int rows = 1;       // WINROWS
    int cols = 1;       // WINCOLS
    int lineCount = 1;  // LINECOUNT
    int line() const { return top + row; }   // CURLINE
};

// What a movement leaves to be drawn.
enum class Redraw { None, Row1AfterScrollDown, LastRowAfterScrollUp, Page };

struct Moved {
    bool beep = false;
    Redraw redraw = Redraw::None;
};

// Vertical moves and scrolls.
Moved lineUp(View& v);
Moved lineDown(View& v);
Moved scrollBack(View& v);      // the text moves down one line
Moved scrollForward(View& v);   // the text moves up one line
Moved pageUp(View& v);
Moved pageDown(View& v);
Moved top(View& v);
Moved bottom(View& v);
// Clamps the cursor onto a used line after the line count shrank: the
// row first, then the top offset.
Moved clampToText(View& v);

// Horizontal moves on the cursor line `text` (padded to the line width).
void home(View& v, int leftMargin);
void end(View& v, std::string_view text, char mark);
void tab(View& v);
// Left and Right that run over the line's edge (to the end of the line
// above, or the left margin of the line below; at the first or last line
// the move beeps and stays on the line).
Moved left(View& v, const LineStore& lines, char mark);
Moved right(View& v, int leftMargin);

// The word-left scan on `text` from column `scanCol`, as QVEWORDLEFT does
// it: the column where the word left of it starts (1 when none; a
// character above the word range sends it to 1).  A line without a blank
// in its first `cols` characters stops at the right margin when the scan
// starts there or right of it, else at column 1.
int wordLeftScan(std::string_view text, int scanCol, int cols, int rightMargin);
// Word left: on the current line, or from the end of the line above when
// nothing but blanks lies left of the cursor.
Moved wordLeft(View& v, const LineStore& lines, int rightMargin, char mark);
// Word right: the start of the next word, or the next line's left margin
// from the end of the text.
Moved wordRight(View& v, std::string_view text, int leftMargin);

}  // namespace editor
