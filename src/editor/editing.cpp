// Line edits; see editing.h.
#include "editor/editing.h"

#include <algorithm>

#include "editor/text_line.h"

namespace editor {

namespace {
// Line edits as text in, text out, with columns counted from 1. putChar, removeChar, cutToEnd and
// centred rebuild the line from its parts and pass it through fit, which cuts or pads with blanks
// to the width; continueParagraph and toggleCase change characters in place and keep the length.
// swapMarks and holdsVisibleMarks walk a LineStore by line number instead.
std::string fit(std::string s, int width) {
    s.resize(size_t(std::max(0, width)), ' ');
    return s;
}
constexpr int kMarksLookedAt = 30;
}  // namespace

std::string continueParagraph(std::string_view text, int col, char mark) {
    std::string s(text);
    for (int c = 1; c < col && size_t(c) <= s.size(); ++c)
        if (s[size_t(c - 1)] == mark) s[size_t(c - 1)] = ' ';
    return s;
}

std::string putChar(std::string_view text, int col, char c, bool insert, int width) {
    // With "abc", column 2, 'X' and width 3, inserting gives "aXb", the last character falling off
    // the full line, and overtyping gives "aXc".
    return fit(leftPart(text, col - 1) + c + fromColumn(text, insert ? col : col + 1), width);
}

std::string removeChar(std::string_view text, int col, int width) {
    return fit(leftPart(text, col - 1) + fromColumn(text, col + 1), width);
}

std::string cutToEnd(std::string_view text, int col, int width) { return fit(leftPart(text, col - 1), width); }

std::string toggleCase(std::string_view text, int col) {
    std::string s(text);
    if (col < 1 || size_t(col) > s.size()) return s;
    char& ch = s[size_t(col - 1)];
    if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
    else if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
    return s;
}

std::string centred(std::string_view text, int width, char mark) {
    std::string s;
    for (char c : text)
        if (c != '=') s += c;
    // Blanks that stood behind a run of "=" lead the text only once the signs are gone, so the
    // trim comes after the loop.
    s = withoutLeadingBlanks(s);
    if (size_t p = s.find(mark); p != std::string::npos) s.resize(p);
    s = clipped(s);
    // Width 20 and ten characters give n = 5: 5 + 10 + 10 makes 25, cut to 19 so that the mark
    // lands in column 20. Text wider than the line gets n = 0 and loses its tail, not the mark.
    const int n = std::max(0, (width - int(s.size())) / 2);
    std::string line = std::string(size_t(n), '=') + s + std::string(size_t(n + 5), '=');
    line = leftPart(line, std::max(0, width - 1)) + mark;
    return fit(line, width);
}

bool swapMarks(LineStore& lines, char from, char to) {
    bool changed = false;
    for (int i = 1; i <= lines.capacity(); ++i) {
        std::string l = lines.line(i);
        if (l.find(from) == std::string::npos) continue;
        std::replace(l.begin(), l.end(), from, to);
        lines.setLine(i, l);
        changed = true;
    }
    return changed;
}

bool holdsVisibleMarks(const LineStore& lines) {
    const int last = std::min(lines.capacity(), kMarksLookedAt);
    for (int i = 1; i <= last; ++i)
        if (lines.line(i).find(kVisibleMark) != std::string::npos) return true;
    return false;
}

}  // namespace editor
