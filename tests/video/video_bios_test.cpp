// INT 10h: the state after start-up, cursor shape and position, scrolling,
// character output, mode set, and the answers that tell adapters apart.
#include <gtest/gtest.h>

#include "video_fixture.h"

namespace vpc::testing {
namespace {

// Labels failures only. Monochrome runs of Adapter::Cga also print as CGA, although they stand for
// a monochrome display adapter.
const char* name(Adapter a) { return a == Adapter::Vga ? "VGA" : a == Adapter::Ega ? "EGA" : "CGA"; }

// The machine is built by hand here, not through VideoRig, because the equipment word has to be in
// place before install() runs.
TEST(VideoBios, StartUpLeavesMode3ClearedAndTheDataAreaFilled) {
    struct Case {
        Adapter adapter;
        uint16_t charHeight;
        uint8_t egaInfo, switches, vgaFlags;
        uint8_t crtcCursorStart, crtcCursorEnd;   // 0607h as the adapter shows it
        bool videoRom;                            // signature 55h AAh at C000:0000
    };
    const Case cases[] = {
        {Adapter::Vga, 16, 0x60, 0xF9, 0x51, 0x0E, 0x0F, true},
        {Adapter::Ega, 14, 0x60, 0xF9, 0x00, 0x0C, 0x0D, true},
        {Adapter::Cga, 8, 0x00, 0x00, 0x00, 0x06, 0x07, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.adapter));
        FakeFrontend fe;
        Machine machine(fe, settingsWithFont(fixtureFontPath()));
        // Bits 4-5 hold the initial video mode. They start as 11 (monochrome) and must end as 10
        // (80x25 colour), so 4431h becomes 4421h while the printer and floppy bits stay.
        machine.memory().write16(memory_map::bda(bda::kEquipment), 0x4431);   // printer, mono, floppy
        Video video(machine, c.adapter);
        video.install();
        Memory& m = machine.memory();
        auto b8 = [&](uint16_t off) { return m.read8(memory_map::bda(off)); };
        auto b16 = [&](uint16_t off) { return m.read16(memory_map::bda(off)); };
        EXPECT_EQ(b8(bda::kVideoMode), 3);
        EXPECT_EQ(b16(bda::kColumns), 80);
        // A page takes 4096 bytes although 80 * 25 cells fill only 4000, so page 1 starts at
        // B900h.
        EXPECT_EQ(b16(bda::kPageSize), 0x1000);
        EXPECT_EQ(b16(bda::kCursorPos), 0);
        EXPECT_EQ(b16(bda::kCursorShape), 0x0607);
        EXPECT_EQ(b16(bda::kCrtcBase), 0x3D4);
        // 29h is 80 columns (bit 0), video on (bit 3) and blink (bit 5).
        EXPECT_EQ(b8(bda::kModeControl), 0x29);
        EXPECT_EQ(b8(bda::kRowsMinusOne), 24);
        EXPECT_EQ(b16(bda::kCharHeight), c.charHeight);
        EXPECT_EQ(b8(bda::kEgaInfo), c.egaInfo);
        EXPECT_EQ(b8(bda::kEgaSwitches), c.switches);
        EXPECT_EQ(b8(bda::kVgaFlags), c.vgaFlags);
        EXPECT_EQ(b16(bda::kEquipment), 0x4421);   // only the video bits change: 80x25 colour
        EXPECT_TRUE(machine.isNative(machine.vector(0x10)));
        // The word is little-endian, so AA55h means byte 55h followed by AAh. Comparing two
        // booleans also proves that the CGA has no signature there.
        EXPECT_EQ(m.read16(0xC0000) == 0xAA55, c.videoRom);
        // ASSERT stops at the first wrong cell, where EXPECT could report 2000 of them. 0720h is a
        // space in attribute 07h.
        for (uint32_t off = 0; off < 80 * 25 * 2; off += 2) ASSERT_EQ(m.read16(0xB8000 + off), 0x0720) << off;
        ScreenView v = video.view();
        // This compares addresses, not contents: the view points straight into guest memory, so
        // later writes show without a copy.
        EXPECT_EQ(v.cells, m.span(0xB8000, 4000));
        EXPECT_EQ(v.cellHeight, c.charHeight);
        EXPECT_EQ(v.cursorStart, c.crtcCursorStart);
        EXPECT_EQ(v.cursorEnd, c.crtcCursorEnd);
        EXPECT_TRUE(v.cursorVisible);
        EXPECT_TRUE(v.blink);
    }
}

// This mirrors the colour start-up test: the equipment word begins as colour and must become
// monochrome. In these cases the low four bits of the switches byte come back in CX of function
// 12h, so FBh gives 000Bh; the display adapter has neither and leaves CX at 0.
TEST(VideoBios, AMonochromeDisplayStartsInMode7AsTheProgramDetectsIt) {
    struct Case {
        Adapter adapter;
        uint16_t charHeight, cursorShape;
        uint8_t egaInfo, switches, vgaFlags;
        uint16_t egaInfoCx;    // INT 10h 12h BL=10h: CX, non-zero on EGA/VGA (CX goes in as 0)
        uint16_t egaInfoBx;    // BH 1: monochrome mode, BL 3: 256 KiB
        uint16_t combinationAx, combinationBx;   // INT 10h 1A00h; BL 7: VGA with a monochrome display
        uint8_t afterMode3;                      // the mode a request for mode 3 leaves
    };
    const Case cases[] = {
        {Adapter::Vga, 16, 0x0607, 0x62, 0xFB, 0x55, 0x000B, 0x0103, 0x1A1A, 0x0007, 3},
        {Adapter::Ega, 14, 0x0607, 0x62, 0xFB, 0x00, 0x000B, 0x0103, 0x1A00, 0x0000, 3},
        // A monochrome display adapter: no EGA/VGA answers, mode 7 only.
        {Adapter::Cga, 14, 0x0B0C, 0x00, 0x00, 0x00, 0x0000, 0x0010, 0x1A00, 0x0000, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.adapter));
        Settings settings = settingsWithFont(fixtureFontPath());
        settings.monochrome = true;
        FakeFrontend fe;
        Machine machine(fe, settings);
        machine.memory().write16(memory_map::bda(bda::kEquipment), 0x4421);   // printer, colour, floppy
        // A cell that is not blank is planted before install(), so the check for 0720h further
        // down proves that the memory was cleared.
        machine.memory().write16(0xB0000, 0x1234);
        Video video(machine, c.adapter);
        video.install();
        Memory& m = machine.memory();
        auto b8 = [&](uint16_t off) { return m.read8(memory_map::bda(off)); };
        auto b16 = [&](uint16_t off) { return m.read16(memory_map::bda(off)); };
        EXPECT_EQ(b8(bda::kVideoMode), 7);
        EXPECT_EQ(b16(bda::kColumns), 80);
        EXPECT_EQ(b8(bda::kRowsMinusOne), 24);
        EXPECT_EQ(b16(bda::kCrtcBase), 0x3B4);
        EXPECT_EQ(b16(bda::kEquipment), 0x4431) << "only the video bits change: 80x25 monochrome";
        EXPECT_EQ(b16(bda::kCharHeight), c.charHeight);
        EXPECT_EQ(b16(bda::kCursorShape), c.cursorShape);
        EXPECT_EQ(b8(bda::kEgaInfo), c.egaInfo);
        EXPECT_EQ(b8(bda::kEgaSwitches), c.switches);
        EXPECT_EQ(b8(bda::kVgaFlags), c.vgaFlags);
        EXPECT_EQ(m.read16(0xB0000), 0x0720) << "text memory at B000h is cleared";
        ScreenView v = video.view();
        EXPECT_EQ(v.cells, m.span(0xB0000, 4000));
        EXPECT_TRUE(v.monochrome);
        EXPECT_EQ(v.cellHeight, c.charHeight);

        // Each call starts from fresh registers, so an answer left by one function cannot pass for
        // the answer of the next.
        auto int10 = [&](uint16_t ax, uint16_t bx) {
            Regs r;
            r.ax = ax;
            r.bx = bx;
            machine.interrupt(0x10, r);
            return r;
        };
        Regs mode = int10(0x0F00, 0);
        EXPECT_EQ(mode.al(), 7);
        EXPECT_EQ(mode.ah(), 80);
        Regs ega = int10(0x1200, 0x0010);
        EXPECT_EQ(ega.cx, c.egaInfoCx);
        EXPECT_EQ(ega.bx, c.egaInfoBx);
        Regs combination = int10(0x1A00, 0);
        EXPECT_EQ(combination.ax, c.combinationAx);
        EXPECT_EQ(combination.bx, c.combinationBx);
        // This comes last because it changes the mode on the EGA and VGA, while the checks above
        // need mode 7.
        int10(0x0003, 0);
        EXPECT_EQ(b8(bda::kVideoMode), c.afterMode3);
    }
}

