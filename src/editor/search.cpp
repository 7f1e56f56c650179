// Search and replace over the line array; see search.h.
#include "editor/search.h"

#include <algorithm>

#include "editor/text_line.h"
#include "runtime/strings.h"

namespace editor {

// Columns count from 1, so 0 means no hit; a search text that clips to nothing never matches.
int findInLine(std::string_view line, const SearchText& what) {
    const std::string text = clipped(what.text);
    if (text.empty()) return 0;
    const std::string haystack = what.caseSensitive ? std::string(line) : rt::lower(line);
    const std::string needle = what.caseSensitive ? text : rt::lower(text);
    const size_t at = haystack.find(needle);
    return at == std::string::npos ? 0 : int(at) + 1;
}

ScanResult scanLines(const LineStore& lines, int from, bool backward, const std::function<int()>& lineCount,
                     const SearchText& what, const std::function<bool(int line)>& visit) {
    const int step = backward ? -1 : 1;
    // The count is asked for again before each line, so the bound follows a change made during the
    // scan.
    for (int line = from; line >= 1 && line <= lineCount(); line += step) {
        // The visit comes before the search, so stopping here reports column 0 even if the line
        // holds a hit.
        if (!visit(line)) return ScanResult{ScanEnd::Stopped, line, 0};
        if (const int column = findInLine(lines.line(line), what); column != 0)
            return ScanResult{ScanEnd::Found, line, column};
    }
    return {};
}

std::string replacementWorkLine(std::string_view line, int column, int hitLength, std::string_view replacement) {
    const int before = std::max(0, column - 1);
    // With column 5 and hitLength 3, columns 1 to 4 stay and the rest resumes at column 8.
    const std::string text = leftPart(line, before) + std::string(replacement) + fromColumn(line, column + hitLength);
    // The leading mark makes reflowParagraph start at the given line and take this text in place
    // of that line's own.
    return std::string(1, kBulletMark) + withoutLeadingBlanks(clipped(text));
}

}  // namespace editor
