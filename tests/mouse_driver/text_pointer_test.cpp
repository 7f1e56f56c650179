// The pointer drawn into text memory: the show counter, the masks, moving,
// and what happens to a cell the program wrote while the pointer was on it.
#include <vector>

#include "mouse_fixture.h"

namespace vpc::testing {
namespace {

using TextPointer = MouseFixture;

constexpr uint16_t kCell = 0x1741;              // 'A', white on blue
constexpr uint16_t kInverted = 0x6041;          // (1741h AND 77FFh) XOR 7700h

TEST_F(TextPointer, ShowsOnlyWhenTheCounterReachesZero) {
    struct Case { const char* what; std::vector<uint16_t> calls; bool shown; };
    const Case cases[] = {
        {"nothing after reset", {}, false},
        {"one show", {0x01}, true},
        {"shows do not bank", {0x01, 0x01, 0x02}, false},
        {"each hide needs a show", {0x02, 0x01}, false},
        {"hide then two shows", {0x02, 0x01, 0x01}, true},
        {"reset hides", {0x01, 0x00}, false},
        {"software reset hides", {0x01, 0x21}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int33(0x00);
        setTextWord(40, 12, kCell);             // the centre cell
        for (uint16_t fn : c.calls) int33(fn);
        EXPECT_EQ(textWord(40, 12), c.shown ? kInverted : kCell);
    }
}

TEST_F(TextPointer, MasksShapeTheCellAndMovingPutsTheOldCellBack) {
    struct Case { uint16_t screenMask, cursorMask, shown; };
    const Case cases[] = {
        {0x77FF, 0x7700, kInverted},
        {0x0000, 0x70DB, 0x70DB},               // a fixed block whatever is under it
        {0xFFFF, 0x0000, kCell},                // invisible
        {0xF0FF, 0x0F00, 0x1F41},               // bright foreground
    };
    for (const Case& c : cases) {
        int33(0x00);
        setTextWord(40, 12, kCell);
        setTextWord(3, 4, 0x0720);
        int33(0x0A, 0, c.screenMask, c.cursorMask);
        int33(0x01);
        EXPECT_EQ(textWord(40, 12), c.shown) << c.cursorMask;
        reportCell(3, 4);
        EXPECT_EQ(textWord(40, 12), kCell);
        EXPECT_EQ(textWord(3, 4), uint16_t((0x0720 & c.screenMask) ^ c.cursorMask));
        int33(0x04, 0, 320, 96);
        EXPECT_EQ(textWord(3, 4), 0x0720);
        EXPECT_EQ(textWord(40, 12), c.shown);
    }
}

TEST_F(TextPointer, ACellTheProgramRewroteIsLeftAsWritten) {
    setTextWord(40, 12, kCell);
    int33(0x01);
    setTextWord(40, 12, 0x4E58);                // the program writes over the pointer
    reportCell(41, 12);
    EXPECT_EQ(textWord(40, 12), 0x4E58);
    EXPECT_EQ(textWord(41, 12), 0x7700);        // an empty cell, inverted
    int33(0x02);
    EXPECT_EQ(textWord(41, 12), 0x0000);
}

TEST_F(TextPointer, FollowsTheScreenInTheBiosData) {
    // Monochrome text memory.
    setScreen(memory(), Screen{7, 80, 25, 14});
    int33(0x00);
    setTextWord(40, 12, kCell);
    setTextWord(40, 12, kCell, memory_map::kMonoTextSeg);
    int33(0x01);
    EXPECT_EQ(textWord(40, 12, memory_map::kMonoTextSeg), kInverted);
    EXPECT_EQ(textWord(40, 12), kCell);

    // A 40-column screen: rows are 40 cells apart and the pointer stays on it.
    setScreen(memory(), Screen{1, 40, 25, 8});
    int33(0x00);
    int33(0x01);
    reportCell(5, 2);
    EXPECT_EQ(textWord(5, 2, memory_map::kColourTextSeg, 40), 0x7700);
    reportCell(60, 2);
    EXPECT_EQ(int33(0x03).cx, 39 * 8);

    // A graphics mode: nothing goes into text memory.
    setScreen(memory(), Screen{});
    int33(0x00);
    memory().write8(memory_map::bda(bda::kVideoMode), 4);
    setTextWord(40, 12, kCell);
    int33(0x01);
    EXPECT_EQ(textWord(40, 12), kCell);
}

TEST_F(TextPointer, TheHardwareCursorTypeDrawsNoCell) {
    setTextWord(40, 12, kCell);
    int33(0x0A, 1, 6, 7);
    int33(0x01);
    EXPECT_EQ(textWord(40, 12), kCell);
    int33(0x0A, 0, 0x77FF, 0x7700);
    EXPECT_EQ(textWord(40, 12), kInverted);
}

}  // namespace
}  // namespace vpc::testing