// Shapes are given for an 8-line cell and stretched to the real one. The proportional results fit
// (line + 1) * 16 / 8 - 1: 0407h gives 9 and 15. By that rule 0607h would start at 0Dh and grow to
// three lines, so a two-line cursor at the bottom is expected at 0Eh instead.
TEST(VideoBios, CursorShapeIsKeptAsGivenAndScaledForTheCrtc) {
    struct Case {
        Adapter adapter;
        uint16_t shape;
        bool emulation;
        uint8_t crtcStart, crtcEnd;
        bool visible;
    };
    const Case cases[] = {
        {Adapter::Vga, 0x0607, true, 0x0E, 0x0F, true},    // two lines stay two lines, at the bottom
        {Adapter::Vga, 0x0407, true, 0x09, 0x0F, true},    // proportions kept
        {Adapter::Vga, 0x0007, true, 0x01, 0x0F, true},
        {Adapter::Vga, 0x000F, true, 0x00, 0x0F, true},    // already in 16-line terms
        {Adapter::Vga, 0x0607, false, 0x06, 0x07, true},   // emulation switched off
        {Adapter::Vga, 0x2607, true, 0x26, 0x07, false},   // the cursor-off bit
        {Adapter::Vga, 0x0706, true, 0x0F, 0x0D, false},   // start below end: no cursor
        {Adapter::Ega, 0x0607, true, 0x0C, 0x0D, true},
        {Adapter::Cga, 0x0407, true, 0x04, 0x07, true},
        {Adapter::Cga, 0x2000, true, 0x20, 0x00, false},
        {Adapter::Cga, 0x0C0D, true, 0x0C, 0x0D, false},   // below an 8-line cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.adapter)) + " " + std::to_string(c.shape));
        VideoRig rig(c.adapter);
        // Start-up leaves 60h in this byte; setting bit 0 turns cursor emulation off, and the
        // shape then reaches the CRTC unscaled.
        if (!c.emulation) rig.memory().write8(memory_map::bda(bda::kEgaInfo), 0x61);
        rig.int10(0x0100, 0, c.shape);
        // The data area and function 03h must return the shape as the program gave it. Only the
        // CRTC registers carry the scaled lines, so a program that saves and restores the cursor
        // does not scale it twice.
        EXPECT_EQ(rig.bda16(bda::kCursorShape), c.shape);
        EXPECT_EQ(rig.int10(0x0300).cx, c.shape);
        EXPECT_EQ(rig.inIndexed(0x3D4, 0x0A), c.crtcStart);
        EXPECT_EQ(rig.inIndexed(0x3D4, 0x0B), c.crtcEnd);
        EXPECT_EQ(rig.video.view().cursorVisible, c.visible);
    }
}

