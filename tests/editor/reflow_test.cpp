// Re-flow between the margins, bullets, long words, the margin check, and
// the wrap step while typing.
#include <gtest/gtest.h>

#include <sstream>

#include "editor/reflow.h"
#include "editor/text_line.h"
#include "vector_lines.h"

namespace editor::test {
namespace {

// Lays out small memos and compares whole lines, marks included, because the hidden mark at the
// end of a line is what closes a paragraph. The settings and the line count travel in a
// ReflowState: a test fills it, reflowParagraph rewrites the lines and updates the count, and the
// test reads back as many lines as the count says. For a new bullet, bulletWorkLine must first
// prepare the work line and bulletPending must be set. The margin check and the typing wrap are
// tested apart from that state, on plain margins and a count.
const char M = kHiddenMark;
const std::string kMark(1, M);

// Brackets around each line make trailing blanks and line breaks visible when a comparison fails.
std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& l : lines) out << "[" << l << "]";
    return out.str();
}

// The lines are wider than the right margin by default, so a mark has room after text that ends on
// the margin; tests of a tight width or a full memo lower these values.
struct Layout {
    Margins margins{1, 20, 0};
    int width = 40;
    int capacity = 12;
};

// Re-flows line n of `text` and returns the used lines.
std::vector<std::string> reflowed(const std::vector<std::string>& text, int n, const Layout& l, int* lineCount = nullptr,
                                  ReflowResult* result = nullptr) {
    VectorLines lines(l.width, l.capacity, text);
    ReflowState s;
    s.margins = l.margins;
    s.baseMargin = l.margins.left;
    s.lineCount = int(text.size());
    // The state has to know the mark, or the end of the paragraph could not be told from ordinary
    // text.
    s.mark = M;
    ReflowResult r = reflowParagraph(lines, n, s);
    if (lineCount) *lineCount = s.lineCount;
    if (result) *result = r;
    // A re-flow may work with other margins on the way, as it does for bullets, but the caller's
    // must be back when it returns.
    EXPECT_EQ(s.margins.left, l.margins.left);   // the margins come back
    EXPECT_EQ(s.margins.right, l.margins.right);
    return lines.text(s.lineCount);
}

TEST(Reflow, LaysParagraphsOutBetweenTheMargins) {
    struct Case {
        const char* what;
        std::vector<std::string> text;
        int line;
        // Left, right, and the first line's offset from left. With {3, 12, 2} the first line
        // starts in column 5 and the others in column 3; "    aaa bbb" ends in column 11, and "
        // ccc" would reach 15, past 12. With {5, 12, -2} the first line hangs out to column 3.
        // With {9, 4, 0} no column is left between the margins, so each line takes one character,
        // which keeps the loop advancing.
        Margins margins;
        std::vector<std::string> expected;
    } cases[] = {
        {"words joined and broken at the width",
         {"one two three four five six seven" + kMark},
         1,
         {1, 20, 0},
         {"one two three four", "five six seven" + kMark}},
        {"two blanks after a sentence",
         {"End.", "Next words here" + kMark},
         2,
         {1, 30, 0},
         {"End.  Next words here" + kMark}},
        {"left and paragraph margins",
         {"aaa bbb ccc ddd eee fff" + kMark},
         1,
         {3, 12, 2},
         {"    aaa bbb", "  ccc ddd", "  eee fff" + kMark}},
        {"a hanging paragraph margin",
         {"aaa bbb ccc ddd" + kMark},
         1,
         {5, 12, -2},
         {"  aaa bbb", "    ccc ddd" + kMark}},
        {"an empty line becomes an empty paragraph", {"  "}, 1, {1, 20, 0}, {kMark}},
        {"a word longer than the width breaks at the width",
         {"abcdefghijklmnopqrstuvwxyz" + kMark},
         1,
         {1, 10, 0},
         {"abcdefghij", "klmnopqrst", "uvwxyz" + kMark}},
        {"blanks typed inside a line stay", {"a   b", "c" + kMark}, 1, {1, 20, 0}, {"a   b c" + kMark}},
        {"a question and an exclamation", {"Why?", "Now!", "Go" + kMark}, 1, {1, 30, 0}, {"Why?  Now!  Go" + kMark}},
        {"the mark does not count toward the width", {"aaaa bbbbb" + kMark}, 1, {1, 10, 0}, {"aaaa bbbbb" + kMark}},
        {"a missing mark comes from the blank line after",
         {"aaa", "bbb", "", "ccc" + kMark},
         1,
         {1, 20, 0},
         {"aaa bbb" + kMark, kMark, "ccc" + kMark}},
        {"a left margin right of the right margin still ends",
         {"aa bb" + kMark},
         1,
         {9, 4, 0},
         {"        a", "        a", "        b", "        b" + kMark}},
    };
    for (const Case& c : cases) {
        Layout l;
        l.margins = c.margins;
        EXPECT_EQ(joined(reflowed(c.text, c.line, l)), joined(c.expected)) << c.what;
    }
}

