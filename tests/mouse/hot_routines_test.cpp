// The smaller hot-zone routines: CLICK_HOT counting since RESET_HOT,
// GHOSTLAST dimming the last list's buttons and making it current again,
// HOTLISTLOCK, and overlapping zones (the hit test takes the first record,
// painting goes from the last to the first).
#include "ml2_fixture.h"

namespace mouse::testing {
namespace {

TEST_F(Ml2Fixture, ClickHotNumbersTheCallWhoseWordsHoldHotword) {
    start();
    group().HOTWORD = "SAVE";
    call("RESET_HOT");
    struct Step {
        const char* words;
        int hotClass;
    };
    for (const Step s : {Step{"OPEN,CLOSE", 0}, Step{"PRINT,SAVE", 2}, Step{"SAVE", 2}}) {
        SCOPED_TRACE(s.words);
        call("CLICK_HOT", {value(std::string(s.words))});
        EXPECT_EQ(group().HOTCLASS, s.hotClass);
    }
    call("RESET_HOT");
    EXPECT_EQ(group().HOTCLASS, 0);
    call("CLICK_HOT", {value(std::string("SAVE "))});   // the words are compared exactly
    EXPECT_EQ(group().HOTCLASS, 0);
}

TEST_F(Ml2Fixture, GhostlastDimsTheLastListsButtonsAndMakesItCurrent) {
    start();
    write(3, 4, " OK   ", 0x1F);
    setList({{4, 5, 0x60, 0, 2, 6}});
    call("CHECKBUTTON");   // the screen's list becomes the last one
    g->BELOW = hotList({{2, 2, 1, 0, 1, 5}});
    call("SETCLMGROUP", {var(listRef(g->BELOW, 1)), value(int64_t(10)), value(int64_t(10))});
    call("GHOSTLAST");
    EXPECT_EQ(attrAt(3, 5), 0x78);   // the colour record's ghost attribute
    EXPECT_EQ(attrAt(3, 6), 0x78);
    EXPECT_EQ(ml2().HOT.CURRENT.ADDRESS.linear(), g->LIST.address());
}

TEST_F(Ml2Fixture, ALockedHotListStays) {
    start();
    setList({{4, 5, 0x60, 0, 2, 6}});
    group().HOTLISTLOCK = 1;
    g->BELOW = hotList({{2, 2, 1, 0, 1, 5}});
    call("SETCLMGROUP", {var(listRef(g->BELOW, 1)), value(int64_t(1)), value(int64_t(1))});
    EXPECT_EQ(ml2().HOT.CURRENT.ADDRESS.linear(), g->LIST.address());
}

TEST_F(Ml2Fixture, OverlappingZonesHitTheFirstAndPaintTheFirstOnTop) {
    start();
    write(3, 0, "AB        ", 0x1F);
    setList({{4, 1, 0x63, 0, 1, 4}, {4, 2, 0x60, 0, 1, 6}});
    EXPECT_EQ(attrAt(3, 0), 0x74);   // the menu item's hot letter, painted last
    EXPECT_EQ(attrAt(3, 1), 0x70);
    mouseAt(3, 2, 1);
    call("CHECKBUTTON");
    EXPECT_EQ(group().HOTKIND, 0);   // a button: its key was queued and HOTKIND cleared
    EXPECT_EQ(group().MOUSECOL, 3);
    EXPECT_EQ(group().HOTNAME.clipped(), "AB");   // the menu item's text: the first record
}

}  // namespace
}  // namespace mouse::testing
