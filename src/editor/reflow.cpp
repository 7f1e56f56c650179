// Paragraph layout; see reflow.h.
#include "editor/reflow.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "editor/line_ops.h"
#include "editor/text_line.h"

namespace editor {

namespace {

bool holdsMark(std::string_view text, char mark) { return text.find(mark) != std::string_view::npos; }

// The length that counts toward the width: a mark ending the text does not.
int layoutLength(std::string_view text, char mark) {
    int n = clippedLength(text);
    if (n > 0 && text[size_t(n - 1)] == mark) n = clippedLength(text.substr(0, size_t(n - 1)));
    return n;
}

// The column the line breaks before: going left from column w + 1, the
// first blank or word-ending character; a word longer than the width has
// none and breaks at the width.
int breakColumn(std::string_view text, int w) {
    for (int c = w + 1; c >= 2; --c) {
        const char ch = charAt(text, c);
        if (ch == ' ' || endsWord(ch)) return c;
    }
    return w + 1;
}

// Blanks after the last word joined: none after nothing, two after the
// end of a sentence, else one.
int joiningBlanks(std::string_view text) {
    const int n = clippedLength(text);
    if (n == 0) return 0;
    const char last = text[size_t(n - 1)];
    return last == '.' || last == '?' || last == '!' ? 2 : 1;
}

// The first line's own extra indentation beyond where the paragraph
// margin puts it.
int extraIndent(std::string_view text, int startCol) {
    const int end = clippedLength(text);
    int k = startCol;
    while (k <= end && charAt(text, k) == ' ') ++k;
    return std::max(0, k - startCol);
}

// The nearest paragraph start at or above line n: the line after a line
// that holds a mark or is blank.
int paragraphStart(const LineStore& lines, int n, char mark) {
    int start = n;
    while (start > 1) {
        const std::string above = lines.line(start - 1);
        if (isBlank(above) || holdsMark(above, mark)) break;
        --start;
    }
    return start;
}

}  // namespace

void checkMargins(Margins& m, Bullets& b, int cols, int width) {
    if (m.right < 1 || m.right > cols) m.right = cols;
    if (m.right > width) m.right = width;
    if (m.left < 1 || m.left > cols - 10) m.left = 1;
    if (m.left + m.para < 1 || m.left + m.para > cols) m.para = 0;
    if (b.right < 1 || b.right > cols) b.right = m.right;
}

std::string bulletWorkLine(const std::string& text, const Bullets& b) {
    const std::string body = withoutLeadingBlanks(text);
    if (!body.empty() && body[0] == b.ch) return {};
    return std::string(1, kBulletMark) + b.ch + std::string(size_t(std::max(0, std::abs(b.para) - 1)), ' ') + body;
}

ReflowResult reflowParagraph(LineStore& lines, int n, ReflowState& s) {
    const Margins kept = s.margins;
    const std::string markText(1, s.mark);
    ReflowResult r;
    auto finish = [&] {
        s.workLine.clear();
        s.margins = kept;
        s.bulletPending = false;
    };
    // A line past the used ones reads as blank.
    auto input = [&](int i) { return i <= s.lineCount ? lines.line(i) : std::string(); };

    // An empty paragraph is only normalised to its mark.
    const std::string first = input(n);
    if (isBlank(first) || isMarkOnly(first, s.mark)) {
        if (n <= s.lineCount) lines.setLine(n, markText);
        r.emptyParagraph = true;
        r.paraStart = r.nextLine = n;
        finish();
        return r;
    }

    const bool fromBullet = !s.workLine.empty() && s.workLine[0] == kBulletMark;
    r.paraStart = fromBullet ? n : paragraphStart(lines, n, s.mark);
    if (!fromBullet) s.workLine.clear();

    if (!s.bulletPending && !fromBullet) {
        const std::string head = withoutLeadingBlanks(leftPart(input(r.paraStart), s.bullets.left));
        s.bulletPending = !head.empty() && head[0] == s.bullets.ch;
    }
    if (s.bulletPending) {
        lines.setLine(r.paraStart, withoutLeadingBlanks(input(r.paraStart)));
        s.margins.left = s.bullets.left;
        s.margins.right = s.bullets.right > 0 ? s.bullets.right : kept.right;
        s.margins.para = s.bullets.para;
    }
    const Margins& m = s.margins;

    std::vector<std::string> table;
    int a = 0;   // the first line's shift for a delete in the indent
    if (!fromBullet && s.delIndent && s.curCol < m.left) a = m.left - s.curCol;
    // The width of the next line laid out: the first one's also loses the
    // paragraph margin (and gains the delete-in-indent shift).
    auto width = [&] {
        int w = m.right + 1 - m.left;
        if (table.empty()) w += a - m.para;
        return std::max(1, w);
    };

    // Where the work line must break, or 0 when it fits: the mark does not
    // count toward the width, but the line must still hold it within the
    // line width after its indentation.
    auto breakLimit = [&] {
        const int w = width();
        const int indent = table.empty() ? m.left - 1 + m.para - a : m.left - 1;
        const int room = std::max(1, lines.width() - std::max(0, indent));
        const int len = layoutLength(s.workLine, s.mark), full = clippedLength(s.workLine);
        if (len > w) return std::min(w, room);
        if (len > room) return room;
        if (full > room) return std::max(1, room - 1);
        return 0;
    };

    int i = r.paraStart;
    for (; i <= s.lineCount + 1; ++i) {
        std::string line = input(i);
        if (isBlank(line) || isMarkOnly(line, s.mark)) {
            if (i <= s.lineCount) lines.setLine(i, markText);
            line = markText;
            if (!holdsMark(s.workLine, s.mark)) s.workLine = clipped(s.workLine) + s.mark;
        }
        const bool bulletText = !s.workLine.empty() && s.workLine[0] == kBulletMark;
        if (size_t p = s.workLine.find(s.mark); !bulletText && p != std::string::npos) {
            table.push_back(s.workLine.substr(0, p + 1));
            s.workLine.clear();
            break;
        }
        if (bulletText) {
            s.workLine.erase(0, 1);
        } else if (i == r.paraStart) {
            const int startCol = std::max(1, s.baseMargin + m.para);
            const int extra = s.bulletPending ? 0 : extraIndent(line, startCol);
            s.workLine = std::string(size_t(extra), ' ') + withoutLeadingBlanks(line);
        } else {
            const int len = clippedLength(s.workLine);
            s.workLine = leftPart(s.workLine, len + (len == 0 ? 0 : joiningBlanks(s.workLine))) + withoutLeadingBlanks(line);
        }
        s.baseMargin = m.left;
        for (int limit = breakLimit(); limit > 0; limit = breakLimit()) {
            const int b = breakColumn(s.workLine, limit);
            table.push_back(leftPart(s.workLine, b - 1));
            s.workLine = withoutLeadingBlanks(fromColumn(s.workLine, b));
        }
    }
    if (!isBlank(s.workLine)) table.push_back(s.workLine);
    if (table.empty()) table.push_back(markText);

    r.nextLine = r.paraStart + int(table.size());
    r.lineDelta = r.nextLine - i;
    if (s.lineCount + r.lineDelta > lines.capacity()) {
        r.tooSmall = true;
        r.nextLine = std::max(n, i - 1);
        r.lineDelta = 0;
        finish();
        return r;
    }
    // The lines after the paragraph move up or down by the change; a
    // move up blanks the lines it frees at the end.
    const int after = std::max(0, s.lineCount - i + 1);
    if (r.lineDelta < 0) lines.moveLines(r.nextLine, i, after);
    else if (r.lineDelta > 0 && after > 0) lines.moveLines(i + r.lineDelta, i, after);
    s.lineCount = std::max(1, s.lineCount + r.lineDelta);

    for (size_t j = 0; j < table.size(); ++j) {
        const int indent = j == 0 ? m.left - 1 + m.para - a : m.left - 1;
        lines.setLine(r.paraStart + int(j), std::string(size_t(std::max(0, indent)), ' ') + table[j]);
    }
    r.nextLine = r.paraStart + int(table.size()) - 1;
    s.delIndent = false;
    finish();
    return r;
}

Wrap wrapForTyping(LineStore& lines, int& lineCount, int lineNo, int col, char c, const Margins& m, char mark) {
    const std::string text = lines.line(lineNo);
    if (col > m.right && (c == ' ' || charAt(text, m.right) == ' ')) return Wrap{WrapKind::NextLine, false, 0};
    if (clippedLength(text) < m.right) return {};

    // The word to move starts right of the last blank at or left of the
    // margin; a line with no blank there breaks at the margin.
    int start = m.right + 1;
    for (int cc = m.right; cc >= 1; --cc)
        if (charAt(text, cc) == ' ') {
            start = cc + 1;
            break;
        }
    const std::string tail = clipped(fromColumn(text, start));
    if (tail.empty()) return {};

    const std::string next = lineNo + 1 <= lineCount ? lines.line(lineNo + 1) : std::string();
    const bool newLine = holdsMark(tail, mark) || lineNo + 1 > lineCount || holdsMark(next, mark) ||
                         clippedLength(next) + int(tail.size()) > m.right - m.left - 1;
    if (newLine) {
        if (!openLineAfter(lines, lineCount, lineNo)) return Wrap{WrapKind::NoRoom, false, start};
        lines.setLine(lineNo + 1, tail);
    } else {
        lines.setLine(lineNo + 1, tail + " " + withoutLeadingBlanks(next));
    }
    lines.setLine(lineNo, leftPart(text, start - 1));
    return Wrap{WrapKind::MovedWord, newLine, start};
}

}  // namespace editor
