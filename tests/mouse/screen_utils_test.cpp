// The screen utilities on the colour record: SHADOW's frame, shadows and
// dimming, painting a hot list, BULLET and REBULLET, SCROLLBAR, QVCOLOR,
// CLS_ and EXISTFILE, with everything kept inside the 25 x 80 screen.
#include <fstream>

#include "ml2_fixture.h"

namespace mouse::testing {
namespace {

struct Screen : Ml2Fixture {
    Screen() {
        start();
        for (int r = 0; r < 25; ++r) write(r, 0, std::string(80, 'x'), 0x1F);
    }
    void shadow(int row, int col, int height, int width, int flags, const std::string& list = "") {
        call("SHADOW", {value(int64_t(row)), value(int64_t(col)), value(int64_t(height)), value(int64_t(width)),
                        value(int64_t(flags)), value(list)});
    }
};

TEST_F(Screen, ShadowDrawsTheFrameOnAMarkerAndBothShadows) {
    write(4, 9, "*", 0x1E);
    write(9, 12, "\xDB", 0x1E);
    shadow(5, 10, 6, 20, 3);
    struct Cell {
        int row, col;
        uint8_t ch, attr;
    };
    for (const Cell c : {Cell{4, 9, 0xDB, 0x1E}, Cell{4, 10, 0xDF, 0x1E}, Cell{4, 27, 0xDB, 0x1E},
                         Cell{6, 27, 0xDB, 0x1E}, Cell{8, 27, 0xDB, 0x1E}, Cell{8, 15, 0xDC, 0x1E},
                         Cell{8, 9, 0xDB, 0x1E}, Cell{6, 9, 0xDB, 0x1E},
                         Cell{4, 28, ' ', 0x1F}, Cell{5, 28, 0xDB, 0x10}, Cell{8, 28, 0xDB, 0x10},
                         Cell{9, 9, ' ', 0x1F}, Cell{9, 10, 0xDF, 0x10}, Cell{9, 28, 0xDF, 0x10},
                         Cell{9, 12, 0xDC, 0x0E}, Cell{6, 15, 'x', 0x1F}}) {
        SCOPED_TRACE("cell " + std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(chAt(c.row, c.col), c.ch);
        EXPECT_EQ(attrAt(c.row, c.col), c.attr);
    }
}

TEST_F(Screen, ABlankCornerGetsAFrameOnlyWithItsFlag) {
    write(4, 9, " ", 0x3F);
    shadow(5, 10, 4, 10, 2);
    EXPECT_EQ(chAt(4, 9), ' ');        // no frame
    EXPECT_EQ(chAt(7, 12), 0xDF);      // the shadow all the same
    shadow(5, 10, 4, 10, 0x22);
    EXPECT_EQ(chAt(4, 9), 0xDB);
    EXPECT_EQ(attrAt(4, 9), 0x3C);     // its background, the record's frame colour
}

TEST_F(Screen, AWindowReachingOffTheScreenStaysOnIt) {
    write(23, 70, "*", 0x1E);
    shadow(24, 71, 10, 30, 3);         // bottom and right beyond the screen
    shadow(-3, -5, 4, -7, 3);          // negative places and widths
    EXPECT_EQ(chAt(23, 70), 0xDB);
    EXPECT_EQ(chAt(23, 79), 0xDF);   // the top edge, cut at the last column
    EXPECT_EQ(chAt(24, 79), 'x');
}

TEST_F(Screen, HotListsArePaintedWithHotLettersFunctionKeysAndButtonShadows) {
    write(3, 4, " Save  F10 ", 0x1F);
    setList({{4, 5, 0x60, 0, 2, 11}});
    const uint8_t button = 0x70, hot = 0x74;
    EXPECT_EQ(attrAt(3, 4), button);
    EXPECT_EQ(attrAt(3, 5), hot);      // "S"
    EXPECT_EQ(attrAt(3, 6), button);
    EXPECT_EQ(attrAt(3, 10), button);
    EXPECT_EQ(attrAt(3, 11), hot);     // "F10"
    EXPECT_EQ(attrAt(3, 13), hot);
    EXPECT_EQ(chAt(3, 15), 0xDC);      // right shadow: background kept, its shadow colour
    EXPECT_EQ(attrAt(3, 15), 0x10);
    EXPECT_EQ(chAt(4, 4), 'x');        // the bottom shadow starts one column in
    EXPECT_EQ(chAt(4, 5), 0xDF);
    EXPECT_EQ(chAt(4, 15), 0xDF);
    // A list whose first byte is 0 is one boxed 1 x 1 zone: nothing to paint.
    setList({{0, 0, 0, 0, 0, 0}});
    EXPECT_EQ(chAt(0, 0), 'x');
}

TEST_F(Screen, IndicatorsShowCheckBoxesAndRadioGroups) {
    write(1, 19, "Beta ");
    write(2, 4, "    Alpha   ");
    write(3, 4, "    Beta    ");
    write(5, 4, "    Sound   ");
    group().TOGGLEISCHECK[5] = 1;
    group().TOGGLESTATE[5] = "X";
    setList({{2, 20, 3, 0x60, 1, 5}, {3, 5, 3, 1, 1, 12}, {4, 5, 3, 2, 1, 12},
             {6, 20, 5, 0x60, 1, 1}, {6, 5, 5, 1, 1, 12}});
    call("BULLET", {value(int64_t(1)), value(int64_t(1))});
    EXPECT_EQ(textAt(2, 4, 3), "( )");
    EXPECT_EQ(textAt(3, 4, 3), "(\x07)");
    EXPECT_EQ(textAt(5, 4, 3), "[X]");
    EXPECT_EQ(group().INDICATORSDRAWN, 1);
    group().TOGGLESTATE[5] = " ";
    call("REBULLET");
    EXPECT_EQ(textAt(5, 4, 3), "[ ]");
}

TEST_F(Screen, TheScrollBarDrawsItsThumbOnlyBetweenTheArrows) {
    struct Case {
        int top, bottom, thumb, thumbRow;   // thumbRow -1: drawn nowhere
    };
    for (const Case c : {Case{1, 23, 1, -1}, Case{1, 23, 5, 5}}) {
        SCOPED_TRACE("thumb " + std::to_string(c.thumb));
        const uint8_t rec[6] = {uint8_t(c.top), 79, uint8_t(c.bottom), 0, uint8_t(c.thumb), 0x30};
        mem().write(g->SCROLLREC.address(), rec, 6);
        call("SCROLLBAR", {var(g->SCROLLREC.ref())});
        EXPECT_EQ(chAt(1, 79), 0x18);
        EXPECT_EQ(chAt(23, 79), 0x19);
        for (int r = 2; r < 23; ++r) EXPECT_EQ(chAt(r, 79), r == c.thumbRow ? 0x07 : 0xB1) << "row " << r;
        EXPECT_EQ(attrAt(12, 79), 0x30);
    }
}

TEST_F(Screen, QvcolorMarksTheMaskedRows) {
    // Rows 3-5, columns 2-11 (from 1); the second row is marked.
    const uint8_t rec[11] = {3, 2, 0, 3, 10, 0x07, 0x03, 0x04, 0, 0, 0};
    mem().write(g->ROWREC.address(), rec, 11);
    call("QVCOLOR", {var(g->ROWREC.ref())});
    EXPECT_EQ(group().ROWCOLOURON, 2);
    EXPECT_EQ(attrAt(2, 1), 0x17);
    EXPECT_EQ(attrAt(3, 1), 0x1C);    // the marked colour, background kept
    EXPECT_EQ(attrAt(3, 10), 0x1C);
    EXPECT_EQ(attrAt(3, 11), 0x1F);   // outside the columns
    EXPECT_EQ(attrAt(4, 5), 0x17);
}

TEST_F(Screen, NavigationKeysRefreshTheMarkedRowBelowTheSelectionAndNameTheMove) {
    const uint8_t rec[11] = {3, 2, 0, 3, 10, 0x07, 0x03, 0x04, 0, 0, 0};
    mem().write(g->ROWREC.address(), rec, 11);
    call("QVCOLOR", {var(g->ROWREC.ref())});
    write(2, 1, std::string(10, 'x'), 0x37);   // the selection bar on the first row
    write(3, 1, std::string(10, 'x'), 0x17);   // it left the marked row unmarked
    group().AUTOKEYSTATE = 1;
    type(0x5000);   // Down
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x5000});
    check();
    check();   // the third check after the key: the refresh
    EXPECT_EQ(attrAt(3, 1), 0x1C);
    EXPECT_EQ(attrAt(3, 10), 0x1C);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x000C});   // "the selection moved"
    EXPECT_EQ(group().HOTNAME.clipped(), "");
    EXPECT_EQ(group().AUTOKEYSTATE, 1);
}

