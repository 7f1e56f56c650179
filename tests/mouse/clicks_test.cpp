// Clicks on a small fixture screen through the real timer hook and
// CHECKBUTTON: buttons with and without a table word, a field, right,
// both and drag keys (outside a pop-up only from a press on text), the
// text area's double click, a click on nothing,
// the scroll bar's arrows, track and thumb with repeat, and a click
// outside an open pop-up reaching the screen below.
#include "ml2_fixture.h"

namespace mouse::testing {
namespace {

// Screen cells (0-based) of the fixture screen, window at (1, 1).
constexpr int kButtonRow = 3, kOkCol = 5, kPrintCol = 17, kFieldRow = 5, kBarCol = 70;
const std::vector<ZoneBytes> kScreen = {
    {4, 7, 0x60, 0, 2, 6},       // " OK "
    {4, 19, 0x60, 0, 2, 8},      // " Print"
    {6, 3, 2, 0, 1, 20},         // field 2
    {8, 1, 1, 0x5B, 10, 60},     // text area, rows 7-16
    {19, 62, 3, 0, 3, 6},        // field 3, a memo of rows 18-20
};

struct Clicks : Ml2Fixture {
    Clicks() {
        start();
        write(kButtonRow, kOkCol, " OK   ", 0x70);
        write(kButtonRow, kPrintCol, " Print  ", 0x70);
        setList(kScreen);
        const uint8_t bar[6] = {7, kBarCol, 16, 0, 10, 0x70};   // rows 7-16, thumb on 10
        mem().write(g->SCROLLREC.address(), bar, 6);
        call("SCROLLBAR", {var(g->SCROLLREC.ref())});
    }
    // The pointer to a cell with buttons held, one tick, and the idle
    // procedure's CHECKBUTTON.
    void step(int row, int col, uint8_t buttons) {
        mouseAt(row, col, buttons);
        call("CHECKBUTTON");
    }
    void click(int row, int col) {
        step(row, col, 1);
        step(row, col, 0);
    }
};

TEST_F(Clicks, EachClickBecomesItsKey) {
    struct Case {
        const char* what;
        int row, col;
        uint8_t buttons;
        uint16_t key;
        int hotKind;
        const char* hotName;
    };
    const Case cases[] = {
        {"a button with a table word", kButtonRow, kOkCol + 2, 1, 0x1C0A, 0, "OK"},
        {"a button without one", kButtonRow, kPrintCol + 3, 1, 0x000C, 0, "Print"},
        {"a field", kFieldRow, 10, 1, 0x0003, 2, ""},
        {"right on a field", kFieldRow, 10, 2, 0x0004, 0, ""},
        {"both buttons: F1, named by the keyboard hook", kFieldRow, 10, 3, 0x3B00, 0, "F1_KEY"},
        {"nothing", 20, 75, 1, 0x000C, 0, "XXXX"},
        {"the bar's top arrow", 7, kBarCol, 1, 0x7400, 0, "XXXX"},
        {"the bar's bottom arrow", 16, kBarCol, 1, 0x7300, 0, "XXXX"},
        {"the track above the thumb", 8, kBarCol, 1, 0x4900, 0, "XXXX"},
        {"the track below it", 13, kBarCol, 1, 0x5100, 0, "XXXX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group().HOTNAME = "XXXX";
        step(c.row, c.col, c.buttons);
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{c.key});
        EXPECT_EQ(group().HOTKIND, c.hotKind);
        EXPECT_EQ(group().HOTNAME.clipped(), c.hotName);
        step(c.row, c.col, 0);   // the release gives no key outside a pop-up
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{});
        call("MOUSEHIDE");       // the button highlight goes
    }
}

// Reports the frontend hands over together (a terminal's press and
// release, a tap) reach the timer hook each in its own tick, so the idle
// procedure's CHECKBUTTON turns them into the keys of slower clicks.
TEST_F(Clicks, ReportsHandedOverTogetherGiveTheKeysOfSlowerClicks) {
    struct Report {
        int row, col;
        uint8_t buttons;
    };
    struct Case {
        const char* what;
        std::vector<Report> reports;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"a click on a button", {{kButtonRow, kOkCol + 2, 1}, {kButtonRow, kOkCol + 2, 0}}, {0x1C0A}},
        {"a double click in the text area", {{9, 5, 1}, {9, 5, 0}, {9, 5, 1}, {9, 5, 0}}, {0x0003, 0x1C0D}},
        {"a right click on a field", {{kFieldRow, 10, 2}, {kFieldRow, 10, 0}}, {0x0004}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        call("CLEARDOUBLE");
        for (const Report& r : c.reports)
            fe.queue(vpc::MouseEvent{vpc::MouseEvent::Space::Cell, int16_t(r.col * 8), int16_t(r.row * 16), r.buttons});
        std::vector<uint16_t> keys;
        const uint64_t end = pc.machine().ticksElapsed() + 10;
        for (int guard = 0; pc.machine().ticksElapsed() < end && guard < 1000; ++guard) {
            pc.machine().waitForInput(vpc::WaitKind::TimeSlice);
            call("CHECKBUTTON");
            for (uint16_t k : keysNow()) keys.push_back(k);
        }
        EXPECT_EQ(keys, c.keys);
        call("MOUSEHIDE");
    }
}

TEST_F(Clicks, AFieldClickDescribesTheZone) {
    step(kFieldRow, 10, 1);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x0003});
    EXPECT_EQ(group().HOTKIND, 2);
    EXPECT_EQ(group().MOUSEROW, kFieldRow + 1);
    EXPECT_EQ(group().MOUSECOL, 11);
    EXPECT_EQ(group().HOTROW, kFieldRow + 1 + 1);   // plus HOTROWOFS
    EXPECT_EQ(group().HOTCOL, 3 - 1);               // the zone's column plus HOTCOLOFS
}

