// The shortest bytes that take the terminal's cursor from one cell to
// another.
//
// The candidates are an absolute move (CUP), and relative ones built from
// a vertical part (CUU, CUD, or CR LF straight to the next row's start)
// and a horizontal part (CUF, CUB, backspaces, or CR and CUF from the left
// edge); the shortest wins, the absolute move on a tie.  Relative moves
// need to know where the cursor is: a row of -1 means nothing is known, a
// column of -1 that the column is not (the cursor stopped at the
// terminal's last column, where a terminal that wraps would wrap with the
// next character), so only CR and absolute moves start from there.
// Nothing here scrolls: a line feed only goes to a row below the one it
// starts on, and the rows drawn on are above the terminal's last or on it.
#pragma once

#include <string>

namespace terminal {

// Appends the move from (fromRow, fromCol) to (row, col), 0-based; nothing
// when the cursor is there.
void appendCursorMove(int fromRow, int fromCol, int row, int col, std::string& out);

}  // namespace terminal