TEST_F(Screen, ClsClearsInTheTopLeftAttributeAndExistfileTellsWhatOpens) {
    write(0, 0, "x", 0x4E);
    call("CLS_");
    EXPECT_EQ(chAt(24, 79), ' ');
    EXPECT_EQ(attrAt(24, 79), 0x4E);
    std::ofstream(dir + "/THERE.TXT") << "x";
    struct Case {
        std::string name;
        int64_t found;
    };
    for (const Case& c : {Case{"THERE.TXT", 1}, Case{"MISSING.TXT", 0}, Case{std::string(300, 'A'), 0}}) {
        SCOPED_TRACE(c.name.substr(0, 20));
        EXPECT_EQ(call("EXISTFILE", {value(c.name)}, bind::Want::Integer).asInteger(), c.found);
    }
}

TEST_F(Screen, ZonesAtTheScreensEdgeNeverWriteOutsideIt) {
    // The page after the screen, as a guard.
    const uint32_t after = cellAddr(25, 0);
    std::vector<uint8_t> guard(512, 0xA5);
    mem().write(after, guard.data(), guard.size());
    setList({{25, 80, 0x60, 0, 255, 255}, {26, 79, 0x61, 0, 3, 1}, {24, 70, 0x63, 0, 1, 200}});
    mouseAt(24, 79, 1);
    call("CHECKBUTTON");
    mouseAt(23, 75, 1);
    call("CHECKBUTTON");
    call("GHOSTLAST");
    shadow(25, 80, 200, 200, 0x23);
    call("MOUSEHIDE");
    std::vector<uint8_t> now(guard.size());
    mem().read(after, now.data(), now.size());
    EXPECT_EQ(now, guard);
}

}  // namespace
}  // namespace mouse::testing
