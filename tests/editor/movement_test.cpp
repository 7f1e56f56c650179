// Cursor movement: lines, pages, the ends of the text, tab stops, words,
// and the one invariant (the cursor on a used line, inside the window)
// after every movement.
#include <gtest/gtest.h>

#include <functional>

#include "editor/movement.h"
#include "editor/text_line.h"
#include "vector_lines.h"

namespace editor::test {
namespace {

// Sets up a window over a text, applies one movement and checks where the cursor lands. The
// vertical moves need just the View, so one table drives them all and the invariant is checked
// after each row. The horizontal and word moves also read line text or take a left margin, and
// their tests carry one View through several moves, so a step may depend on the row left by the
// one before. Columns, rows and lines count from 1, while top counts the lines scrolled off above
// the window.
const char M = kHiddenMark;

// Spells out the whole cursor state, since a wrong top and a wrong row can still add up to the
// right line.
std::string describe(const View& v) {
    return "top " + std::to_string(v.top) + " row " + std::to_string(v.row) + " col " + std::to_string(v.col) +
           " of " + std::to_string(v.lineCount) + " lines in " + std::to_string(v.rows) + " rows";
}

TEST(Movement, VerticalMovesKeepTheCursorOnTheText) {
    using Op = std::function<Moved(View&)>;
    struct Case {
        const char* what;
        View start;
        Op op;
        int top, row;
        bool beep;
        Redraw redraw;
    } cases[] = {
        {"up on line 1 beeps", {0, 1, 5, 10, 20, 30}, lineUp, 0, 1, true, Redraw::None},
        {"up at the top row scrolls back", {4, 1, 5, 10, 20, 30}, lineUp, 3, 1, false, Redraw::Row1AfterScrollDown},
        {"down on the last line beeps", {20, 10, 5, 10, 20, 30}, lineDown, 20, 10, true, Redraw::None},
        {"down at the bottom row scrolls", {0, 10, 5, 10, 20, 30}, lineDown, 1, 10, false,
         Redraw::LastRowAfterScrollUp},
        {"scroll back at the top beeps", {0, 3, 5, 10, 20, 30}, scrollBack, 0, 3, true, Redraw::None},
        {"scroll forward at the end beeps", {20, 3, 5, 10, 20, 30}, scrollForward, 20, 3, true, Redraw::None},
        {"page up from exactly one page goes to the top", {10, 4, 5, 10, 20, 30}, pageUp, 0, 1, false, Redraw::Page},
        {"page up from further keeps the row", {15, 4, 5, 10, 20, 30}, pageUp, 5, 4, false, Redraw::Page},
        {"page down near the end stops on the last line", {15, 9, 5, 10, 20, 30}, pageDown, 25, 5, false,
         Redraw::Page},
        {"page down with the last line in view does nothing", {20, 3, 5, 10, 20, 30}, pageDown, 20, 3, false,
         Redraw::None},
        {"bottom of a short text keeps it at the top", {0, 1, 5, 10, 20, 4}, bottom, 0, 4, false, Redraw::Page},
        {"bottom of a long text", {0, 1, 5, 10, 20, 30}, bottom, 20, 10, false, Redraw::Page},
        {"top", {12, 7, 5, 10, 20, 30}, top, 0, 1, false, Redraw::Page},
        {"clamp after the text shrank below the cursor row", {0, 8, 5, 10, 20, 3}, clampToText, 0, 3, false,
         Redraw::Page},
        {"clamp after the text shrank above the window", {25, 5, 5, 10, 20, 4}, clampToText, 0, 4, false,
         Redraw::Page},
    };
    for (const Case& c : cases) {
        View v = c.start;
        const Moved m = c.op(v);
        EXPECT_EQ(v.top, c.top) << c.what << ": " << describe(v);
        EXPECT_EQ(v.row, c.row) << c.what << ": " << describe(v);
        EXPECT_EQ(v.col, c.start.col) << c.what;   // vertical moves keep the column
        EXPECT_EQ(m.beep, c.beep) << c.what;
        // Compared as ints so that a failure prints plain numbers.
        EXPECT_EQ(int(m.redraw), int(c.redraw)) << c.what;
        EXPECT_TRUE(v.line() >= 1 && v.line() <= v.lineCount && v.row >= 1 && v.row <= v.rows)
            << c.what << ": " << describe(v);
    }
}

TEST(Movement, HorizontalMovesOverLineEdges) {
    VectorLines lines(20, 5, {"first line" + std::string(1, M), "second", "a full line of twenty"});
    View v{0, 1, 1, 5, 20, 3};
    // Left in column 1 of line 1 beeps and goes to the end of line 1, on its mark.
    Moved m = left(v, lines, M);
    // The beep does not mean the cursor stayed put: "first line" fills columns 1 to 10 and the
    // mark is in column 11, where the cursor lands.
    EXPECT_TRUE(m.beep);
    EXPECT_EQ(v.line(), 1);
    EXPECT_EQ(v.col, 11);
    // Right at the window's edge goes to the next line's left margin.
    v.col = 20;
    // The 3 is the left margin, used as the landing column whatever text the next line holds.
    m = right(v, 3);
    EXPECT_FALSE(m.beep);
    EXPECT_EQ(v.line(), 2);
    EXPECT_EQ(v.col, 3);
    // End on a full-width line stops at the window's width.
    v.row = 3;
    end(v, lines.line(3), M);
    EXPECT_EQ(v.col, 20);
    // Tab stops every 8 columns, not past the window.
    for (auto [from, to] : {std::pair{1, 8}, {8, 16}, {15, 16}, {17, 20}}) {
        // The stops are columns 8 and 16; the next would be 24, so a tab from 17 is held at the
        // window's last column, 20.
        v.col = from;
        tab(v);
        EXPECT_EQ(v.col, to) << "tab from " << from;
    }
}

TEST(Movement, WordLeftScan) {
    struct Case {
        const char* what;
        std::string text;
        // A scan from the blank in column 11 of "alpha beta gamma" skips it and stops at "beta" in
        // column 7. A word with no blank before it gives column 1, unless the scan starts at or
        // right of the right margin: from 20 with margin 15 it stops at 15. The box characters in
        // columns 4 and 5 are not taken as a word, or that case would give 4.
        int scanCol, rightMargin, expected;
    } cases[] = {
        {"from a word start to the word before", "alpha beta gamma", 11, 20, 7},
        {"from inside a word to its start", "alpha beta gamma", 13, 20, 12},
        {"from inside a word", "alpha beta gamma", 9, 20, 7},
        {"over blanks to the word before", "alpha    beta", 8, 20, 1},
        {"one long word, cursor left of the margin", "abcdefghijklmnopqrstuvwxyz", 10, 15, 1},
        {"one long word, cursor right of the margin", "abcdefghijklmnopqrstuvwxyz", 20, 15, 15},
        {"one long word, cursor on the margin", "abcdefghijklmnopqrstuvwxyz", 15, 15, 15},
        {"a box character sends it to column 1", "ab \xC4\xC4 cd", 6, 20, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordLeftScan(c.text, c.scanCol, 20, c.rightMargin), c.expected) << c.what;
}

TEST(Movement, WordLeftFromColumnOneGoesToTheLastWordAbove) {
    VectorLines lines(30, 4, {"one two three", "next"});
    View v{0, 2, 1, 5, 30, 2};
    wordLeft(v, lines, 30, M);
    EXPECT_EQ(v.line(), 1);
    EXPECT_EQ(v.col, 9);
    // Word right from the end of a line goes to the next line's margin.
    v.col = 13;
    // Column 13 is the last letter of "three", so no word is left on the line and the margin, 2,
    // becomes the column.
    wordRight(v, lines.line(1), 2);
    EXPECT_EQ(v.line(), 2);
    EXPECT_EQ(v.col, 2);
    v = View{0, 1, 1, 5, 30, 2};
    wordRight(v, lines.line(1), 1);
    EXPECT_EQ(v.col, 5);
}

}  // namespace
}  // namespace editor::test
