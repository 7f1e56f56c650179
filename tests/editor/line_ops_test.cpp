// Opening and closing lines at the edges of the array, and the line count
// a memo starts with.
#include <gtest/gtest.h>

#include "editor/line_ops.h"
#include "editor/text_line.h"
#include "vector_lines.h"

namespace editor::test {
namespace {

// Runs the line operations on small in-memory arrays and checks the returned value or flag, the
// used-line count and the text left behind. Opening and closing both update the caller's count, so
// the second test is one sequence in which each step starts from the lines the step before left.
const std::string kMark(1, kHiddenMark);

TEST(LineOps, StartingLineCountSkipsTrailingMarkOnlyLinesAndStaysInRange) {
    struct Case {
        const char* what;
        std::vector<std::string> text;
        int capacity;
        int expected;
    } cases[] = {
        {"all blank", {}, 5, 1},
        {"one line", {"abc"}, 5, 2},
        {"marks at the end", {"abc" + kMark, kMark, " " + kMark}, 5, 2},
        {"last line has text", {"a", "b", "c", "d", "e"}, 5, 5},
        {"one-line array with text", {"x"}, 1, 1},
    };
    for (const Case& c : cases) {
        VectorLines lines(10, c.capacity, c.text);
        EXPECT_EQ(startingLineCount(lines, kHiddenMark), c.expected) << c.what;
    }
}

TEST(LineOps, OpenRefusesAFullArrayAndCloseKeepsOneLine) {
    VectorLines lines(8, 3, {"one", "two", "three"});
    int count = 3;
    EXPECT_FALSE(openLineAfter(lines, count, 1));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lines.text(3), (std::vector<std::string>{"one", "two", "three"}));

    EXPECT_TRUE(closeLine(lines, count, 1));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lines.text(3), (std::vector<std::string>{"two", "three", ""}));
    EXPECT_TRUE(openLineAfter(lines, count, 1));
    EXPECT_EQ(lines.text(3), (std::vector<std::string>{"two", "", "three"}));

    EXPECT_FALSE(closeLine(lines, count, 4));   // past the used lines
    while (count > 1) closeLine(lines, count, 1);
    EXPECT_TRUE(closeLine(lines, count, 1));    // the only line is blanked
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lines.text(1), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace editor::test