TEST(VideoBios, CursorPositionIsKeptPerPageAndPage0MovesTheCrtc) {
    struct Case {
        uint8_t page, row, col;
        uint16_t crtcLocation;
        bool visible;
    };
    const Case cases[] = {
        {0, 5, 10, 5 * 80 + 10, true},
        {0, 24, 79, 1999, true},
        {0, 30, 0, 2400, false},   // below the screen
        {3, 7, 8, 0, true},        // another page: remembered, not shown
    };
    for (const Case& c : cases) {
        VideoRig rig(Adapter::Vga);
        // BH carries the page, DH the row and DL the column.
        rig.int10(0x0200, uint16_t(c.page << 8), 0, uint16_t((c.row << 8) | c.col));
        // Each page has its own word, column in the low byte and row in the high byte, so page 3
        // is 6 bytes past kCursorPos.
        EXPECT_EQ(rig.bda16(uint16_t(bda::kCursorPos + 2 * c.page)), (c.row << 8) | c.col);
        EXPECT_EQ(rig.int10(0x0300, uint16_t(c.page << 8)).dx, (c.row << 8) | c.col);
        // Registers 0Eh and 0Fh hold the high and low byte of a cell number: row 5, column 10 is
        // 410. For page 3 the location must still be the 0 left by start-up.
        EXPECT_EQ((rig.inIndexed(0x3D4, 0x0E) << 8) | rig.inIndexed(0x3D4, 0x0F), c.crtcLocation);
        ScreenView v = rig.video.view();
        EXPECT_EQ(v.cursorVisible, c.visible);
        if (c.visible && c.page == 0) {
            EXPECT_EQ(v.cursorRow, c.row);
            EXPECT_EQ(v.cursorCol, c.col);
        }
    }
}

