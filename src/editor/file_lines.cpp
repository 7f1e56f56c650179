// The text of DOS text files as memo lines; see file_lines.h.
#include "editor/file_lines.h"

#include <algorithm>

namespace editor {

namespace {

std::string clipped(std::string_view s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// Where `text`, longer than `limit`, is cut: at the last blank from
// column `rightMargin` back that follows a word (the blank goes to
// neither piece), else at the limit: a word longer than the width, or
// blanks only in the indentation.
struct Cut {
    size_t keep;       // characters of the memo line (its trailing blanks included)
    size_t restFrom;   // where the rest starts
};

Cut cutOf(std::string_view text, int limit, int rightMargin) {
    const size_t firstText = text.find_first_not_of(' ');
    // A blank at column limit + 1 still leaves a piece of the limit's width.
    const int from = std::clamp(rightMargin, 1, limit + 1);
    for (int col = from; col >= 1 && size_t(col - 1) > firstText; --col)
        if (text[size_t(col - 1)] == ' ') return Cut{size_t(col - 1), size_t(col)};
    // No blank to split at: cut at the limit, the blank right after it
    // (when the cut ends a word) going to neither piece.
    const bool endsWord = text[size_t(limit) - 1] != ' ' && text[size_t(limit)] == ' ';
    return Cut{size_t(limit), size_t(limit) + (endsWord ? 1 : 0)};
}

// The memo line kept by `cut` and the rest of `text` after it.
FilePiece piecesOf(std::string_view text, Cut cut) {
    return FilePiece{clipped(text.substr(0, cut.keep)), std::string(text.substr(cut.restFrom)), true};
}

// A memo has at most this many lines (a 16-bit count).
constexpr size_t kMostMemoLines = 32768;

}  // namespace

FilePiece splitFileLine(std::string_view line, int limit, int rightMargin) {
    const std::string text = clipped(line);
    limit = std::max(limit, 1);
    if (int(text.size()) <= limit) return FilePiece{text, {}, false};
    return piecesOf(text, cutOf(text, limit, rightMargin));
}

FileLineLayout::FileLineLayout(int limit, int rightMargin)
    : limit_(std::max(limit, 1)), rightMargin_(rightMargin), maxBlankRun_(kMostMemoLines * size_t(limit_ + 1)) {}

bool FileLineLayout::wantsRecord() const { return !inHand_ || (goesOn_ && int(unplaced().size()) <= limit_); }

void FileLineLayout::take(std::string_view record, bool goesOn) {
    if (!inHand_) {
        text_.clear();
        at_ = blankRun_ = 0;
        openBlanks_ = 0;
        inHand_ = true;
    }
    const size_t end = record.find_last_not_of(' ') + 1;   // 0 when all blanks
    if (end != 0) {
        // Text after blanks the line went on after: they are inside it.
        text_.append(blankRun_, ' ');
        text_.append(record.substr(0, end));
        innerBlanks_ += openBlanks_;
        blankRun_ = 0;
        openBlanks_ = 0;
    }
    if (goesOn) {
        blankRun_ = std::min(blankRun_ + (record.size() - end), maxBlankRun_);
        openBlanks_ += record.size() - end;
    }
    goesOn_ = goesOn;
}

void FileLineLayout::finish() { goesOn_ = false; }

FilePiece FileLineLayout::next() {
    const std::string_view text = unplaced();
    FilePiece p;
    if (int(text.size()) > limit_) {
        // Past the limit: the cut is the one the whole line gets.
        const Cut cut = cutOf(text, limit_, rightMargin_);
        p.text = clipped(text.substr(0, cut.keep));
        at_ += cut.restFrom;
    } else {
        // The rest of the line fits (or, taken too early, what is here).
        p.text = std::string(text);
        at_ = text_.size();
    }
    if (!goesOn_ && at_ == text_.size()) inHand_ = false;
    // The placed text is given up now and then, not at every line.
    if (at_ > 4096 && at_ * 2 > text_.size()) {
        text_.erase(0, at_);
        at_ = 0;
    }
    p.carried = inHand_;
    return p;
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
