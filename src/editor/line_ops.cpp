// Line moves; see line_ops.h.
#include "editor/line_ops.h"

#include <algorithm>

#include "editor/text_line.h"

namespace editor {

bool openLineAfter(LineStore& lines, int& lineCount, int after) {
    if (lineCount >= lines.capacity() || after < 0 || after > lineCount) return false;
    // Lines after+1..lineCount go one down; the new last line lies inside
    // the array because lineCount < capacity.
    if (after < lineCount) lines.moveLines(after + 2, after + 1, lineCount - after);
    lines.setLine(after + 1, "");
    ++lineCount;
    return true;
}

bool closeLine(LineStore& lines, int& lineCount, int n) {
    if (n < 1 || n > lineCount) return false;
    if (lineCount == 1) {
        lines.setLine(1, "");
        return true;
    }
    // Lines n+1..lineCount go one up; the move blanks the freed line.
    lines.moveLines(n, n + 1, lineCount - n);
    --lineCount;
    return true;
}

int startingLineCount(const LineStore& lines, char mark) {
    int last = 0;
    for (int i = lines.capacity(); i >= 1; --i) {
        const std::string l = lines.line(i);
        if (!isBlank(l) && !isMarkOnly(l, mark)) {
            last = i;
            break;
        }
    }
    return std::clamp(last + 1, 1, std::max(1, lines.capacity()));
}

}  // namespace editor
