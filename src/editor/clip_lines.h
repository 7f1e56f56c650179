// What Copy, Cut and Paste do to the memo's lines, apart from the clip
// file: the marked part of a line, copying a selection line by line, the
// cut that removes it, and the paste that puts records back between the
// two halves of the cursor's line.
//
// Copy and cut are separate steps so that a cut removes nothing before
// every line of the selection has been copied: the Cut command copies
// first, and only when every record was taken, cuts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_store.h"
#include "editor/movement.h"

namespace editor {

// A selection in normal order: the start line is not after the end line.
// startCol counts the characters before the start (0-based); endCol is
// the last marked column (1-based, inclusive), 0 meaning the line's end.
struct Block {
    int startLine = 0, startCol = 0;
    int endLine = 0, endCol = 0;
};

// The marked columns of line n, start + 1 .. end: from the start column
// on the start line (column 1 on the others) to the end column on the end
// line (the line's clipped length on the others, at least 1).  Nothing is
// marked when end <= start (a start past the text's end).
struct Span {
    int start = 0;
    int end = 0;
};
Span markedSpan(const Block& b, int n, std::string_view line);
std::string markedPart(const Block& b, int n, std::string_view line);

// Hands the marked part of every line of the block to `add`, in line
// order; false as soon as `add` fails (it has said why).
bool copyBlock(const LineStore& lines, const Block& b, const std::function<bool(const std::string&)>& add);

// Removes the marked part of every line of the block: each line keeps its
// text before the marked part followed by its text after it, and a line
// left blank is closed.  Each line's part is the one copyBlock copied
// (taken by its place in the block before any line closed).  The cursor
// `v` stays with its text: a closed line above it moves it up a row, or
// the window up a line when it is on row 1.  Returns the lines closed.
int cutBlock(LineStore& lines, int& lineCount, const Block& b, View& v);

// A clip-file record with its paragraph marks in the form the memo shows
// them now (`mark`): the clip file keeps the marks as they were when the
// lines were copied, hidden or shown, also from an earlier run.
std::string withMarks(std::string_view record, char mark);

// The memo lines records give in a memo `width` wide: a record whose text
// (without its trailing blanks) is wider is split at its last blank within
// the width, or at the width when it has none, so no character is lost.
std::vector<std::string> fittedToWidth(const std::vector<std::string>& records, int width);

// How many records a paste at column `col` of line `line` has room for:
// the split-off rest of the line takes a line of its own, and the part
// before the cursor keeps its line unless it is blank.
int pasteRoom(const LineStore& lines, int lineCount, int line, int col);
// Pastes `records` (at most pasteRoom of them) at column `col` of line
// `line`: the line keeps its part before the column unless that is blank,
// the records follow in their order, and the rest of the line from the
// column on follows on its own line.  Records are cut at the line width.
void pasteLines(LineStore& lines, int& lineCount, int line, int col, const std::vector<std::string>& records);

}  // namespace editor
