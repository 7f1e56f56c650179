// Copy, cut and paste on the memo's lines; see clip_lines.h.
#include "editor/clip_lines.h"

#include <algorithm>

#include "editor/line_ops.h"
#include "editor/text_line.h"

namespace editor {

// Works out which columns of a line a selection covers, and both copying and cutting use that
// answer, so they agree on the text. Paste goes the other way: records get the memo's current mark
// and width, then go in between the halves of the cursor's line. Cut and paste take the line count
// by reference and hand it on to the helpers that open and close lines.
Span markedSpan(const Block& b, int n, std::string_view line) {
    Span s;
    s.start = std::max(0, n == b.startLine ? b.startCol : 0);
    s.end = n == b.endLine && b.endCol != 0 ? b.endCol : clippedLength(line);
    // An empty line still marks column 1, so a cut does not skip it as unmarked but closes it.
    if (s.end == 0) s.end = 1;
    s.end = std::min<int>(s.end, int(line.size()));
    if (s.end < s.start) s.end = s.start;
    return s;
}

std::string markedPart(const Block& b, int n, std::string_view line) {
    const Span s = markedSpan(b, n, line);
    return std::string(line.substr(size_t(s.start), size_t(s.end - s.start)));
}

bool copyBlock(const LineStore& lines, const Block& b, const std::function<bool(const std::string&)>& add) {
    for (int n = b.startLine; n <= b.endLine; ++n)
        if (!add(markedPart(b, n, lines.line(n)))) return false;
    return true;
}

int cutBlock(LineStore& lines, int& lineCount, const Block& b, View& v) {
    int closed = 0;
    for (int n = b.startLine; n <= b.endLine; ++n) {
        const int at = n - closed;   // where line n of the block now stands
        const std::string line = lines.line(at);
        const Span s = markedSpan(b, n, line);
        if (s.end == s.start) continue;
        const std::string rest = leftPart(line, s.start) + fromColumn(line, s.end + 1);
        lines.setLine(at, rest);
        if (!isBlank(rest)) continue;
        const int before = lineCount;
        if (!closeLine(lines, lineCount, at) || lineCount == before) continue;   // the only line is blanked
        ++closed;
        if (at < v.line()) {
            if (v.row > 1) --v.row;
            else --v.top;
        }
    }
    v.lineCount = lineCount;
    return closed;
}

namespace {
bool keepsHead(const LineStore& lines, int line, int col) { return !isBlank(leftPart(lines.line(line), col - 1)); }
}  // namespace

int pasteRoom(const LineStore& lines, int lineCount, int line, int col) {
    const int room = lines.capacity() - lineCount - (keepsHead(lines, line, col) ? 1 : 0);
    return std::max(0, room);
}

std::vector<std::string> fittedToWidth(const std::vector<std::string>& records, int width) {
    // A width of 0 would take nothing off the record and the loop below would never end.
    const size_t w = size_t(std::max(1, width));
    std::vector<std::string> lines;
    for (const std::string& record : records) {
        std::string_view rest = record;
        while (size_t(clippedLength(rest)) > w) {
            const size_t blank = rest.substr(0, w).find_last_of(' ');
            // The blank stays with the piece before it: at width 10, "alpha beta gamma" gives
            // "alpha " and "beta gamma". A blank at index 0 does not count, as cutting there would
            // give a line of one blank.
            const size_t cut = blank == std::string_view::npos || blank == 0 ? w : blank + 1;
            lines.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
        }
        lines.emplace_back(rest);
    }
    return lines;
}

std::string withMarks(std::string_view record, char mark) {
    std::string out(record);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == kHiddenMark || c == kVisibleMark; }, mark);
    return out;
}

void pasteLines(LineStore& lines, int& lineCount, int line, int col, const std::vector<std::string>& records) {
    const std::string text = lines.line(line);
    const std::string rest = fromColumn(text, col);
    // The records go after `after`: after the kept head, or in place of a
    // blank one.
    int after = line - 1;
    if (keepsHead(lines, line, col)) {
        if (!openLineAfter(lines, lineCount, line)) return;
        lines.setLine(line, leftPart(text, col - 1));
        lines.setLine(line + 1, rest);
        after = line;
    } else {
        lines.setLine(line, rest);
    }
    // Each record opens directly below `after`, so going backwards leaves them in their order.
    for (size_t r = records.size(); r-- > 0;) {
        if (!openLineAfter(lines, lineCount, after)) return;
        lines.setLine(after + 1, records[r]);
    }
}

}  // namespace editor
