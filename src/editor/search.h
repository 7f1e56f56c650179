// Search and replace over the line array: where a search text stands in
// a line, the scan from line to line, and the work line a replacement
// hands to the re-flow.
//
// A search looks at one line at a time, from column 1, and takes only the
// first occurrence in each line; the scan then goes on with the next line
// (towards the last line used, or towards line 1 searching backward).  A
// search text that is empty (or only blanks) is found nowhere.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editor/line_store.h"

namespace editor {

// What is searched for: the text without its trailing blanks.
struct SearchText {
    std::string text;
    bool caseSensitive = false;
};

// The column (1-based) where `what` first stands in `line`, 0 when it
// does not.  Without case sensitivity both are compared in lower case.
int findInLine(std::string_view line, const SearchText& what);

// How a scan ended.
enum class ScanEnd {
    Found,       // `line` holds the text at `column`
    Exhausted,   // no line from the start on holds it
    Stopped,     // the visitor asked to stop before looking at `line`
};
struct ScanResult {
    ScanEnd end = ScanEnd::Exhausted;
    int line = 0;
    int column = 0;
};

// Scans from line `from`, one line at a time, towards line `lineCount()`
// (asked again before every line, since a replacement may change it) or,
// backward, towards line 1.  `visit(line)` is asked before each line is
// looked at; false stops the scan there.  A start outside 1..lineCount()
// looks at no line.
ScanResult scanLines(const LineStore& lines, int from, bool backward, const std::function<int()>& lineCount,
                     const SearchText& what, const std::function<bool(int line)>& visit);

// The work line that replaces the hit at `column` (`hitLength` characters)
// in `line` by `replacement`: the bullet mark, then the line's text with
// the replacement in place of the hit and without its own leading blanks
// (the re-flow indents the line anew, so keeping them would widen the
// indent at every replacement).
std::string replacementWorkLine(std::string_view line, int column, int hitLength, std::string_view replacement);

}  // namespace editor
