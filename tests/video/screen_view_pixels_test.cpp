// What a pixel frontend reads from the screen view: the cell width and
// ninth dot from the sequencer and attribute controller, the underline
// line from the CRT controller, and the sixteen colours through the
// palette registers and, on a VGA, the colour DAC behind its ports.
#include <gtest/gtest.h>

#include "video_fixture.h"

namespace vpc::testing {
namespace {

constexpr std::array<uint32_t, 16> kStandardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void writeAttribute(VideoRig& rig, uint8_t index, uint8_t value) {
    rig.machine.in(0x3DA);
    rig.machine.out(0x3C0, index);
    rig.machine.out(0x3C0, value);
}

TEST(ScreenViewPixels, EachAdapterDrawsItsOwnCells) {
    struct Case {
        Adapter adapter;
        bool mono;
        int cellWidth;
        bool lineGraphics;
        int cellHeight;
        int underline;
    };
    const Case cases[] = {
        {Adapter::Vga, false, 9, true, 16, -1},
        {Adapter::Vga, true, 9, true, 16, 15},
        {Adapter::Ega, false, 8, true, 14, -1},
        {Adapter::Cga, false, 8, false, 8, -1},
        {Adapter::Cga, true, 9, true, 14, 12},   // a monochrome display adapter
    };
    for (const Case& c : cases) {
        Settings s = settingsWithFont(fixtureFontPath());
        s.monochrome = c.mono;
        VideoRig rig(c.adapter, s);
        ScreenView v = rig.video.view();
        SCOPED_TRACE(::testing::Message() << "adapter " << int(c.adapter) << " mono " << c.mono);
        EXPECT_EQ(v.cellWidth, c.cellWidth);
        EXPECT_EQ(v.lineGraphics, c.lineGraphics);
        EXPECT_EQ(v.cellHeight, c.cellHeight);
        EXPECT_EQ(v.underlineLine, c.underline);
        if (!c.mono) {
            EXPECT_EQ(v.palette, kStandardColours);
        }
    }
}

TEST(ScreenViewPixels, MonochromeShowsGreyLevels) {
    Settings s = settingsWithFont(fixtureFontPath());
    s.monochrome = true;
    for (Adapter a : {Adapter::Vga, Adapter::Ega, Adapter::Cga}) {
        VideoRig rig(a, s);
        ScreenView v = rig.video.view();
        EXPECT_EQ(v.palette[0], 0x000000u) << int(a);
        EXPECT_EQ(v.palette[7], 0xAAAAAAu) << int(a);    // normal text
        EXPECT_EQ(v.palette[8], 0x555555u) << int(a);    // intensity alone
        EXPECT_EQ(v.palette[15], 0xFFFFFFu) << int(a);   // bright text
    }
}

TEST(ScreenViewPixels, RegistersChangeCellsAndUnderline) {
    VideoRig rig(Adapter::Vga);
    rig.outIndexed(0x3C4, 0x01, 0x01);   // 8-dot characters
    writeAttribute(rig, 0x10, 0x08);     // mode control: blink, no line graphics
    rig.outIndexed(0x3D4, 0x14, 0x0D);   // underline on line 13
    ScreenView v = rig.video.view();
    EXPECT_EQ(v.cellWidth, 8);
    EXPECT_FALSE(v.lineGraphics);
    EXPECT_EQ(v.underlineLine, 13);
    rig.outIndexed(0x3D4, 0x14, 0x1F);   // below the cell: no underline
    EXPECT_EQ(rig.video.view().underlineLine, -1);
}

TEST(ScreenViewPixels, VgaColoursGoThroughPaletteRegistersAndTheDac) {
    VideoRig rig(Adapter::Vga);
    // DAC entry 7 (where palette register 7 points) becomes pure red.
    rig.machine.out(0x3C8, 0x07);
    for (uint8_t c : {uint8_t(63), uint8_t(0), uint8_t(0)}) rig.machine.out(0x3C9, c);
    EXPECT_EQ(rig.video.view().palette[7], 0xFF0000u);
    // Reading back: red, green, blue of the entry, then the next entry's.
    rig.machine.out(0x3C7, 0x07);
    EXPECT_EQ(rig.machine.in(0x3C7), 3);
    EXPECT_EQ(rig.machine.in(0x3C9), 63);
    EXPECT_EQ(rig.machine.in(0x3C9), 0);
    EXPECT_EQ(rig.machine.in(0x3C9), 0);
    EXPECT_EQ(rig.machine.in(0x3C9), 0);      // entry 8: EGA colour 08h, dark blue
    EXPECT_EQ(rig.machine.in(0x3C9), 0);
    EXPECT_EQ(rig.machine.in(0x3C9), 0x15);
    EXPECT_EQ(rig.machine.in(0x3C8), 0x08);   // the write index moved past entry 7

    // Palette register 1 pointing at DAC entry 3Ch (bright red by default).
    writeAttribute(rig, 0x01, 0x3C);
    EXPECT_EQ(rig.video.view().palette[1], 0xFF5555u);
    // The colour select register supplies index bits 6-7 (entries 40h up are black).
    writeAttribute(rig, 0x14, 0x04);
    EXPECT_EQ(rig.video.view().palette[1], 0x000000u);
    writeAttribute(rig, 0x14, 0x00);
    // The pixel mask ANDs every index: 3Ch & 07h is entry 4, red.
    rig.machine.out(0x3C6, 0x07);
    EXPECT_EQ(rig.video.view().palette[1], 0xAA0000u);
    // A mode set loads the default table and mask again.
    rig.int10(0x0003);
    EXPECT_EQ(rig.video.view().palette, kStandardColours);
}

}  // namespace
}  // namespace vpc::testing