// A second re-flow has to recognize its own output. With margins {6, 18, -3}, the blanks that
// indent the lines to columns 3 and 6 must be taken as indent, not as typed blanks, or the text
// would drift further with each pass.
TEST(Reflow, TwiceGivesTheSameLines) {
    const std::vector<std::string> texts[] = {
        {"The quick brown fox jumps over the lazy dog. It was not amused! Was it? Yes." + kMark},
        {"   indented first line with several words in it" + kMark, "next paragraph" + kMark},
        {"short" + kMark},
        {"averyveryverylongwordwithoutanyblanks and more" + kMark},
        {"* a bullet paragraph with enough words to wrap twice over" + kMark},
    };
    const Margins margins[] = {{1, 20, 0}, {4, 25, 3}, {6, 18, -3}, {1, 12, 0}};
    for (const auto& text : texts)
        for (const Margins& m : margins) {
            Layout l;
            l.margins = m;
            int count = 0;
            const std::vector<std::string> once = reflowed(text, 1, l, &count);
            VectorLines lines(l.width, l.capacity, once);
            ReflowState s;
            s.margins = m;
            s.baseMargin = m.left;
            // The first pass may have changed the number of lines, so its count is used, not the
            // size of the original text.
            s.lineCount = count;
            s.mark = M;
            reflowParagraph(lines, 1, s);
            EXPECT_EQ(joined(lines.text(s.lineCount)), joined(once))
                << "margins " << m.left << "/" << m.right << "/" << m.para << " text " << text[0];
        }
}

// Joined, "aaaa bbbbb" has exactly 10 characters, and the mark would need column 11 of a 10-column
// line. The word therefore stays on the second line, though the right margin alone would let it
// fit.
TEST(Reflow, ALastLineKeepsRoomForItsMarkWhenTheMarginIsTheLineWidth) {
    Layout l;
    l.margins = {1, 10, 0};
    l.width = 10;
    const std::vector<std::string> once = reflowed({"aaaa", "bbbbb" + kMark}, 1, l);
    EXPECT_EQ(joined(once), joined({"aaaa", "bbbbb" + kMark}));
    EXPECT_EQ(joined(reflowed(once, 1, l)), joined(once));
}

TEST(Reflow, ADeleteInTheIndentStartsTheFirstLineAtTheCursor) {
    VectorLines lines(40, 5, {"    hello world" + kMark, ""});
    ReflowState s;
    s.margins = {5, 30, 0};
    s.baseMargin = 5;
    s.lineCount = 2;
    s.mark = M;
    // With delIndent set, the cursor's column replaces the left margin for the first line: the
    // text starts in column 2, after one blank, instead of in column 5.
    s.curCol = 2;
    s.delIndent = true;
    reflowParagraph(lines, 1, s);
    EXPECT_EQ(joined(lines.text(1)), joined({" hello world" + kMark}));
    EXPECT_FALSE(s.delIndent);   // cleared by the completed re-flow
}

