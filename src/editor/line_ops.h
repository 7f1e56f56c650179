// Opening and closing room in the memo: the two line moves that Enter,
// wrapping, deleting a line and the re-flow stand on.
//
// They keep the editor's one invariant, 1 <= lineCount <= capacity: a
// line is never opened in a full array (the caller beeps), and closing
// the only line blanks it instead of leaving no line at all.
#pragma once

#include "editor/line_store.h"

namespace editor {

// Opens a blank line after line `after` (the lines below move down one):
// false, with nothing changed, when the array is full.
bool openLineAfter(LineStore& lines, int& lineCount, int after);
// Closes line `n` (the lines below move up one; the freed last line is
// blank).  Closing the only line blanks it.  False when n is not a used
// line.
bool closeLine(LineStore& lines, int& lineCount, int n);
// The line count a memo starts with: one more than the last line that is
// neither blank nor mark-only, within 1..capacity.
int startingLineCount(const LineStore& lines, char mark);

}  // namespace editor