TEST_F(Clicks, ADoubleClickCountsOnlyInTheTextAreaOnTheSamePixel) {
    struct Case {
        const char* what;
        int row, col, secondCol;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"text area, same pixel", 9, 5, 5, {0x0003, 0x1C0D}},
        {"text area, another cell", 9, 5, 6, {0x0003, 0x0003}},
        {"a button", kButtonRow, kOkCol + 2, kOkCol + 2, {0x1C0A, 0x1C0A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        call("CLEARDOUBLE");
        click(c.row, c.col);
        ticks(5);
        click(c.row, c.secondCol);
        EXPECT_EQ(keysNow(), c.keys);
        call("MOUSEHIDE");
    }
    // Too late: the countdown ran out.
    click(9, 5);
    ticks(16);
    click(9, 5);
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x0003, 0x0003}));
}

TEST_F(Clicks, InAPopUpADragGivesOneKeyPerCellEnteredAndTheReleaseAFieldClick) {
    group().POPUPMODE = 1;
    step(9, 5, 1);
    step(9, 5, 1);   // still inside the cell: nothing
    step(9, 6, 1);
    step(10, 6, 1);
    step(10, 6, 0);
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x0003, 0x0007, 0x0007, 0x0003}));
    // Outside a pop-up a drag gives no key, unless it began with a press
    // in a text area: then each cell entered is the drag key with the
    // pointer's cell (the release gives nothing).
    group().POPUPMODE = 0;
    call("CLEARDOUBLE");
    step(kFieldRow, 5, 1);
    step(kFieldRow, 6, 1);
    step(kFieldRow, 6, 0);
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x0003}));
    call("CLEARDOUBLE");
    step(9, 5, 1);
    step(9, 6, 1);
    EXPECT_EQ(group().MOUSEROW, 10);
    EXPECT_EQ(group().MOUSECOL, 7);
    step(12, 30, 1);
    step(12, 30, 0);
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x0003, 0x0007, 0x0007}));
    EXPECT_EQ(group().MOUSEROW, 13);
    EXPECT_EQ(group().MOUSECOL, 31);
}

TEST_F(Clicks, OutsideAPopUpOnlyADragFromAPressOnTextGivesTheDragKey) {
    struct Case {
        const char* what;
        int row, col;                 // the press; the drag enters the next cell right, then a row down
        std::vector<uint16_t> keys;   // the press's key first
    };
    const Case cases[] = {
        {"the text area", 9, 5, {0x0003, 0x0007, 0x0007}},
        {"a memo field", 18, 62, {0x0003, 0x0007, 0x0007}},
        {"a one-row field", kFieldRow, 5, {0x0003}},
        {"a button", kButtonRow, kOkCol + 2, {0x1C0A}},
        {"nothing", 20, 75, {0x000C}},
        {"the bar's thumb: moved, the release reports it", 10, kBarCol, {0x0003}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        call("CLEARDOUBLE");
        step(c.row, c.col, 1);
        step(c.row, c.col + 1, 1);
        step(c.row + 1, c.col + 1, 1);
        step(c.row + 1, c.col + 1, 0);
        EXPECT_EQ(keysNow(), c.keys);
        call("MOUSEHIDE");
    }
    // The drag key carries the pointer's cell, 1-based.
    step(18, 62, 1);
    step(20, 70, 1);
    EXPECT_EQ(group().MOUSEROW, 21);
    EXPECT_EQ(group().MOUSECOL, 71);
    step(20, 70, 0);
    // A press on nothing ends what the press on text began.
    step(20, 75, 1);
    step(20, 76, 1);
    step(20, 76, 0);
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x0003, 0x0007, 0x000C}));
}

