// The clipboard link's conversions; see clipboard_lines.h.
#include "editor/clipboard_lines.h"

#include <algorithm>

#include "editor/text_line.h"

namespace editor {

std::string clipboardTextOf(std::string_view record, char mark, bool eachLinePara) {
    std::string text;
    for (char c : record) {
        if (c == mark)
            text += kCrLf;
        else
            text += c;
    }
    text = clipped(text);
    if (eachLinePara) return text.find(kCrLf) == std::string::npos ? text + std::string(kCrLf) : text;
    if (text.empty()) return text;
    const char last = text.back();
    return text + (last == '.' || last == '?' || last == '!' ? "  " : " ");
}

namespace {

// The clipboard's characters as memo text: the two characters that stand
// for a paragraph mark in the memo (the hidden and the visible one) become
// blanks, since a mark inside a line would end its paragraph there and hide
// the rest of the line.  Every other byte stays as it is.
std::string memoText(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == kHiddenMark || c == kVisibleMark; }, ' ');
    return out;
}

}  // namespace

PastedLine pastedLineOf(std::string_view text, int width, char mark, bool eachLinePara) {
    const size_t w = size_t(std::max(1, width));
    if (text.substr(0, 2) == kCrLf) return {std::string(1, mark), 2};
    // A line end whose CR stands within the width ends the line, also when
    // its LF lies just past it.
    const size_t end = text.substr(0, w + 1).find(kCrLf);
    if (end != std::string_view::npos)
        return {memoText(text.substr(0, end)) + (eachLinePara ? ' ' : mark), int(end) + 2};
    if (text.size() < w) return {memoText(text), int(text.size())};
    const size_t blank = text.substr(0, w).find_last_of(' ');
    const size_t cut = blank == std::string_view::npos ? w : blank + 1;
    return {memoText(text.substr(0, cut)), int(cut)};
}

}  // namespace editor
