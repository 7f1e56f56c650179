// Opening and closing screens (drawing, restoring what lay below in any
// closing order), screens owned by procedures and closed as they return,
// DISPLAY, UPDATE and ERASE, memo areas, and the queries.
#include "screens_fixture.h"

namespace rt::screens_test {
namespace {

// Boxes, texts and fields stay empty, so a test adds just those it needs. Rows and columns count
// from 1.
ScreenDecl boxAt(int row, int col, int height, int width, uint8_t attr) {
    ScreenDecl d;
    d.row = row;
    d.col = col;
    d.height = height;
    d.width = width;
    d.attr = attr;
    return d;
}

using Stacks = ScreensFixture;

TEST_F(Stacks, OpeningDrawsTheScreenAndClosingRestoresWhatLayBelow) {
    // The snapshot is taken over a filled screen, so a cell that closing fails to restore differs
    // from it.
    pattern();
    const std::vector<Cell> before = snapshot();
    ScreenDecl d = boxAt(3, 5, 6, 20, 0x1E);
    // Positions count from 1 inside the window: row 3, column 2 of a window at 3,5 is screen row
    // 5, column 6. The line's 18 columns end at 23, just inside the frame's right side at 24. An
    // empty colour takes the screen's 0x1E, even for "gap", which is written over a line coloured
    // 0x1A.
    d.boxes = {{1, 1, 6, 20, FrameStyle::Double, {}}, {3, 2, 1, 18, FrameStyle::Single, 0x1A}};
    d.texts = {{2, 3, "Title", 0x1F}, {3, 5, "gap", {}}};
    const ScreenId id = stack().declare(d);
    stack().open(id);

    struct Expect {
        int row, col;
        uint8_t ch, attr;
    };
    const Expect cells[] = {
        {3, 5, 0xC9, 0x1E}, {3, 24, 0xBB, 0x1E}, {8, 5, 0xC8, 0x1E}, {8, 24, 0xBC, 0x1E},
        {3, 6, 0xCD, 0x1E}, {4, 5, 0xBA, 0x1E},  {5, 6, 0xC4, 0x1A},   // the plain line
        {4, 7, 'T', 0x1F},  {5, 9, 'g', 0x1E},                         // a text written into the line
        {6, 10, ' ', 0x1E},                                             // the screen's colours inside
        {2, 5, before[size_t(1 * 80 + 4)].ch, before[size_t(1 * 80 + 4)].attr},   // outside: untouched
    };
    for (const Expect& e : cells) {
        SCOPED_TRACE(testing::Message() << e.row << "," << e.col);
        // A cell takes two bytes, the character first: row 3, column 5 lies at ((2 * 80) + 4) * 2
        // = 328 from kText.
        EXPECT_EQ(mem().read8(kText + uint32_t(((e.row - 1) * 80 + e.col - 1) * 2)), e.ch);
        EXPECT_EQ(attrAt(e.row, e.col), e.attr);
    }
    EXPECT_TRUE(stack().close(id));
    EXPECT_EQ(snapshot(), before);
    // The screen is already closed, so a second close reports false.
    EXPECT_FALSE(stack().close(id));
}

TEST_F(Stacks, ScreensCloseInAnyOrderAndLeaveTheScreenAsItWas) {
    pattern();
    const std::vector<Cell> before = snapshot();
    // Each pair overlaps, and all three share rows 12-14, columns 30-49, so a cell there has two
    // screens and the pattern beneath the top one.
    const ScreenId a = stack().declare(boxAt(5, 10, 10, 40, 0x1F));
    const ScreenId b = stack().declare(boxAt(8, 30, 10, 40, 0x2F));
    const ScreenId c = stack().declare(boxAt(12, 20, 5, 30, 0x4F));
    // The first order is the plain reverse of opening; each of the others begins with a screen
    // that is still partly covered.
    const std::vector<std::vector<ScreenId>> orders = {{c, b, a}, {a, b, c}, {b, a, c}, {a, c, b}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        stack().open(a);
        stack().open(b);
        stack().open(c);
        const std::vector<Cell> all = snapshot();
        stack().close(order[0]);
        // Nothing changes outside the closed screen, nor where a screen
        // opened after it still covers it.
        const Rect gone = *stack().screenRect(order[0]);
        std::vector<Rect> above;
        // Ids stand for the opening order here, because a, b and c are declared and opened in the
        // same sequence. When c closes first the list stays empty. The rectangles can be asked for
        // whether or not the screen is open.
        for (ScreenId later = order[0] + 1; later <= c; ++later) above.push_back(*stack().screenRect(later));
        const std::vector<Cell> now = snapshot();
        for (int r = 1; r <= 25; ++r)
            for (int k = 1; k <= 80; ++k) {
                const size_t i = size_t((r - 1) * 80 + k - 1);
                const bool shown = std::any_of(above.begin(), above.end(), [&](const Rect& x) { return x.contains(r, k); });
                // Uncovered cells of the closed screen are left out, since what they reveal
                // depends on the screens below. The comparison with the first snapshot settles
                // them once all three are closed.
                if (!gone.contains(r, k) || shown) {
                    EXPECT_EQ(now[i], all[i]) << r << "," << k;
                }
            }
        stack().close(order[1]);
        stack().close(order[2]);
        EXPECT_EQ(snapshot(), before);
    }
    // Opening a screen that is open closes it first.
    stack().open(a);
    stack().open(a);
    // Had the second open saved a's own image as what lay below, the single close that follows
    // would put that image back instead of the pattern.
    EXPECT_EQ(stack().openCount(), 1u);
    stack().close(a);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Stacks, ProcedureScreensCloseWhenTheirProcedureReturns) {
    pattern();
    const std::vector<Cell> before = snapshot();
    const ScreenId outer = stack().declare(boxAt(2, 2, 5, 10, 0x1F));
    const ScreenId inner = stack().declare(boxAt(4, 4, 5, 10, 0x2F));
    const ScreenId forCaller = stack().declare(boxAt(6, 6, 5, 10, 0x3F));
    const ScreenId global = stack().declare(boxAt(20, 60, 3, 10, 0x4F));
    std::vector<std::string> seen;
    auto openNow = [&] {
        std::string s;
        // One letter for each screen, in the order outer, inner, forCaller, global: "o-oo" means
        // that just inner is closed.
        for (ScreenId id : {outer, inner, forCaller, global}) s += stack().isOpen(id) ? "o" : "-";
        return s;
    };
    innerBody = [&] {
        stack().open(inner);
        stack().open(forCaller, OpenOptions{binder.depth() - 1, {}, {}});   // its caller's window
        // Owner depth 0 belongs to no procedure, so neither return closes this screen.
        stack().open(global, OpenOptions{0, {}, {}});
        seen.push_back(openNow());
    };
    outerBody = [&] {
        stack().open(outer);
        // INNER has returned by the next line, so its own screen is gone there, while the one it
        // opened for its caller is still up.
        binder.call("INNER", {});
        seen.push_back(openNow());
    };
    binder.call("OUTER", {});
    seen.push_back(openNow());
    // Inside INNER all four are open; back in OUTER inner has closed; after OUTER returns, outer
    // and forCaller have closed too and global is left.
    EXPECT_EQ(seen, (std::vector<std::string>{"oooo", "o-oo", "---o"}));
    // No procedure will close the global screen, so it has to go by hand before the snapshots can
    // match.
    stack().close(global);
    EXPECT_EQ(snapshot(), before) << "closed last opened first, each restoring its part";

    // An activation abandoned by an exception closes its screens too.
    innerBody = [&] {
        // No close follows in this body: the screen can go only as the call unwinds, before the
        // exception reaches the test.
        stack().open(inner);
        throw std::runtime_error("abandoned");
    };
    EXPECT_THROW(binder.call("INNER", {}), std::runtime_error);
    EXPECT_FALSE(stack().isOpen(inner));
    EXPECT_EQ(snapshot(), before);
}

// Each test gets a fresh screen of five fields over its own variables, numbered from 1 in the
// order declared: name, amount, label, count, lines. The variables lie at separate offsets, so a
// store into one can't pass for a store into another: label fills bytes 32-39 and count starts at
// 40.
struct Contents : ScreensFixture {
    bind::VarRef name = str(0, 10);
    bind::VarRef amount = var(16, bind::Kind::Real);
    bind::VarRef label = str(32, 8);
    bind::VarRef count = var(40, bind::Kind::Short);
    bind::ArrayRef lines{str(100, 12), 5, 12};
    ScreenId id = 0;

