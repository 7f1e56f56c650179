// The character generator: font RAM through the A000h window as the
// registers open and close it, the planes behind the window, and the
// INT 10h font services.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "video_fixture.h"

namespace vpc::testing {
namespace {

// Drives emulated adapters the way a guest program would, by port writes, CPU accesses at A0000h
// and INT 10h calls, and compares what arrives with the video device's own font RAM, screen view
// and ROM tables. Register state persists inside a VideoRig, so the table-driven tests build a
// fresh rig for each case. Expected glyph lines come from fontByte, which takes a character code
// and a line of the 16-line font. The 14-line font is that one without its first line, hence the
// +1 offsets in several checks.
constexpr uint32_t kWindow = 0xA0000;
// Where each of the eight character maps starts in plane 2.
constexpr uint32_t kMapBase[8] = {0x0000, 0x4000, 0x8000, 0xC000, 0x2000, 0x6000, 0xA000, 0xE000};
// A glyph occupies a 32-byte slot whatever its height, so the stride never depends on the font
// loaded: code 10h in map 4 starts at 2000h + 10h * 32 = 2200h.
uint32_t glyphAt(unsigned map, unsigned code) { return kMapBase[map] + code * 32; }

// Reads one plane through the window by selecting sequential addressing, read mode 0 and the 64K
// window at A0000h. These settings stay in force afterwards, so a test that needs odd/even
// addressing must set it up again. The map mask is left alone.
uint8_t readPlane(VideoRig& rig, unsigned plane, uint32_t offset) {
    rig.outIndexed(0x3C4, 4, 0x07);   // sequential
    rig.outIndexed(0x3CE, 5, 0x00);
    rig.outIndexed(0x3CE, 6, 0x04);
    rig.outIndexed(0x3CE, 4, uint8_t(plane));
    return rig.memory().read8(kWindow + offset);
}

TEST(FontRam, TheOpenSequenceReachesGlyphsAndTheClosedOneHidesThem) {
    for (Adapter a : {Adapter::Vga, Adapter::Ega}) {
        SCOPED_TRACE(a == Adapter::Vga ? "VGA" : "EGA");
        VideoRig rig(a);
        const unsigned height = a == Adapter::Vga ? 16 : 14;
        const unsigned skip = a == Adapter::Vga ? 0 : 1;   // the EGA font drops the first line
        Memory& m = rig.memory();
        const uint32_t glyph = 0xCF * 32;

        openCharGen(rig);
        // The loop covers the whole 32-byte slot, so the lines past the font's height must read as
        // zero too.
        for (unsigned l = 0; l < 32; ++l)
            ASSERT_EQ(m.read8(kWindow + glyph + l), l < height ? fontByte(0xCF, l + skip) : 0) << l;
        for (unsigned l = 0; l < 16; ++l) m.write8(kWindow + glyph + l, uint8_t(0xF0 ^ l));
        for (unsigned l = 0; l < 16; ++l) EXPECT_EQ(m.read8(kWindow + glyph + l), 0xF0 ^ l);
        EXPECT_EQ(rig.video.fontRam()[glyph + 5], 0xF5);
        // Pointers are compared here: the view must expose the live font RAM, not a copy.
        EXPECT_EQ(rig.video.view().fontRam, rig.video.fontRam());

        closeCharGen(rig);
        EXPECT_EQ(m.read8(kWindow + glyph), 0xFF);
        m.fill(kWindow + glyph, 0x00, 32);        // lands nowhere
        EXPECT_EQ(rig.cell(0, 0), 0x0720);         // text memory is not the window
        openCharGen(rig);
        EXPECT_EQ(m.read8(kWindow + glyph + 1), 0xF1);

        // With the window closed again by the mode set, the restored glyph has to be looked up in
        // font RAM directly.
        rig.int10(0x0003);                         // a mode set restores the ROM glyph and closes
        EXPECT_EQ(m.read8(kWindow + glyph), 0xFF);
        EXPECT_EQ(rig.video.fontRam()[glyph + 1], fontByte(0xCF, 1 + skip));
    }
}

TEST(FontRam, WritesReachTheMaskedPlanesAndReadsTheSelectedOne) {
    struct Case {
        uint8_t mapMask;
        bool oddEven;
        uint32_t address;
        uint8_t planes;   // the planes that must hold the byte at offset 1F0h
    };
    const Case cases[] = {
        {0x05, false, 0x1F0, 0x05},
        {0x0F, false, 0x1F0, 0x0F},
        {0x0F, true, 0x1F1, 0x0A},   // odd address: planes 1 and 3, at the even offset
        {0x0F, true, 0x1F0, 0x05},
        {0x0B, true, 0x1F0, 0x01},   // the mask still applies
        {0x00, false, 0x1F0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mapMask) + (c.oddEven ? " odd/even" : "") + " @" + std::to_string(c.address));
        VideoRig rig(Adapter::Vga);
        rig.outIndexed(0x3C4, 2, c.mapMask);
        // Bit 2 of this register turns odd/even addressing off: 03h leaves it on for writes, 07h
        // makes them sequential.
        rig.outIndexed(0x3C4, 4, c.oddEven ? 0x03 : 0x07);
        rig.outIndexed(0x3CE, 6, 0x04);
        rig.memory().write8(kWindow + c.address, 0x5A);
        for (unsigned p = 0; p < 4; ++p)
            EXPECT_EQ(readPlane(rig, p, 0x1F0), (c.planes >> p) & 1 ? 0x5A : 0x00) << "plane " << p;
    }
    // Odd/even reads pick the plane of the pair by the address.
    VideoRig rig(Adapter::Vga);
    // Only plane 3 receives the 33h, which makes it distinguishable from plane 2 at the same
    // offset.
    rig.outIndexed(0x3C4, 2, 0x08);
    rig.outIndexed(0x3C4, 4, 0x07);
    rig.outIndexed(0x3CE, 6, 0x04);
    rig.memory().write8(kWindow + 0x1F0, 0x33);
    rig.outIndexed(0x3CE, 5, 0x10);
    // Selecting plane 2 with odd/even reads on names the pair 2 and 3: address 1F1h reads plane 3
    // at offset 1F0h, address 1F0h reads plane 2, the font RAM.
    rig.outIndexed(0x3CE, 4, 0x02);
    EXPECT_EQ(rig.memory().read8(kWindow + 0x1F1), 0x33);
    EXPECT_EQ(rig.memory().read8(kWindow + 0x1F0), rig.video.fontRam()[0x1F0]);
}

TEST(FontRam, UserGlyphsLandInTheirMapsSlots) {
    struct Case {
        Adapter adapter;
        uint16_t ax;
        uint8_t block, height;
        uint16_t first, count;
        unsigned map;       // where they must land
        unsigned written;   // how many fit below code 256
    };
    // Block 7 asks for five glyphs from code FEh, but only FEh and FFh exist, so two are written.
    // On the EGA only the low two bits of the block count, and 5 becomes map 1.
    const Case cases[] = {
        {Adapter::Vga, 0x1100, 0, 14, 0xCF, 1, 0, 1},   // lines past the height keep the ROM's
        {Adapter::Vga, 0x1110, 4, 14, 0x10, 3, 4, 3},
        {Adapter::Vga, 0x1100, 7, 8, 0xFE, 5, 7, 2},
        {Adapter::Ega, 0x1100, 5, 14, 0x41, 2, 1, 2},   // an EGA has four maps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.block));
        VideoRig rig(c.adapter);
        const uint16_t seg = 0x3000;
        for (unsigned k = 0; k < 256u * c.height; ++k) rig.memory().write8(FarPtr(seg, uint16_t(0x100 + k)), uint8_t(0x80 + k));
        Regs r;
        r.ax = c.ax;
        r.bx = uint16_t((c.height << 8) | c.block);
        r.cx = c.count;
        r.dx = c.first;
        r.es = seg;
        r.bp = 0x100;
        r = rig.int10(r);
        EXPECT_FALSE(r.carry());
        const uint8_t* font = rig.video.fontRam();
        for (unsigned i = 0; i < c.written; ++i)
            for (unsigned l = 0; l < c.height; ++l)
                ASSERT_EQ(font[glyphAt(c.map, c.first + i) + l], uint8_t(0x80 + i * c.height + l))
                    << i << " line " << l;
        // The line just below the loaded glyph must be untouched: map 0 still has the ROM font's
        // line there, while the other maps start out empty.
        EXPECT_EQ(font[glyphAt(c.map, c.first) + c.height], c.map == 0 ? fontByte(c.first, c.height) : 0);
        // Had the third glyph of the block 7 case wrapped to code 0, its first byte would be 90h
        // instead of zero.
        if (c.map != 0) {
            EXPECT_EQ(font[glyphAt(c.map, 0)], 0);   // nothing wrapped round
        }
    }
}

TEST(FontRam, RomFontsLoadIntoBlocksAndTheBlockSpecifierPicksTheShownMaps) {
    VideoRig rig(Adapter::Vga);
    // BL names the target block: the 16-line font goes to block 2, the 14-line one to block 1 and
    // the 8-line one to block 3.
    rig.int10(0x1104, 0x0002);
    rig.int10(0x1111, 0x0001);
    rig.int10(0x1102, 0x0003);
    const uint8_t* font = rig.video.fontRam();
    for (unsigned l = 0; l < 16; ++l) EXPECT_EQ(font[glyphAt(2, 'A') + l], fontByte('A', l));
    for (unsigned l = 0; l < 14; ++l) EXPECT_EQ(font[glyphAt(1, 'A') + l], fontByte('A', l + 1));
    EXPECT_EQ(font[glyphAt(1, 'A') + 14], 0);
    // The first row of the 8-line glyph is the OR of the first two lines of the tall one.
    EXPECT_EQ(font[glyphAt(3, 'A')], fontByte('A', 0) | fontByte('A', 1));

    struct Case {
        Adapter adapter;
        uint8_t bl;
        uint8_t bit3Clear, bit3Set;
    };
    // Bits 0, 1 and 4 of BL form the map for characters with attribute bit 3 clear, bits 2, 3 and
    // 5 the one for bit 3 set. 12h has bits 1 and 4, giving 2 + 4 = 6 and 0. An EGA ignores bits 4
    // and 5, so 3Fh gives 3 and 3.
    const Case cases[] = {
        {Adapter::Vga, 0x00, 0, 0}, {Adapter::Vga, 0x04, 0, 1}, {Adapter::Vga, 0x01, 1, 0},
        {Adapter::Vga, 0x12, 6, 0}, {Adapter::Vga, 0x3F, 7, 7}, {Adapter::Ega, 0x3F, 3, 3},
    };
    for (const Case& c : cases) {
        VideoRig r(c.adapter);
        r.int10(0x1103, c.bl);
        ScreenView v = r.video.view();
        EXPECT_EQ(v.fontMapA, c.bit3Clear) << int(c.bl);
        EXPECT_EQ(v.fontMapB, c.bit3Set) << int(c.bl);
        r.int10(0x0003);
        EXPECT_EQ(r.video.view().fontMapB, 0);
    }

    VideoRig ega(Adapter::Ega);
    ega.int10(0x1104, 0x0002);   // no 8x16 font on an EGA
    EXPECT_EQ(ega.video.fontRam()[glyphAt(2, 'A')], 0);
}

TEST(FontRam, FontInformationPointsAtTheRomCopies) {
    struct Case {
        Adapter adapter;
        uint8_t bh;
        unsigned height;   // of the table ES:BP points at; 0: not answered
        uint16_t cx;
    };
    // CX reports the character height of the current mode, not that of the table asked for: BH = 2
    // on a VGA points at 14-line glyphs and still returns 16.
    const Case cases[] = {
        {Adapter::Vga, 6, 16, 16}, {Adapter::Vga, 2, 14, 16}, {Adapter::Vga, 3, 8, 16},
        {Adapter::Vga, 1, 16, 16},   // INT 43h: the font of the current height
        {Adapter::Ega, 1, 14, 14},   {Adapter::Ega, 6, 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bh));
        VideoRig rig(c.adapter);
        Regs r = rig.int10(0x1130, uint16_t(c.bh << 8));
        EXPECT_EQ(r.carry(), c.height == 0);
        if (c.height == 0) continue;
        EXPECT_EQ(r.cx, c.cx);
        // DL is the number of text rows minus one.
        EXPECT_EQ(r.dl(), 24);
        // ROM tables are packed at the font's height, unlike the 32-byte slots of font RAM: 'A' in
        // the 14-line table starts at 65 * 14 = 910.
        const uint8_t* rom = rig.video.romFont().table(c.height);
        for (unsigned k = 0; k < c.height; ++k)
            EXPECT_EQ(rig.memory().read8(FarPtr(r.es, uint16_t(r.bp + 'A' * c.height + k))), rom['A' * c.height + k]);
    }
}

