// What the frontend is shown: text memory of the current mode, the
// hardware cursor as the CRTC places it, the blink switch through the
// attribute controller's ports, and the status port that polling loops
// wait on.
#include <gtest/gtest.h>

#include "video_fixture.h"

namespace vpc::testing {
namespace {

TEST(ScreenView, FollowsTheModeAndTheCrtcStartAddress) {
    VideoRig rig(Adapter::Vga);
    rig.int10(0x0007);
    rig.setCell(0, 0, 0x0741, memory_map::kMonoTextSeg);
    ScreenView v = rig.video.view();
    ASSERT_NE(v.cells, nullptr);
    EXPECT_EQ(v.cells[0], 0x41);
    EXPECT_EQ(v.cols, 80);
    EXPECT_EQ(v.rows, 25);
    EXPECT_EQ(v.cellHeight, 16);

    // The start address scrolls the display by whole cells; the cursor
    // is placed relative to it.
    rig.outIndexed(0x3B4, 0x0C, 0x00);
    rig.outIndexed(0x3B4, 0x0D, 80);
    rig.int10(0x0200, 0, 0, 0x0203);
    v = rig.video.view();
    EXPECT_EQ(v.cells, rig.memory().span(0xB0000 + 160, 4000));
    EXPECT_EQ(v.cursorRow, 1);
    EXPECT_EQ(v.cursorCol, 3);
    // A start near the end of text memory still shows one whole screen.
    rig.outIndexed(0x3B4, 0x0C, 0x3F);
    EXPECT_EQ(rig.video.view().cells, rig.memory().span(0xB0000 + 0x8000 - 4000, 4000));
}

TEST(ScreenView, CursorFollowsTheCrtcPorts) {
    struct Case {
        uint8_t start, end;
        uint16_t location;
        bool visible;
        int row, col;
    };
    const Case cases[] = {
        {0x0E, 0x0F, 0, true, 0, 0},
        {0x0E, 0x0F, 1999, true, 24, 79},
        {0x2E, 0x0F, 100, false, 1, 20},   // bit 5 of the start register
        {0x0E, 0x0F, 2000, false, 25, 0},  // past the screen
        {0x00, 0x0F, 81, true, 1, 1},
    };
    for (const Case& c : cases) {
        VideoRig rig(Adapter::Vga);
        rig.outIndexed(0x3D4, 0x0A, c.start);
        rig.outIndexed(0x3D4, 0x0B, c.end);
        rig.outIndexed(0x3D4, 0x0E, uint8_t(c.location >> 8));
        rig.outIndexed(0x3D4, 0x0F, uint8_t(c.location));
        ScreenView v = rig.video.view();
        EXPECT_EQ(v.cursorVisible, c.visible) << c.location;
        EXPECT_EQ(v.cursorStart, c.start & 0x1F);
        EXPECT_EQ(v.cursorEnd, c.end);
        if (c.visible) {
            EXPECT_EQ(v.cursorRow, c.row);
            EXPECT_EQ(v.cursorCol, c.col);
        }
    }
}

TEST(ScreenView, AttributeControllerIndexAndDataAlternateUntilStatusIsRead) {
    VideoRig rig(Adapter::Vga);
    rig.machine.out(0x3C0, 0x10);   // a stray index leaves the flip-flop at "data"
    rig.machine.in(0x3DA);          // ... until the status read resets it
    rig.machine.out(0x3C0, 0x30);   // index 10h with the palette address source bit
    rig.machine.out(0x3C0, 0x04);   // mode control: blink off
    EXPECT_FALSE(rig.video.view().blink);
    EXPECT_EQ(rig.machine.in(0x3C0), 0x30);
    EXPECT_EQ(rig.machine.in(0x3C1), 0x04);
    rig.machine.out(0x3C0, 0x0C);   // now taken as the next index, not as data
    EXPECT_FALSE(rig.video.view().blink);
}

TEST(ScreenView, StatusPortLetsRetraceLoopsEnd) {
    for (uint16_t port : {uint16_t(0x3DA), uint16_t(0x3BA)}) {
        VideoRig rig(Adapter::Cga);
        int reads = 0;
        while (!(rig.machine.in(port) & 0x08) && reads < 4) ++reads;   // wait for the retrace
        while ((rig.machine.in(port) & 0x08) && reads < 8) ++reads;    // and for its end
        EXPECT_LT(reads, 4) << port;
    }
}

}  // namespace
}  // namespace vpc::testing
