// The pure steps of the text files and the warning box: how a file line is
// split for the memo, what a memo line writes, and the warning's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/file_lines.h"
#include "runtime/text_file.h"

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
        // Nor do the indentation's blanks: a long indented word is cut at
        // the limit instead of leaving an empty memo line.
        {"   abcdefghijkl", 10, 10, "   abcdefg", "hijkl", true},
        {"ab   cdefghijkl", 10, 10, "ab", "cdefghijkl", true},
        // A word that ends right at the limit: the blank after it is the
        // one split at.
        {"abcdefghij klm", 10, 10, "abcdefghij", "klm", true},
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

// The memo lines the layout gives for `records`, each but the last going
// on into the next one (as the reader gives a long file line).
std::vector<std::string> laidOut(FileLineLayout& layout, const std::vector<std::string>& records) {
    std::vector<std::string> lines;
    size_t next = 0;
    for (;;) {
        if (layout.wantsRecord()) {
            if (next == records.size()) {
                layout.finish();
            } else {
                layout.take(records[next], next + 1 < records.size());
                ++next;
                continue;
            }
        }
        if (!layout.inHand()) return lines;
        const FilePiece p = layout.next();
        lines.push_back(p.text);
        EXPECT_EQ(p.carried, layout.inHand());
    }
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "[" + l + "]";
    return s;
}

struct RecordCase {
    const char* what;
    std::vector<std::string> records;   // one file line in records of 10
    int limit, rightMargin;
    std::vector<std::string> lines;
    uint32_t innerBlanks;
};

TEST(FileLines, ALineInSeveralRecordsSplitsAsIfItCameWhole) {
    const RecordCase cases[] = {
        {"a word across the records' end", {"abcd efgh", "ij klm"}, 8, 8, {"abcd", "efghij", "klm"}, 0},
        {"a blank ending a record", {"abcd efgh ", "ijk"}, 8, 8, {"abcd", "efgh ijk"}, 1},
        {"a blank starting a record", {"abcd efghi", " jk"}, 8, 8, {"abcd", "efghi jk"}, 0},
        {"the limit inside the next record", {"abc", "defgh ij"}, 8, 8, {"abcdefgh", "ij"}, 0},
        {"no blank at all", {"abcdefghij", "klmnopqrst", "uv"}, 8, 8, {"abcdefgh", "ijklmnop", "qrstuv"}, 0},
        // Blanks inside the line are text: as many as the whole line has.
        {"a record of blanks inside the line", {"ab        ", "          ", "cd"}, 8, 8, {"ab", "", "    cd"}, 18},
        // Blanks at the line's end are not: no empty memo lines after it.
        {"blanks that end the line", {"abcd efgh ", "          ", ""}, 8, 8, {"abcd", "efgh"}, 0},
        {"a line padded past its record", {"abc       ", "          ", "   "}, 8, 8, {"abc"}, 0},
        {"an empty line", {""}, 8, 8, {""}, 0},
        {"the right margin before the limit", {"ab cd ef g", "hijk"}, 8, 6, {"ab cd", "ef ghijk"}, 0},
    };
    for (const RecordCase& c : cases) {
        FileLineLayout layout(c.limit, c.rightMargin);
        EXPECT_EQ(joined(laidOut(layout, c.records)), joined(c.lines))
            << c.what << ": limit " << c.limit << " margin " << c.rightMargin;
        EXPECT_EQ(layout.innerBlanks(), c.innerBlanks) << c.what;
    }
}

// A line of `length` characters: words of `wordLength` letters (each its
// own letter, so a word cut apart shows) with one blank between them, or
// no blanks at all when `wordLength` is 0.
std::string wordLine(size_t length, size_t wordLength) {
    std::string s;
    for (size_t k = 0; s.size() < length; ++k) {
        if (wordLength != 0 && !s.empty()) s += ' ';
        s += std::string(wordLength == 0 ? 1 : wordLength, char('a' + k % 26));
    }
    s.resize(length);
    if (s.back() == ' ') s.back() = 'z';
    return s;
}

struct LengthCase {
    size_t length, wordLength;   // the file line (word length 0: no blanks)
    int limit, rightMargin;
};

TEST(FileLines, FileLinesOfEveryLengthSplitAtWordsAcrossTheRecords) {
    constexpr size_t kRecord = rt::TextFile::kRecordLength;
    const LengthCase cases[] = {
        {79, 4, 79, 79}, {80, 4, 79, 79}, {159, 4, 79, 79}, {160, 4, 79, 79}, {161, 4, 79, 79},
        {500, 4, 79, 79}, {2000, 4, 79, 79},
        // Blanks at the records' ends (words of 4 or 9), at their starts
        // (words of 6: column 161) and words across them (words of 5).
        {500, 6, 79, 79}, {500, 5, 79, 79}, {2000, 9, 76, 70},
        // With "each line a paragraph" the width is one less.
        {500, 5, 78, 79},
        {500, 0, 79, 79}, {2000, 0, 79, 79}, {161, 0, 79, 79},
        // Words longer than the width.
        {500, 100, 79, 79},
    };
    for (const LengthCase& c : cases) {
        const std::string line = wordLine(c.length, c.wordLength);
        std::vector<std::string> records;
        for (size_t at = 0; at < line.size(); at += kRecord) records.push_back(line.substr(at, kRecord));
        FileLineLayout layout(c.limit, c.rightMargin);
        const std::vector<std::string> lines = laidOut(layout, records);
        // The same as the line split whole.
        std::vector<std::string> whole;
        for (FilePiece p{{}, line, true}; p.carried;) {
            p = splitFileLine(p.rest, c.limit, c.rightMargin);
            whole.push_back(p.text);
        }
        const std::string fields = "length " + std::to_string(c.length) + ", words of " + std::to_string(c.wordLength) +
                                   ", limit " + std::to_string(c.limit) + ", margin " + std::to_string(c.rightMargin);
        EXPECT_EQ(joined(lines), joined(whole)) << fields;
        // Every memo line fits, and the pieces give the line back: joined
        // by the blank each split took, or, with no blanks, as they are.
        std::string back;
        for (const std::string& l : lines) {
            EXPECT_LE(int(l.size()), c.limit) << fields;
            if (!back.empty() && c.wordLength != 0) back += ' ';
            back += l;
        }
        if (c.wordLength <= size_t(c.limit)) {
            EXPECT_EQ(back, line) << fields;
        } else {
            // A word longer than the width is cut at the width.
            EXPECT_EQ(lines.front().size(), size_t(c.limit)) << fields;
        }
        if (c.wordLength == 0) {
            EXPECT_EQ(lines.size(), (c.length + size_t(c.limit) - 1) / size_t(c.limit)) << fields;
        }
        if (c.length <= size_t(c.limit)) {
            EXPECT_EQ(lines.size(), 1u) << fields;
        }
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
