// Copy, cut and paste on the lines: the records a selection gives, what a
// cut leaves and where the cursor goes, and where pasted records land.
#include <gtest/gtest.h>

#include "editor/clip_lines.h"
#include "editor/text_line.h"
#include "vector_lines.h"

namespace editor::test {
namespace {

const std::string M(1, kHiddenMark);
using Lines = std::vector<std::string>;

std::string show(const Lines& v) {
    std::string s;
    for (const std::string& l : v) s += "[" + l + "]";
    return s;
}

const Lines kText{"alpha beta" + M, "gamma delta" + M, "epsilon" + M, "zeta" + M};

TEST(ClipLines, CopyGivesEachLinesMarkedPartInOrder) {
    struct Case {
        const char* what;
        Lines text;
        Block block;
        Lines records;
    } cases[] = {
        {"one whole line with its mark", kText, {2, 0, 2, 0}, {"gamma delta" + M}},
        {"part of one line", kText, {1, 6, 1, 10}, {"beta"}},
        {"tail, whole lines, head", kText, {1, 6, 3, 3}, {"beta" + M, "gamma delta" + M, "eps"}},
        {"leading blanks of a whole line", {"  indented" + M, "x"}, {1, 0, 2, 0}, {"  indented" + M, "x"}},
        {"a blank line gives one blank", {"a", "", "b"}, {1, 0, 3, 0}, {"a", " ", "b"}},
        {"a start past the text is empty", kText, {1, 15, 2, 5}, {"", "gamma"}},
    };
    for (const Case& c : cases) {
        VectorLines lines(20, 8, c.text);
        Lines got;
        EXPECT_TRUE(copyBlock(lines, c.block, [&](const std::string& r) {
            got.push_back(r);
            return true;
        }));
        EXPECT_EQ(show(got), show(c.records)) << c.what;
    }
}

TEST(ClipLines, CopyStopsAtTheFirstRecordThatFails) {
    VectorLines lines(20, 8, kText);
    int calls = 0;
    EXPECT_FALSE(copyBlock(lines, {1, 0, 4, 0}, [&](const std::string&) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

TEST(ClipLines, CutRemovesTheMarkedPartsAndKeepsTheCursorWithItsText) {
    struct Case {
        const char* what;
        Lines text;
        Block block;
        View cursor;      // top, row (col, rows and cols are not moved)
        Lines left;       // the used lines after the cut
        int closed;
        int top, row;
    } cases[] = {
        {"a whole line above the cursor", kText, {2, 0, 2, 0}, {0, 4, 1, 10, 20, 4},
         {"alpha beta" + M, "epsilon" + M, "zeta" + M}, 1, 0, 3},
        {"part of a line keeps the line", kText, {1, 5, 1, 10}, {0, 1, 1, 10, 20, 4},
         {"alpha" + M, "gamma delta" + M, "epsilon" + M, "zeta" + M}, 0, 0, 1},
        {"tail, whole line, head", kText, {1, 6, 3, 3}, {0, 4, 1, 10, 20, 4},
         {"alpha", "ilon" + M, "zeta" + M}, 1, 0, 3},
        {"on row 1 the window moves up", kText, {1, 0, 1, 0}, {2, 1, 1, 2, 20, 4},
         {"gamma delta" + M, "epsilon" + M, "zeta" + M}, 1, 1, 1},
        {"the cursor's own line goes", kText, {3, 0, 3, 0}, {0, 3, 1, 10, 20, 4},
         {"alpha beta" + M, "gamma delta" + M, "zeta" + M}, 1, 0, 3},
        {"the only line is blanked", {"only"}, {1, 0, 1, 0}, {0, 1, 1, 10, 20, 1}, {""}, 0, 0, 1},
        // The start line left blank closes; the next line is still cut as
        // the whole middle line it was.
        {"blank before the start column", {"    indented" + M, "middle" + M, "end" + M}, {1, 4, 2, 0},
         {0, 3, 1, 10, 20, 3}, {"end" + M}, 2, 0, 1},
    };
    for (const Case& c : cases) {
        VectorLines lines(20, 8, c.text);
        int count = int(c.text.size());
        View v = c.cursor;
        EXPECT_EQ(cutBlock(lines, count, c.block, v), c.closed) << c.what;
        EXPECT_EQ(show(lines.text(count)), show(c.left)) << c.what;
        EXPECT_EQ(v.lineCount, count) << c.what;
        EXPECT_EQ(v.top, c.top) << c.what;
        EXPECT_EQ(v.row, c.row) << c.what;
    }
}

TEST(ClipLines, CutThenPasteGivesTheTextBack) {
    // A cut across lines, pasted where the cut began, gives the lines back:
    // the start line's head, the records, the start line's rest (blank
    // here) on its own line, and the end line's tail.
    VectorLines lines(20, 8, kText);
    int count = 4;
    const Block b{1, 6, 3, 3};
    Lines records;
    copyBlock(lines, b, [&](const std::string& r) {
        records.push_back(r);
        return true;
    });
    View v{0, 1, 1, 10, 20, 4};
    cutBlock(lines, count, b, v);
    pasteLines(lines, count, 1, 7, records);
    EXPECT_EQ(show(lines.text(count)), show({"alpha", "beta" + M, "gamma delta" + M, "eps", "", "ilon" + M, "zeta" + M}));
}

TEST(ClipLines, PastePutsTheRecordsBetweenTheHalvesOfTheLine) {
    const Lines text{"one two" + M, "three" + M};
    struct Case {
        const char* what;
        int capacity, col;
        Lines records;
        int room;
        Lines result;
    } cases[] = {
        {"at column 1 above the line", 8, 1, {"A", "B"}, 6, {"A", "B", "one two" + M, "three" + M}},
        {"mid-line: the rest on its own line", 8, 5, {"A", "B"}, 5, {"one", "A", "B", "two" + M, "three" + M}},
        {"after the text: a blank rest line", 8, 9, {"A"}, 5, {"one two" + M, "A", "", "three" + M}},
        {"a record is cut at the width", 8, 1, {std::string(25, 'w')}, 6,
         {std::string(20, 'w'), "one two" + M, "three" + M}},
        {"nearly full: room for one", 4, 5, {"A"}, 1, {"one", "A", "two" + M, "three" + M}},
        {"full at column 1", 2, 1, {}, 0, {"one two" + M, "three" + M}},
        {"room for the rest only", 3, 5, {}, 0, {"one two" + M, "three" + M}},
    };
    for (const Case& c : cases) {
        VectorLines lines(20, c.capacity, text);
        int count = 2;
        EXPECT_EQ(pasteRoom(lines, count, 1, c.col), c.room) << c.what;
        if (!c.records.empty()) pasteLines(lines, count, 1, c.col, c.records);
        EXPECT_EQ(show(lines.text(count)), show(c.result)) << c.what;
        EXPECT_EQ(count, int(c.result.size())) << c.what;
    }
}

TEST(ClipLines, RecordsWiderThanTheMemoAreSplitAtABlankNotCut) {
    // A clip copied in a wider memo (the full-screen editor is 79 wide,
    // the form's memo 76): every character stays, the lines break at the
    // last blank within the width, at the width when there is none.
    struct Case {
        const char* what;
        Lines records;
        Lines lines;
    } cases[] = {
        {"narrow enough", {"one two" + M, "three   "}, {"one two" + M, "three   "}},
        {"split at the last blank", {"alpha beta gamma delta" + M}, {"alpha beta gamma ", "delta" + M}},
        {"the mark alone past the width", {std::string(9, 'x') + " " + std::string(10, 'y') + M},
         {std::string(9, 'x') + " ", std::string(10, 'y') + M}},
        {"no blank: at the width", {std::string(45, 'w')}, {std::string(20, 'w'), std::string(20, 'w'), std::string(5, 'w')}},
        {"padding past the width is no text", {"short" + std::string(150, ' ')}, {"short" + std::string(150, ' ')}},
    };
    for (const Case& c : cases) EXPECT_EQ(show(fittedToWidth(c.records, 20)), show(c.lines)) << c.what;
}

}  // namespace
}  // namespace editor::test