TEST(VideoBios, ScrollMovesTheClippedRectangleAndFillsWithTheAttribute) {
    struct Case {
        bool up;
        int top, left, bottom, right;
        uint8_t lines, attr;
    };
    const Case cases[] = {
        {true, 2, 10, 5, 20, 1, 0x1F},
        {false, 2, 10, 5, 20, 2, 0x4E},
        {true, 0, 0, 24, 79, 0, 0x07},      // 0 lines: clear
        {false, 3, 3, 4, 4, 9, 0x70},       // more lines than the window: clear
        {true, 20, 70, 100, 200, 1, 0x17},  // clipped to the screen
        {true, 6, 0, 5, 79, 1, 0x17},       // top below bottom: nothing
    };
    // Each cell holds its own row and column, so a wrong value after a scroll tells which cell it
    // was copied from.
    auto original = [](int r, int c) { return uint16_t((r << 8) | c); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + "," + std::to_string(c.left) + " " + (c.up ? "up" : "down"));
        VideoRig rig(Adapter::Vga);
        for (int r = 0; r < 25; ++r)
            for (int col = 0; col < 80; ++col) rig.setCell(r, col, original(r, col));
        // AH picks the direction and AL the line count; BH is the fill attribute, CX the top left
        // corner and DX the bottom right. Corners go in unclipped, so the BIOS has to do the
        // clipping.
        rig.int10(uint16_t(((c.up ? 0x06 : 0x07) << 8) | c.lines), uint16_t(c.attr << 8),
                  uint16_t((c.top << 8) | c.left), uint16_t((c.bottom << 8) | c.right));
        const int bottom = std::min(c.bottom, 24), right = std::min(c.right, 79);
        // With the top below the bottom, as in rows 6 to 5, the height is 0 and the loop below
        // finds no row inside the window, so the whole screen is expected unchanged.
        const int height = bottom - c.top + 1;
        // Zero lines, or at least as many as the window has, clear it: 9 lines in a window of 2
        // become 2, and no row then has a source left.
        const int n = c.lines == 0 || c.lines >= height ? height : c.lines;
        for (int r = 0; r < 25; ++r)
            for (int col = 0; col < 80; ++col) {
                uint16_t expected = original(r, col);
                if (r >= c.top && r <= bottom && col >= c.left && col <= right) {
                    // Scrolling rows 2 to 5 up by one, row 2 takes row 3, while row 5 would take
                    // row 6, which is outside the window, so it becomes spaces in the fill
                    // attribute. Cells outside the rectangle never supply content.
                    int from = c.up ? r + n : r - n;
                    expected = from >= c.top && from <= bottom ? original(from, col) : uint16_t((c.attr << 8) | ' ');
                }
                ASSERT_EQ(rig.cell(r, col), expected) << r << "," << col;
            }
        EXPECT_EQ(rig.cell(0, 0, 0xB900), 0x0720);   // nothing past the page
    }
}