// The repeat types the key once a tick, never at the idle turn right
// after it (the program waits there, and so sees a release), and the
// track repeats only towards the press: once the thumb reaches or passes
// the pressed row it ends.
TEST_F(Clicks, HoldingTheButtonOnTheTrackRepeatsOnceATickUntilItIsReleased) {
    step(13, kBarCol, 1);
    call("CHECKBUTTON");
    call("CHECKBUTTON");
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x5100}));
    ticks(1);
    call("CHECKBUTTON");
    call("CHECKBUTTON");
    ticks(1);
    call("CHECKBUTTON");
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x5100, 0x5100}));
    step(13, kBarCol, 0);
    ticks(1);
    call("CHECKBUTTON");
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{});

    for (const int thumb : {13, 15}) {
        mem().write8(g->SCROLLREC.address() + 4, 10);
        step(13, kBarCol, 1);
        mem().write8(g->SCROLLREC.address() + 4, uint8_t(thumb));
        for (int i = 0; i < 3; ++i) {
            ticks(1);
            call("CHECKBUTTON");
        }
        EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x5100})) << "thumb moved to row " << thumb;
        step(13, kBarCol, 0);
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{});
    }
}

TEST_F(Clicks, DraggingTheThumbMovesItAndTheReleaseReportsIt) {
    step(10, kBarCol, 1);
    step(11, kBarCol, 1);
    step(13, kBarCol, 1);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{});
    step(13, kBarCol, 0);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x0003});
    EXPECT_EQ(group().HOTKIND, 90);
    EXPECT_EQ(mem().read8(g->SCROLLREC.address() + 4), 13);
    EXPECT_EQ(chAt(13, kBarCol), 0x07);
    EXPECT_EQ(chAt(10, kBarCol), 0xB1);
    EXPECT_EQ(chAt(11, kBarCol), 0xB1);
}

TEST_F(Clicks, AClickOutsideAnOpenPopUpClosesItAndReachesTheScreenBelow) {
    call("CHECKBUTTON");   // saves the screen's list as the last one
    group().POPUPMODE = 1;
    g->BELOW = hotList({{2, 2, 1, 1, 1, 10}});
    call("SETCLMGROUP", {var(listRef(g->BELOW, 1)), value(int64_t(10)), value(int64_t(40))});
    step(kButtonRow, kOkCol + 2, 1);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x011B});
    EXPECT_EQ(group().REDRAWREQUEST, 1);
    EXPECT_EQ(group().REPLAYED, 1);
    group().POPUPMODE = 0;   // the pop-up closed on Esc
    call("MOUSEHIDE");
    call("CHECKBUTTON");
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x1C0A});
}

TEST_F(Clicks, WhileTheArrowRunsRowsAreCountedInItsOwnRowHeight) {
    group().TALLROWS = 1;
    struct Case {
        uint16_t reported;   // 0: the arrow says nothing
        int rowUnits;
    };
    for (const Case c : {Case{14, 14}, Case{16, 16}, Case{0, 16}}) {
        SCOPED_TRACE("reported " + std::to_string(c.reported));
        arrowRowHeight = c.reported;
        // The driver in the arrow's pixel units: the field's row from the top.
        pc.int86(0x33, [] { vpc::Regs r; r.ax = 0x0008; r.dx = 25 * 16; return r; }());
        pc.int86(0x33, [&] { vpc::Regs r; r.ax = 0x0004; r.cx = 80; r.dx = uint16_t(kFieldRow * c.rowUnits + 3); return r; }());
        pc.int86(0x33, [&] { vpc::Regs r; r.ax = 0x0001; return r; }());
        ticks(1);
        ml2().DRIVER.LASTBUTTONS = 1;   // as if pressed: the release is all the test needs
        call("CLEARDOUBLE");
        group().POPUPMODE = 1;
        ticks(1);
        call("CHECKBUTTON");
        EXPECT_EQ(group().MOUSEROW, kFieldRow + 1);
        group().POPUPMODE = 0;
        keysNow();
    }
}

}  // namespace
}  // namespace mouse::testing
