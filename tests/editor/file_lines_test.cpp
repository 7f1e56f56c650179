// The pure steps of the text files and the warning box: how a file line is
// split for the memo, what a memo line writes, and the warning's layout.
#include <gtest/gtest.h>

#include "editor/file_lines.h"

namespace editor {
namespace {

struct SplitCase {
    const char* line;
    int limit, rightMargin;
    const char* text;
    const char* rest;
    bool carried;
};

TEST(FileLines, ALongLineSplitsAtTheLastBlankUpToTheRightMarginOrAtTheLimit) {
    const SplitCase cases[] = {
        {"short line", 20, 20, "short line", "", false},
        {"exactly twenty chars", 20, 20, "exactly twenty chars", "", false},
        {"one two three four five", 20, 20, "one two three four", "five", true},
        {"one two three four five", 20, 10, "one two", "three four five", true},
        // A blank right after the limit leaves a piece of the limit's width.
        {"abcdefghij klmnop", 10, 20, "abcdefghij", "klmnop", true},
        // No blank at all: split at the limit, so the read always advances.
        {"abcdefghijklmnopqrstuvwxyz", 10, 10, "abcdefghij", "klmnopqrstuvwxyz", true},
        // A blank only after the right margin does not count.
        {"abcdefghijkl mnop", 10, 5, "abcdefghij", "kl mnop", true},
        {"", 10, 10, "", "", false},
        // Trailing blanks are no part of the line.
        {"abc       ", 5, 5, "abc", "", false},
        // A limit below 1 still advances.
        {"abc", 0, 0, "a", "bc", true},
    };
    for (const SplitCase& c : cases) {
        const FilePiece p = splitFileLine(c.line, c.limit, c.rightMargin);
        EXPECT_EQ(p.text, c.text) << "line \"" << c.line << "\" limit " << c.limit << " margin " << c.rightMargin;
        EXPECT_EQ(p.rest, c.rest) << "line \"" << c.line << "\" limit " << c.limit << " margin " << c.rightMargin;
        EXPECT_EQ(p.carried, c.carried) << "line \"" << c.line << "\" limit " << c.limit << " margin " << c.rightMargin;
    }
}

TEST(FileLines, AMemoLineWritesWithoutItsMarkWhatFollowsItAndTrailingBlanks) {
    EXPECT_EQ(fileTextOf("  indented text\xFF   ", '\xFF'), "  indented text");
    EXPECT_EQ(fileTextOf("soft break    ", '\xFF'), "soft break");
    EXPECT_EQ(fileTextOf("\xFFjunk after", '\xFF'), "");
    EXPECT_EQ(fileTextOf("", '\xFF'), "");
}

// The laid-out message as its lines of 40, clipped.
std::vector<std::string> warnLines(const std::string& message) {
    const std::string m = warnLayout(message);
    std::vector<std::string> lines;
    for (size_t at = 0; at < m.size(); at += kWarnWidth) {
        std::string line = m.substr(at, kWarnWidth);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST(FileLines, TheWarningLaysItsMessageOutInLinesOfForty) {
    using Lines = std::vector<std::string>;
    // The file-exists question: the sentence, an empty line, the question.
    EXPECT_EQ(warnLines("The File NOTES.TXT already exists.~~Are you sure you want to overwrite it?"),
              (Lines{"The File NOTES.TXT already exists.", "", "Are you sure you want to overwrite it?"}));
    // A word crossing the line end moves down whole; the next line starts
    // with no blank.
    EXPECT_EQ(warnLines("DOS ERROR READING FILE: the file was not found anywhere"),
              (Lines{"DOS ERROR READING FILE: the file was not", "found anywhere"}));
    // A word ending right at the line end stays.
    EXPECT_EQ(warnLines(std::string(39, 'a') + "b next"), (Lines{std::string(39, 'a') + "b", "next"}));
    // A word longer than 15 characters breaks at the line end.
    EXPECT_EQ(warnLines("short " + std::string(40, 'x') + " end"),
              (Lines{"short " + std::string(34, 'x'), std::string(6, 'x') + " end"}));
    // A short message with a "~" still breaks there.
    EXPECT_EQ(warnLines("one~two"), (Lines{"one", "two"}));
    // Never longer than the box holds.
    EXPECT_LE(warnLayout(std::string(500, 'w')).size(), size_t(kWarnLength));
}

}  // namespace
}  // namespace editor
