// The text of DOS text files as memo lines, and the warning box's layout:
// the pure steps of reading, writing and warning, apart from DOS and the
// screen so they can be tested on their own.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// One file line (or the carried rest of one) cut to fit a memo line.
struct FilePiece {
    std::string text;      // what the memo line holds
    std::string rest;      // what goes on the next memo line
    bool carried = false;  // true when `rest` is still to be placed
};

// Splits `line` (clipped) when it is longer than `limit` columns: at the
// last blank from column `rightMargin` back to column 1, or, with no blank
// there, at the limit itself, so every split makes progress.  The blank
// the line is split at belongs to neither piece.
FilePiece splitFileLine(std::string_view line, int limit, int rightMargin);

// The memo line as it is written to the file: cut before the paragraph
// mark `mark` when it has one, trailing blanks dropped.
std::string fileTextOf(std::string_view memoLine, char mark);

// The warning box's message laid out in lines of `kWarnWidth` columns: a
// "~" ends a line (so "~~" leaves an empty one), a word crossing a line end
// moves to the next line when a blank stands within 15 columns before the
// end (a longer word breaks at the end), and no line starts with blanks.
// The result is cut at `kWarnLength` characters.
inline constexpr int kWarnWidth = 40;
inline constexpr int kWarnLength = 200;
std::string warnLayout(std::string_view message);

}  // namespace editor
