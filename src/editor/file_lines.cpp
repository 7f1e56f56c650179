// The text of DOS text files as memo lines; see file_lines.h.
#include "editor/file_lines.h"

#include <algorithm>

namespace editor {

namespace {

std::string clipped(std::string_view s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

}  // namespace

FilePiece splitFileLine(std::string_view line, int limit, int rightMargin) {
    const std::string text = clipped(line);
    limit = std::max(limit, 1);
    if (int(text.size()) <= limit) return FilePiece{text, {}, false};
    // A blank at column limit + 1 still leaves a piece of the limit's width.
    const int from = std::clamp(rightMargin, 1, limit + 1);
    for (int col = from; col >= 1; --col)
        if (text[size_t(col - 1)] == ' ') return FilePiece{text.substr(0, size_t(col - 1)), text.substr(size_t(col)), true};
    return FilePiece{text.substr(0, size_t(limit)), text.substr(size_t(limit)), true};
}

std::string fileTextOf(std::string_view memoLine, char mark) {
    const size_t at = memoLine.find(mark);
    return clipped(at == std::string_view::npos ? memoLine : memoLine.substr(0, at));
}

std::string warnLayout(std::string_view message) {
    std::string m(message.substr(0, std::min<size_t>(message.size(), kWarnLength)));
    constexpr int kLookBack = 15, kMaxBlanks = 20;
    for (int e = kWarnWidth; e < kWarnLength; e += kWarnWidth) {
        const size_t tilde = m.find('~');
        if (tilde != std::string::npos && int(tilde) < e) {
            // The text after the "~" starts the next line.
            m.replace(tilde, 1, std::string(size_t(e) - tilde, ' '));
        } else if (int(m.size()) > e && m[size_t(e)] != ' ') {
            // A word crosses the line end: move it down when it starts
            // close enough to the end, else it breaks there.
            for (int k = 0; k <= kLookBack && k < e; ++k) {
                const size_t at = size_t(e - k);   // position e - k, 1-based
                if (m[at - 1] == ' ') {
                    m.insert(at, std::string(size_t(k), ' '));
                    break;
                }
            }
        }
        // The next line does not start with blanks.
        int dropped = 0;
        while (dropped < kMaxBlanks && int(m.size()) > e && m[size_t(e)] == ' ') {
            m.erase(size_t(e), 1);
            ++dropped;
        }
    }
    // Tildes past the last line end are not shown.
    std::replace(m.begin(), m.end(), '~', ' ');
    return m.substr(0, std::min<size_t>(m.size(), kWarnLength));
}

}  // namespace editor