    Contents() {
        ScreenDecl d = boxAt(1, 1, 12, 40, 0x07);
        d.fields = {FieldDecl::entry(2, 3, "@S10", name), FieldDecl::entry(3, 3, "@N-9.2", amount),
                    FieldDecl::display(4, 3, "@S8", label), FieldDecl::entry(5, 3, "@N-6", count),
                    FieldDecl::memo(7, 3, 3, 8, lines).colour(0x70)};
        id = stack().declare(d);
        // The area shows 3 lines of 8 columns, so five lines, some longer than 8, test both
        // scrolling and cutting. The longest has 10 characters and fits the 12-byte elements.
        const char* text[] = {"line one", "line two", "line three", "line four", "line five"};
        for (long i = 1; i <= 5; ++i) set(lines.at(i), text[i - 1]);
        set(name, "Smith");
        set(amount, 3.5);
        set(label, "label");
        set(count, -12);
        // The screen is opened but not displayed, so a test starts with values in the variables
        // and blank fields.
        stack().open(id);
    }
    // Puts characters straight on the screen, past the fields, to stand for what a user left there
    // for update() to read.
    void write(int row, int col, const char* text) { rt.screen().write(row, col, text, 0x07); }
};

TEST_F(Contents, DisplayUpdateAndEraseMoveValuesBetweenVariablesAndScreen) {
    EXPECT_EQ(textAt(2, 3, 10), "          ") << "fields open blank";
    EXPECT_TRUE(stack().display());
    EXPECT_EQ(textAt(2, 3, 10), "Smith     ");
    EXPECT_EQ(textAt(3, 3, 9), "     3.50");
    EXPECT_EQ(textAt(4, 3, 8), "label   ");
    EXPECT_EQ(textAt(5, 3, 6), "   -12");

    // UPDATE reads what the fields show; a display field stores nothing.
    write(2, 3, "Brown     ");
    // Blanks on either side of the number are allowed: this reads as 77.25 although it isn't
    // right-aligned as display() would write it.
    write(3, 3, "  77.25  ");
    write(4, 3, "changed ");
    write(5, 3, "  4000");
    EXPECT_TRUE(stack().update());
    EXPECT_EQ(get(name), bind::Value("Brown     "));
    EXPECT_EQ(get(amount), bind::Value(77.25));
    EXPECT_EQ(get(label), bind::Value("label   "));
    EXPECT_EQ(get(count), bind::Value(int64_t(4000)));

    // Texts that stand for no value the variable can hold leave it alone.
    write(5, 3, " 99999");
    // 99999 fits the six columns but not a Short, whose largest value is 32767, so 4000 stays
    // instead of a wrapped number.
    EXPECT_FALSE(stack().update(4));
    EXPECT_EQ(get(count), bind::Value(int64_t(4000)));
    set(amount, 1e9);
    stack().display(2);
    // 1000000000.00 needs 13 columns and the picture has 9. Reading the hashes back must fail, or
    // an update right after a display would destroy the value.
    EXPECT_EQ(textAt(3, 3, 9), "#########");
    EXPECT_FALSE(stack().update(2));
    EXPECT_EQ(get(amount), bind::Value(1e9));

    // Ranges: the part that names fields is done, the rest reported.
    EXPECT_FALSE(stack().erase(0, 2));
    EXPECT_EQ(get(name), bind::Value("          "));
    EXPECT_EQ(get(amount), bind::Value(0.0));
    EXPECT_EQ(textAt(3, 3, 9), "         ");
    EXPECT_FALSE(stack().display(6));
    // A range that runs backwards names no field and reports false, as does field 6 of five.
    EXPECT_FALSE(stack().update(3, 2));
}

TEST_F(Contents, AMemoAreaShowsItsLinesFromTheTopLine) {
    stack().display(5);
    EXPECT_EQ(textAt(7, 3, 8), "line one");
    // Nine cells are read from an area of eight: the blank at the end shows that "line three"
    // didn't run on past the edge.
    EXPECT_EQ(textAt(9, 3, 9), "line thr ") << "cut to the area's width";
    EXPECT_EQ(attrAt(7, 3), 0x70);
    EXPECT_TRUE(stack().setMemoTop(5, 4));
    EXPECT_FALSE(stack().setMemoTop(1, 4)) << "not a memo area";
    stack().display(5);
    EXPECT_EQ(textAt(7, 3, 8), "line fou");
    EXPECT_EQ(textAt(8, 3, 8), "line fiv");
    EXPECT_EQ(textAt(9, 3, 8), "        ") << "past the last line";
    EXPECT_EQ(stack().memoLines(5)->count, 5u);

    // In the loop it is a stop at its first cell.
    loop().select(5);
    int row = 0, col = 0;
    cursor(row, col);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 3);
    tap(Key::Enter);
    EXPECT_EQ(loop().accept().field, 5);