TEST(VideoBios, WriteAndReadCharactersAtTheCursor) {
    VideoRig rig(Adapter::Vga);
    rig.int10(0x0200, 0, 0, 0x184E);                  // row 24, column 78
    rig.int10(0x0958, 0x001E, 3);                     // 'X' x3 in 1Eh: the third falls off the page
    EXPECT_EQ(rig.cell(24, 78), 0x1E58);
    EXPECT_EQ(rig.cell(24, 79), 0x1E58);
    EXPECT_EQ(rig.memory().read16(0xB8000 + 4000), 0x0720);
    // Function 08h returns the attribute in AH and the character in AL, the same order as the cell
    // word.
    EXPECT_EQ(rig.int10(0x0800).ax, 0x1E58);
    EXPECT_EQ(rig.bda16(bda::kCursorPos), 0x184E);    // the cursor does not move

    // The two cells get different attributes, so the check shows that each keeps its own and that
    // the 70h passed in BL is ignored.
    rig.setCell(0, 79, 0x4141);
    rig.setCell(1, 0, 0x4242);
    rig.int10(0x0200, 0, 0, 0x004F);
    rig.int10(0x0A59, 0x0070, 2);                     // 'Y' x2, attributes kept, into the next row
    EXPECT_EQ(rig.cell(0, 79), 0x4159);
    EXPECT_EQ(rig.cell(1, 0), 0x4259);
}

TEST(VideoBios, TeletypeHandlesControlsWrapsAndScrolls) {
    VideoRig rig(Adapter::Vga);
    rig.setCell(0, 0, 0x1E00);
    // A and B fill row 0, then CR and LF lead to row 1, column 0. Backspace stops at the left
    // edge, C is written there, and the next backspace moves back without erasing, so D replaces
    // C. The bell moves nothing, which leaves the cursor at row 1, column 1.
    for (uint8_t ch : {'A', 'B', '\r', '\n', '\b', 'C', '\b', 'D', '\a'}) rig.int10(uint16_t(0x0E00 | ch));
    EXPECT_EQ(rig.cell(0, 0), 0x1E41);                // the cell keeps its attribute
    EXPECT_EQ(rig.cell(0, 1), 0x0742);
    EXPECT_EQ(rig.cell(1, 0), 0x0744);
    EXPECT_EQ(rig.bda16(bda::kCursorPos), 0x0101);
    EXPECT_EQ(rig.video.bells(), 1u);

    // Attribute 3Eh marks the start of the bottom row, where the cursor lands after the wrap, so
    // the fill of the new line can be told from the usual 07h.
    rig.setCell(24, 0, 0x3E00);
    rig.int10(0x0200, 0, 0, 0x184F);
    rig.int10(0x0E5A);                                // 'Z' in the last cell: wrap and scroll
    EXPECT_EQ(rig.cell(23, 79), 0x075A);
    EXPECT_EQ(rig.cell(23, 0), 0x3E00);
    EXPECT_EQ(rig.cell(24, 0), 0x3E20);               // the new line takes the attribute under the cursor
    EXPECT_EQ(rig.cell(24, 79), 0x3E20);
    EXPECT_EQ(rig.cell(0, 0), 0x0744);                // the top line scrolled away
    EXPECT_EQ(rig.bda16(bda::kCursorPos), 0x1800);
    EXPECT_EQ(rig.video.view().cursorRow, 24);
}

TEST(VideoBios, WriteStringWithAndWithoutAttributes) {
    VideoRig rig(Adapter::Vga);
    const uint16_t seg = 0x2000;
    rig.memory().write(FarPtr(seg, 0).linear(), "Hi\r\n!", 5);
    Regs r;
    // AL bit 0 makes the cursor follow the text, and the attribute for all characters comes from
    // BL.
    r.ax = 0x1301;                                    // move the cursor
    r.bx = 0x002F;
    // The count includes CR and LF, which are obeyed, not drawn: after "Hi" in row 3 the "!" lands
    // at row 4, column 0, and the cursor ends at column 1.
    r.cx = 5;
    r.dx = 0x0305;
    r.es = seg;
    rig.int10(r);
    EXPECT_EQ(rig.cell(3, 5), 0x2F48);
    EXPECT_EQ(rig.cell(3, 6), 0x2F69);
    EXPECT_EQ(rig.cell(4, 0), 0x2F21);
    EXPECT_EQ(rig.bda16(bda::kCursorPos), 0x0401);

    // The literal is split because a hex escape takes as many hex digits as follow, so \x1E
    // directly before b would be read as one longer number.
    rig.memory().write(FarPtr(seg, 0x10).linear(), "a\x1E" "b\x4F", 4);
    r.ax = 0x1302;                                    // pairs, cursor stays
    // CX counts characters, not bytes: 2 stands for four bytes of character and attribute pairs.
    r.cx = 2;
    r.dx = 0x0A00;
    r.bp = 0x10;
    rig.int10(r);
    EXPECT_EQ(rig.cell(10, 0), 0x1E61);
    EXPECT_EQ(rig.cell(10, 1), 0x4F62);
    EXPECT_EQ(rig.bda16(bda::kCursorPos), 0x0401);
}