TEST(Reflow, ABulletInsideAParagraphStartsAtItsLine) {
    VectorLines lines(40, 6, {"above stays", "this line", "and this" + kMark, ""});
    ReflowState s;
    s.margins = {1, 30, 0};
    s.lineCount = 4;
    s.mark = M;
    s.workLine = bulletWorkLine(lines.line(2), s.bullets);
    s.bulletPending = true;
    reflowParagraph(lines, 2, s);
    EXPECT_EQ(joined(lines.text(s.lineCount)), joined({"above stays", "  * this line and this" + kMark, kMark}));
}

// Each call builds a fresh array, so the two halves are independent. At right margin 10 the 19
// characters need two lines, and the count goes from 3 to 4; at 30, three lines become one, and 5
// goes to 3.
TEST(Reflow, LinesAfterTheParagraphMoveWithIt) {
    Layout l;
    l.margins = {1, 10, 0};
    int count = 0;
    ReflowResult r;
    // Growing: the next paragraph moves down.
    EXPECT_EQ(joined(reflowed({"aaaa bbbb cccc dddd" + kMark, "next" + kMark, ""}, 1, l, &count, &r)),
              joined({"aaaa bbbb", "cccc dddd" + kMark, "next" + kMark, ""}));
    EXPECT_EQ(r.lineDelta, 1);
    EXPECT_EQ(r.nextLine, 2);
    // Shrinking: it moves up and the freed line is blank.
    l.margins = {1, 30, 0};
    EXPECT_EQ(joined(reflowed({"aaaa", "bbbb", "cccc" + kMark, "next" + kMark, ""}, 2, l, &count, &r)),
              joined({"aaaa bbbb cccc" + kMark, "next" + kMark, ""}));
    EXPECT_EQ(r.lineDelta, -2);
    EXPECT_EQ(count, 3);
}

// The first paragraph needs three lines at right margin 10, which makes five with the two after
// it, against a capacity of 3. The refusal must leave nothing half laid out, so the lines are
// compared with the input.
TEST(Reflow, AFullMemoRefusesToGrowAndKeepsItsLines) {
    Layout l;
    l.margins = {1, 10, 0};
    l.capacity = 3;
    const std::vector<std::string> text = {"aaaa bbbb cccc dddd eeee" + kMark, "x" + kMark, ""};
    int count = 0;
    ReflowResult r;
    EXPECT_EQ(joined(reflowed(text, 1, l, &count, &r)), joined(text));
    EXPECT_TRUE(r.tooSmall);
    EXPECT_EQ(count, 3);
}

TEST(Reflow, BulletParagraphsTakeTheBulletMargins) {
    Layout l;
    l.margins = {1, 20, 0};
    VectorLines lines(l.width, l.capacity, {"make this a bullet please" + kMark, ""});
    ReflowState s;
    s.margins = l.margins;
    s.lineCount = 2;
    s.mark = M;
    // The work line holds the text with the bullet put in front, and the array still has the plain
    // text until the re-flow writes it. Bullet text starts in column 5 on every line: "  * make
    // this a" has 15 characters, and " bullet" would take it to 22, past 20.
    s.workLine = bulletWorkLine(lines.line(1), s.bullets);
    s.bulletPending = true;
    reflowParagraph(lines, 1, s);
    const std::vector<std::string> made = lines.text(s.lineCount);
        // The blank line after it is reached too and becomes an empty paragraph.
    EXPECT_EQ(joined(made), joined({"  * make this a", "    bullet please" + kMark, kMark}));
    EXPECT_FALSE(s.bulletPending);
    EXPECT_EQ(s.margins.left, 1);
    // Kept as a bullet paragraph by the next re-flow, and unchanged by it.
    s.workLine.clear();
    reflowParagraph(lines, 2, s);
    EXPECT_EQ(joined(lines.text(s.lineCount)), joined(made));
    // A line that already starts with the bullet gets no second one.
    EXPECT_EQ(bulletWorkLine("  * already", s.bullets), "");
}