    stack().erase(5);
    for (long i = 1; i <= 5; ++i) EXPECT_EQ(get(lines.at(i)), bind::Value(std::string(12, ' '))) << i;
    EXPECT_EQ(textAt(8, 3, 8), "        ");
}

TEST_F(Contents, QueriesGiveScreenPositions) {
    EXPECT_EQ(stack().fieldCount(), 5);
    struct Case {
        int field;
        Rect rect;
    };
    // The window starts at 1,1, so these equal the declared positions. Widths come from the
    // pictures: "@N-9.2" gives 9, with sign and point counted in.
    const Case cases[] = {{1, {2, 3, 1, 10}}, {2, {3, 3, 1, 9}}, {4, {5, 3, 1, 6}}, {5, {7, 3, 3, 8}}};
    for (const Case& c : cases) EXPECT_EQ(*stack().fieldRect(c.field), c.rect) << c.field;
    EXPECT_FALSE(stack().fieldRect(6));

    // A centred screen, a pause field and a menu, and a screen not open.
    ScreenDecl d;
    d.height = 10;
    d.width = 40;
    d.fields = {FieldDecl::pause(10, 40), FieldDecl::menu({{2, 3, "One"}, {4, 10, "Seventeen"}})};
    const ScreenId centred = stack().declare(d);
    // Without a position the window is centred: (25 - 10) / 2 + 1 = row 8 and (80 - 40) / 2 + 1 =
    // column 21.
    EXPECT_EQ(*stack().screenRect(centred), (Rect{8, 21, 10, 40})) << "where it would open";
    stack().open(centred);
    EXPECT_EQ(*stack().screenRect(), (Rect{8, 21, 10, 40}));
    // Field numbers now refer to the newly opened screen. The pause sits at 8 + 9 = 17, 21 + 39 =
    // 60 and has no width.
    EXPECT_EQ(*stack().fieldRect(1), (Rect{17, 60, 1, 0}));
    // A menu's rectangle encloses all its items: "One" starts at 9,23 and "Seventeen" ends at
    // 11,38, which makes 3 rows and 16 columns.
    EXPECT_EQ(*stack().fieldRect(2), (Rect{9, 23, 3, 16}));
    EXPECT_EQ(stack().fieldKind(2), FieldKind::Menu);
    EXPECT_EQ(*stack().screenRect(id), (Rect{1, 1, 12, 40}));
    EXPECT_FALSE(stack().screenRect(99));

    // The menu's text is there although display() wasn't called after opening.
    const Cell c = stack().cellAt(9, 23);
    EXPECT_EQ(c.ch, 'O');
    EXPECT_EQ(c.attr, 0x70);
}

TEST_F(Contents, FaultyDeclarationsAreRefused) {
    // Each copy starts as a plain 5 by 5 window and gets a single fault, so a throw can be laid to
    // that fault.
    std::vector<ScreenDecl> bad(14, boxAt(1, 1, 5, 5, 0x07));
    bad[0].fields = {FieldDecl::entry(1, 1, "@X9", name)};
    bad[1].fields = {FieldDecl::entry(1, 1, "", amount)};   // a number needs its picture
    bad[2].fields = {FieldDecl::menu({})};
    bad[3].fields = {FieldDecl::memo(1, 1, 0, 5, lines)};
    bad[4].height = 26;
    bad[5].fields = {FieldDecl{FieldKind::Display, 1, 1, "@S4", std::nullopt, {}, {}, 1, 0, {}, {}}};
    // Nothing may reach beyond the window (closing restores only its cells).
    bad[6].fields = {FieldDecl::entry(1, 2, "@S5", name)};
    bad[7].fields = {FieldDecl::pause(6, 1)};
    // Only the second item is at fault: "Two" starts at column 4 and would end at 6, one past the
    // window.
    bad[8].fields = {FieldDecl::menu({{1, 1, "One"}, {5, 4, "Two"}})};
    // Five rows from row 2 end at row 6 of a window with five.
    bad[9].fields = {FieldDecl::memo(2, 1, 5, 5, lines)};
    bad[10].texts = {{0, 1, "x", {}}};
    bad[11].boxes = {{1, 1, 5, 6, FrameStyle::Single, {}}};
    bad[12].boxes = {{1, 1, 0, 5, FrameStyle::Single, {}}};
    bad[13].row = 22;   // rows 22-26: past the screen's last row
    // The number shown on failure is the index into bad.
    for (const ScreenDecl& d : bad) EXPECT_THROW(stack().declare(d), std::invalid_argument) << &d - bad.data();
    EXPECT_THROW(stack().open(99), std::invalid_argument);

    ScreenDecl fromVariable = boxAt(1, 1, 5, 20, 0x07);
    fromVariable.fields = {FieldDecl::entry(1, 1, "", name)};
    stack().open(stack().declare(fromVariable));
    // The empty picture that is refused for a Real works here, because the variable's 10 bytes set
    // the width.
    EXPECT_EQ(stack().fieldRect(1)->width, 10) << "a string variable gives its own picture";
}

}  // namespace
}  // namespace rt::screens_test