TEST(FontRam, ACgaHasNoWindowAndNoCharacterGeneratorPorts) {
    VideoRig rig(Adapter::Cga);
    // The same port writes that open the window on an EGA or VGA must have no effect here.
    openCharGen(rig);
    EXPECT_EQ(rig.machine.in(0x3C5), 0xFF);
    rig.memory().write8(kWindow + 5, 0x42);
    EXPECT_EQ(rig.memory().read8(kWindow + 5), 0x42);   // plain RAM
    EXPECT_NE(rig.video.fontRam()[5], 0x42);
}

TEST(FontRam, AMissingOrDamagedFontLeavesBlankGlyphsAndSaysWhy) {
    const std::string trace = tempPath("font_trace.txt");
    const std::string fonts[] = {
        tempPath("absent.psf.gz"),
        writeFile("damaged.psf", std::vector<uint8_t>(100, 0x36), false),
    };
    for (const std::string& font : fonts) {
        // The trace path is shared by both cases, so the old file goes first; otherwise the first
        // case's message could satisfy the second.
        std::remove(trace.c_str());
        VideoRig rig(Adapter::Vga, settingsWithFont(font, trace));
        EXPECT_NE(rig.video.fontError().find(font), std::string::npos) << rig.video.fontError();
        EXPECT_TRUE(rig.video.romFont().blank());
        EXPECT_EQ(rig.video.fontRam()['A' * 32 + 3], 0);
        EXPECT_EQ(rig.bda8(bda::kVideoMode), 3);   // the machine runs on
        // The rig is still alive at this point, so the message must already have reached the file,
        // not wait for the machine's destruction.
        std::ifstream in(trace);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("ROM font not loaded"), std::string::npos);
        EXPECT_NE(text.str().find(font), std::string::npos);
    }
    // The counterpart: with the default settings the font loads and no error is reported.
    VideoRig good(Adapter::Vga);
    EXPECT_TRUE(good.video.fontError().empty());
}

}  // namespace
}  // namespace vpc::testing