TEST(VideoBios, ModeSetClearsOrKeepsMemoryAndGetModeReports) {
    struct Case {
        Adapter adapter;
        uint16_t ax;
        uint8_t mode;       // 0Fh answer in AL
        uint16_t segment;
        uint16_t crtc;
        bool cleared;
    };
    const Case cases[] = {
        {Adapter::Vga, 0x0003, 0x03, 0xB800, 0x3D4, true},
        {Adapter::Vga, 0x0002, 0x02, 0xB800, 0x3D4, true},
        {Adapter::Vga, 0x0007, 0x07, 0xB000, 0x3B4, true},
        {Adapter::Vga, 0x0083, 0x83, 0xB800, 0x3D4, false},   // bit 7: keep memory, and 0Fh says so
        {Adapter::Cga, 0x0083, 0x03, 0xB800, 0x3D4, false},   // a CGA BIOS keeps no such flag
        {Adapter::Ega, 0x0087, 0x87, 0xB000, 0x3B4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.adapter)) + " AX=" + std::to_string(c.ax));
        VideoRig rig(c.adapter);
        rig.setCell(0, 0, 0x1234, c.segment);
        // The cursor is moved away first, so finding it at 0 afterwards shows that the mode set
        // homes it even when memory is kept.
        rig.int10(0x0200, 0, 0, 0x0505);
        Regs r = rig.int10(c.ax);
        EXPECT_FALSE(r.carry());
        EXPECT_EQ(rig.cell(0, 0, c.segment), c.cleared ? 0x0720 : 0x1234);
        EXPECT_EQ(rig.bda16(bda::kCursorPos), 0);
        EXPECT_EQ(rig.bda16(bda::kCrtcBase), c.crtc);
        // Bits 4-5 of the equipment word must follow the new mode: 30h for monochrome, 20h for
        // 80x25 colour.
        EXPECT_EQ(rig.bda16(bda::kEquipment) & 0x30, c.segment == 0xB000 ? 0x30 : 0x20);
        r = rig.int10(0x0F00);
        EXPECT_EQ(r.al(), c.mode);
        EXPECT_EQ(r.ah(), 80);
        EXPECT_EQ(r.bh(), 0);
        EXPECT_EQ(rig.video.view().cells, rig.memory().span(uint32_t(c.segment) << 4, 4000));
    }
}

