// Search and replace as plain functions: where a text stands in a line,
// the scan from line to line, and the replaced line that the re-flow lays
// out (twice, as the command does: from the line on, then the paragraph).
#include <gtest/gtest.h>

#include <sstream>

#include "editor/reflow.h"
#include "editor/search.h"
#include "editor/text_line.h"
#include "vector_lines.h"

namespace editor::test {
namespace {

const char M = kHiddenMark;
const std::string kMark(1, M);
const std::string kBullet(1, kBulletMark);

// Turns a list of visited lines into text, so that a failed comparison prints both lists. Each
// number is followed by a blank, the last one too: {1, 2} gives "1 2 ", and an empty list gives
// "".
std::string joined(const std::vector<int>& v) {
    std::ostringstream out;
    for (int i : v) out << i << " ";
    return out.str();
}

// Columns count from 1, which leaves 0 to mean "not found": the M of "The Memo editor" is its
// fifth character, hence 5. Trailing blanks of the search text are left out of the match, so two
// blanks find nothing even in "a  b".
TEST(Search, FindsTheFirstOccurrenceInALine) {
    struct Case {
        const char* what;
        std::string line, text;
        bool caseSensitive;
        int column;
    } cases[] = {
        {"without case, either case matches", "The Memo editor", "memo", false, 5},
        {"with case, only the same case", "The Memo editor", "memo", true, 0},
        {"with case, the later occurrence in the right case", "memo Memo", "Memo", true, 6},
        {"only the first occurrence counts", "xxabyyab", "ab", false, 3},
        {"at column 1", "memo here", "memo", false, 1},
        {"at the line's last columns", "a short memo", "memo", false, 9},
        {"the search text's trailing blanks do not count", "a memo", "memo   ", false, 3},
        {"its leading blanks do", "memo", " memo", false, 0},
        {"the empty text never matches", "anything", "", false, 0},
        {"nor does one of blanks only", "a  b", "  ", false, 0},
        {"not there", "nothing to see", "memo", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findInLine(c.line, SearchText{c.text, c.caseSensitive}), c.column)
            << c.what << ": \"" << c.text << "\" in \"" << c.line << "\"";
}

struct Scan {
    std::vector<std::string> text;
    int from;
    bool backward;
    std::string pattern;
    int lineCount = 0;   // 0: every line of `text`
};

// Runs a scan, recording the lines it visits.
ScanResult scanned(const Scan& s, std::vector<int>& visited, int stopAt = 0) {
    const VectorLines lines(30, 12, s.text);
    const int count = s.lineCount != 0 ? s.lineCount : int(s.text.size());
    // The visitor notes the line before it answers, so a line that stops the scan is in `visited`
    // as well. Lines count from 1, so the default stopAt of 0 matches none and the scan runs to
    // its own end.
    return scanLines(lines, s.from, s.backward, [count] { return count; }, SearchText{s.pattern, false},
                     [&](int line) {
                         visited.push_back(line);
                         return line != stopAt;
                     });
}

TEST(Search, ScansFromTheCursorsLineTowardsOneEnd) {
    const std::vector<std::string> text = {"a cat here", "no pets", "two dogs", "the last dog" + kMark};
    struct Case {
        const char* what;
        Scan scan;
        ScanEnd end;
        int line, column;
        std::vector<int> visited;
    } cases[] = {
        {"forward from line 1", {text, 1, false, "dog"}, ScanEnd::Found, 3, 5, {1, 2, 3}},
        {"forward from the cursor's line: the line itself first", {text, 3, false, "dog"}, ScanEnd::Found, 3, 5, {3}},
        {"forward never looks above the start", {text, 2, false, "cat"}, ScanEnd::Exhausted, 0, 0, {2, 3, 4}},
        {"forward to the last line", {text, 1, false, "last"}, ScanEnd::Found, 4, 5, {1, 2, 3, 4}},
        {"the lines after the last one used are not looked at",
         {{"one", "two", "three", "dog"}, 1, false, "dog", 3},
         ScanEnd::Exhausted,
         0,
         0,
         {1, 2, 3}},
        {"backward", {text, 4, true, "cat"}, ScanEnd::Found, 1, 3, {4, 3, 2, 1}},
        {"backward finds the nearest line above", {text, 4, true, "dog"}, ScanEnd::Found, 4, 10, {4}},
        {"backward from line 1 looks at line 1 only", {text, 1, true, "dog"}, ScanEnd::Exhausted, 0, 0, {1}},
        {"not found", {text, 1, false, "bird"}, ScanEnd::Exhausted, 0, 0, {1, 2, 3, 4}},
        {"a blank search text is found nowhere", {text, 1, false, "   "}, ScanEnd::Exhausted, 0, 0, {1, 2, 3, 4}},
        {"a start past the last line looks at nothing", {text, 5, false, "dog"}, ScanEnd::Exhausted, 0, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> visited;
        const ScanResult r = scanned(c.scan, visited);
        EXPECT_EQ(r.end, c.end) << c.what;
        EXPECT_EQ(r.line, c.line) << c.what;
        EXPECT_EQ(r.column, c.column) << c.what;
        // A scan that looked at too many lines could still return the right line and column, so
        // the visited lines are compared as well.
        EXPECT_EQ(joined(visited), joined(c.visited)) << c.what;
    }
}

TEST(Search, ARunOffersOneHitPerLineAndASearchAgainFindsTheSameHit) {
    // The command goes on after a hit with the next line, so a second
    // occurrence in the hit's line is not offered in the same run.
    const VectorLines lines(30, 12, {"cat and cat", "dog", "a cat" + kMark});
    auto count = [] { return 3; };
    auto all = [](int) { return true; };
    const SearchText cat{"cat", false};
    std::vector<std::pair<int, int>> hits;
    for (int from = 1;;) {
        const ScanResult r = scanLines(lines, from, false, count, cat, all);
        if (r.end != ScanEnd::Found) break;
        hits.emplace_back(r.line, r.column);
        from = r.line + 1;
    }
    EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{1, 1}, {3, 3}}));
    // A new search starts on the hit's line at column 1: the same hit.
    const ScanResult again = scanLines(lines, 3, false, count, cat, all);
    EXPECT_EQ(again.line, 3);
    EXPECT_EQ(again.column, 3);
}

TEST(Search, TheVisitorStopsTheScanBeforeTheLineIsLookedAt) {
    std::vector<int> visited;
    const ScanResult r = scanned({{"one", "a dog", "two dogs"}, 1, false, "dog"}, visited, 2);
    EXPECT_EQ(r.end, ScanEnd::Stopped);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(joined(visited), "1 2 ");
}

TEST(Search, TheLastLineIsAskedAgainAtEveryStep) {
    // A replacement that lengthens the text moves the end of the scan.
    const VectorLines lines(30, 12, {"one", "two", "a dog"});
    int count = 2;
    const ScanResult r = scanLines(lines, 1, false, [&] { return count; }, SearchText{"dog", false}, [&](int line) {
        if (line == 2) count = 3;
        return true;
    });
    EXPECT_EQ(r.end, ScanEnd::Found);
    EXPECT_EQ(r.line, 3);
}

// `column` and `length` refer to the line as it stands, indent included: the cat of "    indented
// cat" is at column 14, and the four blanks go only from the result. Nothing is wrapped here; a
// longer line is left to the re-flow.
TEST(Search, TheReplacedLineIsTheBulletMarkAndTheLinesTextWithoutItsIndent) {
    struct Case {
        const char* what;
        std::string line;
        int column, length;
        std::string replacement, work;
    } cases[] = {
        {"in the middle", "the cat sat", 5, 3, "dog", kBullet + "the dog sat"},
        {"longer", "the cat sat", 5, 3, "big brown dog", kBullet + "the big brown dog sat"},
        {"shorter", "the cat sat", 5, 3, "ox", kBullet + "the ox sat"},
        {"at column 1", "cat here", 1, 3, "dog", kBullet + "dog here"},
        {"before the paragraph mark", "a cat" + kMark, 3, 3, "dog", kBullet + "a dog" + kMark},
        {"the line's own leading blanks go", "    indented cat", 14, 3, "dog", kBullet + "indented dog"},
        {"the padding goes", "a cat      ", 3, 3, "dog", kBullet + "a dog"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replacementWorkLine(c.line, c.column, c.length, c.replacement), c.work) << c.what;
}

// The command's replacement on a VectorLines: the work line, the re-flow
// from the line on, then the re-flow of its paragraph.
struct Memo {
    VectorLines lines;
    // Handed to each re-flow and taken back from it, because a replacement can add lines or free
    // them.
    int lineCount;
    Margins margins;
    Memo(std::vector<std::string> text, Margins m)
        : lines(40, 12, text), lineCount(int(text.size())), margins(m) {}

    // Replaces the first occurrence in the memo, without regard to case. `text` must not end in
    // blanks: its size is taken as the length of the hit, while the search leaves such blanks out.
    void replace(const std::string& text, const std::string& by) {
        int line = 0, column = 0;
        for (int i = 1; i <= lineCount && column == 0; ++i)
            if ((column = findInLine(lines.line(i), SearchText{text, false})) != 0) line = i;
        ASSERT_NE(column, 0) << text << " is not in the memo";
        for (int pass = 0; pass < 2; ++pass) {
            // A fresh state for each pass keeps the first pass's work line out of the second,
            // which lays out the lines as they then stand in the memo.
            ReflowState s;
            s.margins = margins;
            s.baseMargin = margins.left;
            s.lineCount = lineCount;
            s.mark = M;
            if (pass == 0) s.workLine = replacementWorkLine(lines.line(line), column, int(text.size()), by);
            reflowParagraph(lines, line, s);
            lineCount = s.lineCount;
        }
    }
};

TEST(Search, AReplacementIsAbsorbedByTheReflowOfItsParagraph) {
    Memo memo({"one two three four", "five six" + kMark, "next" + kMark}, Margins{1, 20, 0});
    memo.replace("two", "twenty-two and more");
    EXPECT_EQ(memo.lines.text(memo.lineCount),
              (std::vector<std::string>{"one twenty-two and", "more three four five", "six" + kMark, "next" + kMark}));
    memo.replace("twenty-two and", "2");
    EXPECT_EQ(memo.lines.text(memo.lineCount),
              (std::vector<std::string>{"one 2 more three", "four five six" + kMark, "next" + kMark}));
}

TEST(Search, ReplacingAgainAndAgainKeepsTheFirstLinesIndent) {
    // The paragraph margin indents the first line by three: a replacement
    // in that line must not add the old indent to the new one.
    Memo memo({"   the cat sat on", "the mat" + kMark}, Margins{1, 20, 3});
    // Each round ends with the text it began with. The work line holds "the dog sat on" without
    // its blanks and the re-flow puts three back; were the old ones kept, the line would start
    // with six after the first replacement.
    for (int i = 0; i < 3; ++i) {
        memo.replace("cat", "dog");
        memo.replace("dog", "cat");
    }
    EXPECT_EQ(memo.lines.text(memo.lineCount), (std::vector<std::string>{"   the cat sat on", "the mat" + kMark}));
    // The same in a line further down the paragraph.
    memo.replace("mat", "rug");
    EXPECT_EQ(memo.lines.text(memo.lineCount), (std::vector<std::string>{"   the cat sat on", "the rug" + kMark}));
}

}  // namespace
}  // namespace editor::test
