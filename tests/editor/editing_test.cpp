// The line edits: typing in insert and overwrite mode, after a mark,
// deleting, cutting, case, centring and the mark swap.
#include <gtest/gtest.h>

#include "editor/editing.h"
#include "editor/text_line.h"
#include "vector_lines.h"

namespace editor::test {
namespace {

const char M = kHiddenMark;
// A string as well as a char: adding the char M to a literal such as "end" would move a pointer
// instead of appending the mark.
const std::string kMark(1, M);

std::string trimmed(std::string s) { return clipped(s); }

// Columns count from 1, and the last argument of putChar is the line width. In "end" plus its
// mark, the mark sits in column 4: typing at column 6 is past it and drops it, while at column 4
// it stays. The case cut at the width is compared untrimmed, so its exact length counts.
TEST(Editing, LineEdits) {
    struct Case {
        const char* what;
        std::string result;
        std::string expected;
    } cases[] = {
        {"insert", trimmed(putChar("abcd", 3, 'X', true, 10)), "abXcd"},
        {"overwrite", trimmed(putChar("abcd", 3, 'X', false, 10)), "abXd"},
        {"insert past the end pads", trimmed(putChar("ab", 5, 'X', true, 10)), "ab  X"},
        {"insert is cut at the width", putChar("abcdef", 1, 'X', true, 6), "Xabcde"},
        {"typing after a mark continues the paragraph", trimmed(continueParagraph("end" + kMark, 6, M)), "end"},
        {"a mark right of the cursor stays", trimmed(continueParagraph("end" + kMark, 4, M)), "end" + kMark},
        {"overwrite replaces the mark", trimmed(putChar("end" + kMark, 4, 's', false, 10)), "ends"},
        {"remove joins paragraphs", trimmed(removeChar("one" + kMark + "two", 4, 10)), "onetwo"},
        {"cut to the end", trimmed(cutToEnd("keep this", 5, 10)), "keep"},
        {"case of a capital", toggleCase("aBc", 2), "abc"},
        {"case of a small letter", toggleCase("aBc", 3), "aBC"},
        {"case leaves a digit", toggleCase("a1c", 2), "a1c"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// The two leading blanks are dropped, and 10 fill characters, 10 of text, 9 of fill and the mark
// make 30. The second pass must therefore take the old fill for padding, not for text, or the line
// would change.
TEST(Editing, CentringTwiceGivesTheSameLine) {
    const std::string once = centred("  Title here" + kMark, 30, M);
    EXPECT_EQ(once, std::string(10, '=') + "Title here" + std::string(9, '=') + kMark);
    EXPECT_EQ(centred(once, 30, M), once);
    EXPECT_EQ(int(once.size()), 30);
}

TEST(Editing, MarksSwapBothWaysAndVisibleMarksAreFound) {
    VectorLines lines(10, 40, {"one" + kMark, "two"});
    EXPECT_FALSE(holdsVisibleMarks(lines));
    EXPECT_TRUE(swapMarks(lines, M, kVisibleMark));
    EXPECT_EQ(trimmed(lines.line(1)), std::string("one") + kVisibleMark);
    EXPECT_TRUE(holdsVisibleMarks(lines));
    EXPECT_TRUE(swapMarks(lines, kVisibleMark, M));
    EXPECT_EQ(trimmed(lines.line(1)), "one" + kMark);
    // Only the first 30 lines are looked at.
    lines.setLine(1, "one");
    lines.setLine(31, std::string("late") + kVisibleMark);
    EXPECT_FALSE(holdsVisibleMarks(lines));
}

}  // namespace
}  // namespace editor::test