TEST(Reflow, MarginCheckClampsToTheWindow) {
    struct Case {
        const char* what;
        Margins in;
        // The right margin ends at the smaller of the two: 70 with 76 columns and a 50-character
        // line becomes 50. A left margin of 55 exceeds 60 - 10 and falls back to 1; a paragraph
        // margin of -5 from left margin 3 would start in column -2 and becomes 0.
        int cols, width;
        Margins out;
    } cases[] = {
        {"an unset right margin is the window width", {1, 0, 0}, 60, 79, {1, 60, 0}},
        {"a right margin past the window", {1, 99, 0}, 60, 79, {1, 60, 0}},
        {"a right margin past the line", {1, 70, 0}, 76, 50, {1, 50, 0}},
        {"a left margin past cols - 10", {55, 60, 0}, 60, 79, {1, 60, 0}},
        {"a paragraph margin outside the window", {3, 60, -5}, 60, 79, {3, 60, 0}},
    };
    for (const Case& c : cases) {
        Margins m = c.in;
        Bullets b;
        checkMargins(m, b, c.cols, c.width);
        EXPECT_EQ(m.left, c.out.left) << c.what;
        EXPECT_EQ(m.right, c.out.right) << c.what;
        EXPECT_EQ(m.para, c.out.para) << c.what;
        // The bullets' right margin follows the corrected one, not the value passed in.
        EXPECT_EQ(b.right, m.right) << c.what;
    }
}

// The wrap only makes room: the typed character is in none of the expected lines. A moved word
// joins the next line if that belongs to the same paragraph, as "bbbbb" and "x" do. It gets a line
// of its own if the next line ends in a mark or the word carries the mark itself.
TEST(Wrap, MovesTheLastWordOrStartsTheNextLine) {
    const Margins m{1, 10, 0};
    struct Case {
        const char* what;
        std::vector<std::string> text;
        int col;
        char c;
        WrapKind kind;
        std::vector<std::string> after;
        int count;
    } cases[] = {
        {"room left", {"abc", ""}, 4, 'd', WrapKind::None, {"abc", ""}, 2},
        {"a blank past the margin", {"aaaa bbbbb", ""}, 11, ' ', WrapKind::NextLine, {"aaaa bbbbb", ""}, 2},
        {"the word goes onto a new line", {"aaaa bbbbb", "x" + kMark}, 11, 'c', WrapKind::MovedWord,
         {"aaaa", "bbbbb", "x" + kMark}, 3},
        {"merged into the next line", {"aaaa bbbbb", "x"}, 11, 'c', WrapKind::MovedWord, {"aaaa", "bbbbb x"}, 2},
        {"a tail with the mark opens a line", {"aaaa bbbb" + kMark, "x"}, 3, 'c', WrapKind::MovedWord,
         {"aaaa", "bbbb" + kMark, "x"}, 3},
        {"a word without a blank breaks at the margin", {"abcdefghijk", ""}, 12, 'l', WrapKind::MovedWord,
         {"abcdefghij", "k"}, 2},
        {"no room for a new line", {"aaaa bbbbb", "y" + kMark, "z"}, 11, 'c', WrapKind::NoRoom,
         {"aaaa bbbbb", "y" + kMark, "z"}, 3},
    };
    for (const Case& c : cases) {
        // Three lines is the whole array, so the last case, which already uses all three and needs
        // a fourth, gets NoRoom and keeps its text and count.
        VectorLines lines(20, 3, c.text);
        int count = int(c.text.size());
        const Wrap w = wrapForTyping(lines, count, 1, c.col, c.c, m, M);
        EXPECT_EQ(int(w.kind), int(c.kind)) << c.what;
        EXPECT_EQ(joined(lines.text(count)), joined(c.after)) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}

}  // namespace
}  // namespace editor::test