TEST(VideoBios, EgaAndVgaAnswersTellTheAdaptersApart) {
    struct Case {
        Adapter adapter;
        bool mono;
        uint16_t ax, bx;               // the call
        uint16_t outAx, outBx, outCx;  // CX goes in as FFFFh
    };
    const Case cases[] = {
        {Adapter::Vga, false, 0x1200, 0x0010, 0x1200, 0x0003, 0x0009},
        {Adapter::Vga, true, 0x1200, 0x0010, 0x1200, 0x0103, 0x0009},
        {Adapter::Ega, false, 0x1200, 0x0010, 0x1200, 0x0003, 0x0009},
        {Adapter::Cga, false, 0x1200, 0x0010, 0x1200, 0x0010, 0x0000},   // no switch settings in CX
        {Adapter::Cga, false, 0x1200, 0x0020, 0x1200, 0x0020, 0xFFFF},
        {Adapter::Vga, false, 0x1A00, 0x0000, 0x1A1A, 0x0008, 0xFFFF},
        {Adapter::Vga, true, 0x1A00, 0x0000, 0x1A1A, 0x0007, 0xFFFF},
        {Adapter::Ega, false, 0x1A00, 0x0000, 0x1A00, 0x0000, 0xFFFF},
        {Adapter::Cga, false, 0x1A00, 0x0000, 0x1A00, 0x0000, 0xFFFF},
        {Adapter::Cga, false, 0x1003, 0x0000, 0x1003, 0x0000, 0xFFFF},
        {Adapter::Cga, false, 0x1100, 0x1000, 0x1100, 0x1000, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.adapter)) + " AX=" + std::to_string(c.ax) + (c.mono ? " mono" : ""));
        VideoRig rig(c.adapter);
        // Monochrome is reached here by setting mode 7 on a running adapter, not by the setting,
        // so the answers must follow the current mode.
        if (c.mono) rig.int10(0x0007);
        // With CX going in as FFFFh, a function that leaves it alone can be told from one that
        // returns 0. The carry stays clear even for calls a CGA does not know, since they return
        // with the registers as they were.
        Regs r = rig.int10(c.ax, c.bx, 0xFFFF);
        EXPECT_EQ(r.ax, c.outAx);
        EXPECT_EQ(r.bx, c.outBx);
        EXPECT_EQ(r.cx, c.outCx);
        EXPECT_FALSE(r.carry());
    }
}

TEST(VideoBios, BlinkSwitchReachesTheView) {
    struct Case {
        Adapter adapter;
        uint8_t bl;
        bool blink;
        uint8_t modeControlByte;
    };
    const Case cases[] = {
        {Adapter::Vga, 0, false, 0x09},
        {Adapter::Vga, 1, true, 0x29},
        {Adapter::Ega, 0, false, 0x09},
        {Adapter::Cga, 0, true, 0x29},   // no such function on a CGA
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.adapter));
        VideoRig rig(c.adapter);
        // Blink is switched off first, because it is on after start-up and the BL = 1 case would
        // pass without doing anything.
        rig.int10(0x1003, 0);
        rig.int10(0x1003, c.bl);
        EXPECT_EQ(rig.video.view().blink, c.blink);
        EXPECT_EQ(rig.bda8(bda::kModeControl), c.modeControlByte);
    }
    // A CGA (and a program that treats every adapter as one) switches
    // through the mode-control register; an EGA/VGA ignores that port.
    for (Adapter a : {Adapter::Cga, Adapter::Vga}) {
        VideoRig rig(a);
        // 09h is the start-up value 29h without bit 5, the blink bit.
        rig.machine.out(0x3D8, 0x09);
        EXPECT_EQ(rig.video.view().blink, a == Adapter::Vga) << name(a);
    }
}

TEST(VideoBios, UnmodelledFunctionsSetCarryAndLeaveRegisters) {
    // The list mixes whole functions, graphics modes (06h and 13h) and subfunctions of calls that
    // do work with other values.
    for (uint16_t ax : {0x0400, 0x0013, 0x1200, 0x0006, 0x0501, 0x1001, 0x1120, 0x1113, 0x1A01, 0x1B00, 0x4F00}) {
        VideoRig rig(Adapter::Vga);
        Regs r;
        r.ax = ax;
        // BL = 34h matters for AX = 1200h: with BL = 10h that call is answered, so a different BL
        // is needed to reach the refusal.
        r.bx = 0x0034;
        r.cx = 0x1111;
        r.dx = 0x2222;
        Regs before = r;
        r = rig.int10(r);
        EXPECT_TRUE(r.carry()) << std::hex << ax;
        // Carry is the one permitted change. Clearing it lets a single comparison cover the
        // remaining registers.
        r.setCarry(false);
        EXPECT_EQ(r, before) << std::hex << ax;
        // A refused mode set must leave the old mode in force, so the data area still says 3 after
        // AX = 0013h.
        EXPECT_EQ(rig.bda8(bda::kVideoMode), 3) << std::hex << ax;
    }
}

}  // namespace
}  // namespace vpc::testing
