// Pixel units: a reset while the BIOS mode byte says 6 makes the driver
// count pixels and scan lines on the text screen, until the next reset in
// a text mode.
#include "mouse_fixture.h"

namespace vpc::testing {
namespace {

struct PixelUnits : MouseFixture {
    // What a program does to follow the pointer pixel by pixel: mode byte 6
    // around the reset, then its own position and ranges.
    void enterPixelUnits(uint16_t charHeight) {
        setScreen(memory(), Screen{3, 80, 25, charHeight});
        memory().write8(memory_map::bda(bda::kVideoMode), 6);
        Regs r = int33(0x00);
        ASSERT_EQ(r.ax, 0xFFFF);
        memory().write8(memory_map::bda(bda::kVideoMode), 3);
        int33(0x04, 0, 3, 3);
        int33(0x07, 0, 3, 636);
        int33(0x08, 0, 3, uint16_t(25 * charHeight - 4));
    }
};

TEST_F(PixelUnits, CellReportsMapToPixelsAtTheCharacterHeight) {
    struct Case { uint16_t charHeight; int x, y; uint16_t cx, dx; };
    const Case cases[] = {
        {16, 10 * 8 + 5, 7 * 16 + 9, 85, 121},
        {16, 0, 0, 3, 3},                        // clamped to the program's ranges
        {16, 79 * 8 + 7, 24 * 16 + 15, 636, 396},
        {14, 10 * 8 + 5, 7 * 16 + 9, 85, 7 * 14 + 7},   // scan line 9 of 16 is line 7 of 14
        {14, 79 * 8 + 7, 24 * 16 + 15, 636, 346},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charHeight);
        enterPixelUnits(c.charHeight);
        EXPECT_EQ(int33(0x03).cx, 3);
        report(c.x, c.y);
        Regs r = int33(0x03);
        EXPECT_EQ(r.cx, c.cx);
        EXPECT_EQ(r.dx, c.dx);
    }
}

TEST_F(PixelUnits, PositionsAreExactAndNoCellIsDrawn) {
    enterPixelUnits(16);
    memory().write16(0xB8000, 0x1741);
    int33(0x01);
    int33(0x04, 0, 5, 6);
    Regs r = int33(0x03);
    EXPECT_EQ(r.cx, 5);                          // not put on a cell
    EXPECT_EQ(r.dx, 6);
    mouse.accept(MouseEvent{MouseEvent::Space::DriverUnits, 301, 203, 0});
    EXPECT_EQ(int33(0x03).dx, 203);
    for (uint32_t a = 0xB8000; a < 0xB8000 + 4000; a += 2)
        ASSERT_EQ(memory().read16(a), a == 0xB8000 ? 0x1741 : 0) << a;

    // A reset in text mode brings text units back.
    int33(0x00);
    int33(0x04, 0, 85, 121);
    r = int33(0x03);
    EXPECT_EQ(r.cx, 80);
    EXPECT_EQ(r.dx, 120);
    report(10 * 8, 24 * 16);
    EXPECT_EQ(int33(0x03).dx, 192);
}

TEST_F(PixelUnits, DefaultRangesCoverTheScreenInScanLines) {
    setScreen(memory(), Screen{3, 80, 25, 16});
    memory().write8(memory_map::bda(bda::kVideoMode), 6);
    int33(0x00);
    memory().write8(memory_map::bda(bda::kVideoMode), 3);
    Regs r = int33(0x03);
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 200);
    report(79 * 8 + 7, 24 * 16 + 15);
    r = int33(0x03);
    EXPECT_EQ(r.cx, 639);
    EXPECT_EQ(r.dx, 399);
}

}  // namespace
}  // namespace vpc::testing
