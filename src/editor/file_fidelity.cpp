// What of a text file the memo cannot keep; see file_fidelity.h.
#include "editor/file_fidelity.h"

#include <algorithm>
#include <vector>

#include "editor/text_line.h"
#include "runtime/text_encoding.h"

namespace editor {

namespace {

// The warning box has five lines: the heading, three kinds, the promise.
constexpr size_t kKindLines = 3;

std::string counted(uint32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Gathers the reader's statistics and the editor's own three counts into one record. Nothing is
// filtered here, so a kind that did not occur stays 0 and adds nothing to total().
FileLosses lossesOf(const rt::TextFile::ReadStats& stats, uint32_t splitLines, uint32_t markChars, uint32_t notRead) {
    FileLosses l;
    l.unknownChars = stats.unknownChars;
    l.splitLines = splitLines;
    l.trailingBlanks = stats.trailingBlanks;
    l.markChars = markChars;
    // The rarer kind is the one lost: 10 CR LF and 2 LF ends count 2, and a file with a single
    // kind counts 0.
    l.otherLineEnds = std::min(stats.crLfEnds, stats.lfEnds);
    l.afterEnd = stats.afterEnd;
    l.notRead = notRead;
    return l;
}

// Both marks count, so the result does not depend on which of them the editor is using at the
// time.
uint32_t markCharsIn(std::string_view text) {
    return uint32_t(std::count_if(text.begin(), text.end(), [](char c) { return c == kHiddenMark || c == kVisibleMark; }));
}

// The order of the add calls is the order of importance: when the box has too few lines, the later
// kinds lose their names first.
std::string lossWarning(const FileLosses& l, int width) {
    const std::string square(1, char(rt::kUnknownChar));
    std::vector<std::pair<uint32_t, std::string>> kinds;
    auto add = [&](uint32_t n, std::string text) {
        if (n) kinds.emplace_back(n, std::move(text));
    };
    add(l.unknownChars, counted(l.unknownChars, "character", "characters") + " shown as " + square);
    add(l.splitLines, counted(l.splitLines, "line", "lines") + " over " + std::to_string(width) + " columns split");
    add(l.trailingBlanks, counted(l.trailingBlanks, "blank", "blanks") + " at line ends");
    add(l.markChars, counted(l.markChars, "mark character", "mark characters") + " (255, 20)");
    add(l.otherLineEnds, counted(l.otherLineEnds, "line end", "line ends") + " of the other kind");
    add(l.afterEnd, counted(l.afterEnd, "byte", "bytes") + " from the end mark on");
    add(l.notRead, counted(l.notRead, "line", "lines") + " not read");
    std::string m = "This file cannot be kept exactly:~";
    for (size_t i = 0; i < kinds.size() && i < kKindLines; ++i) {
        // The last line becomes a sum only when a further kind is waiting; exactly three kinds are
        // each named.
        if (i + 1 == kKindLines && kinds.size() > kKindLines) {
            uint32_t rest = 0;
            // Starts at i, so the kind that gives up its line is counted too: 2, 1, 4 and 3 name
            // the first two, then "7 other changes".
            for (size_t k = i; k < kinds.size(); ++k) rest += kinds[k].first;
            m += counted(rest, "other change", "other changes") + "~";
            break;
        }
        m += kinds[i].second + "~";
    }
    return m + "Done asks before it writes the file.";
}

std::string lossQuestion(uint32_t total) {
    // The doubled "~" leaves an empty line before the question.
    return "Writing changes this file in " + counted(total, "place", "places") +
           "~that the text could not keep as it was.~~Write the file anyway?";
}

}  // namespace editor
