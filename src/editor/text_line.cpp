// Line facts; see text_line.h.
#include "editor/text_line.h"

namespace editor {

// Each function takes one line as a view and returns a count, a test or a fresh copy. The tests
// and clipped rest on clippedLength, so only trailing spaces count as padding; a tab or NUL counts
// as text.
int clippedLength(std::string_view line) {
    size_t n = line.size();
    while (n > 0 && line[n - 1] == ' ') --n;
    return int(n);
}

std::string clipped(std::string_view line) { return std::string(line.substr(0, size_t(clippedLength(line)))); }

bool isBlank(std::string_view line) { return clippedLength(line) == 0; }

bool isMarkOnly(std::string_view line, char mark) {
    const std::string text = clipped(line);
    // With mark '*', "*  " and " *" pass, but "  *" fails.
    return text == std::string(1, mark) || text == std::string(" ") + mark;
}

std::string withoutLeadingBlanks(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    return std::string(line.substr(i));
}

char charAt(std::string_view line, int c) { return c >= 1 && size_t(c) <= line.size() ? line[size_t(c - 1)] : ' '; }

std::string leftPart(std::string_view line, int n) {
    if (n <= 0) return {};
    std::string s(line.substr(0, size_t(n)));
    // Pads short lines: "ab" with n = 4 gives "ab  ".
    s.resize(size_t(n), ' ');
    return s;
}

std::string fromColumn(std::string_view line, int c) {
    if (c < 1) c = 1;
    return size_t(c) > line.size() ? std::string() : std::string(line.substr(size_t(c - 1)));
}

}  // namespace editor
