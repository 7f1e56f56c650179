// The floating arrow on the assembled virtual PC, called through the real
// binding: a small program whose table lists a procedure module and
// ZULMOUSE.BIN.  The arrow's glyphs in font RAM are checked against the
// ROM glyphs of the covered characters with the masks laid over them
// pixel by pixel.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "binding/code.h"
#include "frontend/headless/screen_picture.h"
#include "frontend/render/text_mode_renderer.h"
#include "binding/module.h"
#include "binding/routine.h"
#include "mouse/zul_glyphs.h"
#include "mouse/zulmouse.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/video/video.h"
#include "runtime/program_host.h"
#include "support/fake_frontend.h"
#include "video/video_fixture.h"

namespace mouse {
namespace {

namespace mm = vpc::memory_map;
using RoutineKind = bind::layout::RoutineKind;

// The demo's parameter block: arrow codes, indicator codes, arrow wanted.
constexpr std::string_view kDemoBlock = "\xCF\xD0\xE1\xCE\xD8\xE2\xD5\xE4\xD3\xE5\xD1\xE6\xC6\xE7\x01";

struct Globals : bind::Group<Globals> {
    using Group::Group;
    bind::Str<15> BLOCK{this};   // each holds the start of the demo block
    bind::Str<14> BLOCK14{this};
    bind::Str<13> BLOCK13{this};
    bind::Str<16> BLOCK16{this};
};

bind::Table table() {
    return {{"MAIN.PRC", false, {{"MAIN", RoutineKind::Procedure, {}}}},
            {"ZULMOUSE.BIN",
             true,
             {{"ZULMOUSE_ON", RoutineKind::ExtensionFunction, {bind::SlotType::String}},
              {"ZULMOUSE_OFF", RoutineKind::ExtensionProcedure, {}}}}};
}

vpc::Settings settingsFor(vpc::Adapter adapter, bool mouse, const std::string& font) {
    vpc::Settings s;
    s.adapter = adapter;
    s.mouse = mouse;
    s.fontFile = font.empty() ? vpc::testing::fixtureFontPath() : font;
    s.dataDir = vpc::testing::tempPath("zul-data");
    return s;
}

constexpr unsigned kMapBytes = 256 * 32;
using FontMap = std::vector<uint8_t>;

struct ArrowProgram {
    // With the test's own font, in which every glyph line differs, unless
    // `font` names another.
    explicit ArrowProgram(vpc::Adapter adapter = vpc::Adapter::Vga, bool mouse = true, const std::string& font = "")
        : pc(fe, settingsFor(adapter, mouse, font)), host(pc) {
        bind::Code code;
        code.procedure("MAIN", {}, [](bind::Activation&) {});
        registerZulmouse(code);
        host.build(table(), code, bind::layoutOf<Globals>());
        g.emplace(host.globals<Globals>());
        for (const bind::StrRef& b : {bind::StrRef(g->BLOCK), bind::StrRef(g->BLOCK14), bind::StrRef(g->BLOCK13),
                                     bind::StrRef(g->BLOCK16)})
            memory().write(b.address(), kDemoBlock.data(), std::min<size_t>(b.length(), kDemoBlock.size()));
        on.emplace(host.binder(), "ZULMOUSE_ON");
        off.emplace(host.binder(), "ZULMOUSE_OFF");
    }

    vpc::Memory& memory() { return pc.memory(); }
    const bind::Module& module() { return host.binder().module("ZULMOUSE.BIN"); }
    FontMap fontMap0() const {
        const uint8_t* f = const_cast<vpc::Pc&>(pc).video().fontRam();
        return FontMap(f, f + kMapBytes);
    }

    vpc::Regs int33(uint16_t ax) {
        vpc::Regs r;
        r.ax = ax;
        return pc.int86(0x33, r);
    }
    // A driver report in its own units (pixels while the arrow is active);
    // one the driver cannot take before a tick has run since the last
    // change of buttons is given again after a tick.
    void report(int x, int y, uint8_t buttons = 0) {
        const vpc::MouseEvent e{vpc::MouseEvent::Space::DriverUnits, int16_t(x), int16_t(y), buttons};
        if (pc.mouse().accept(e) != vpc::InputDevice::Result::Busy) return;
        pc.machine().sleep(vpc::Machine::tickTimeUs(1) + 1);
        EXPECT_EQ(pc.mouse().accept(e), vpc::InputDevice::Result::Taken);
    }

    uint32_t cellAddress(unsigned col, unsigned row) const { return (uint32_t(mm::kColourTextSeg) << 4) + (row * 80 + col) * 2; }
    uint8_t charAt(unsigned col, unsigned row) { return memory().read8(cellAddress(col, row)); }
    void put(unsigned col, unsigned row, uint8_t ch) { memory().write16(cellAddress(col, row), uint16_t(0x1700 | ch)); }

    vpc::testing::FakeFrontend fe;
    vpc::Pc pc;
    rt::ProgramHost host;
    std::optional<Globals> g;
    std::optional<bind::Function<int64_t>> on;
    std::optional<bind::Routine> off;
};

// The four glyphs the arrow block should show: the ROM glyphs of the
// covered characters (top-left, top-right, bottom-left, bottom-right) with
// the masks laid over them, pixel by pixel, tip at (pixel, scanLine).
std::array<std::vector<uint8_t>, 4> expectedGlyphs(const FontMap& rom, const std::array<uint8_t, 4>& chars,
                                                   unsigned height, unsigned pixel, unsigned scanLine) {
    std::array<std::vector<uint8_t>, 4> out;
    for (auto& g : out) g.assign(height, 0);
    for (unsigned line = 0; line < 2 * height; ++line) {
        for (unsigned p = 0; p < 16; ++p) {
            const unsigned cell = (line < height ? 0 : 2) + (p < 8 ? 0 : 1);
            const unsigned bit = 7 - p % 8;
            bool on = (rom[chars[cell] * 32 + line % height] >> bit) & 1;
            const int i = int(line) - int(scanLine), j = int(p) - int(pixel);
            if (i >= 0 && i < 16 && j >= 0 && j < 8) {
                on = (on && ((zul::kArrowAnd[size_t(i)] >> (7 - j)) & 1)) || ((zul::kArrowOr[size_t(i)] >> (7 - j)) & 1);
            }
            if (on) out[cell][line % height] = uint8_t(out[cell][line % height] | (1u << bit));
        }
    }
    return out;
}

std::vector<uint8_t> glyphIn(const FontMap& map, uint8_t code, unsigned height) {
    return std::vector<uint8_t>(map.begin() + code * 32, map.begin() + code * 32 + height);
}

struct MoveCase {
    const char* what;
    unsigned col, row, pixel, scanLine;
    std::array<uint8_t, 4> chars;   // under the block: top-left, top-right, bottom-left, bottom-right
    std::array<int, 4> codes;       // what the cells show; -1: the cell does not exist
};

// With the ROM font as it was before the module started, the cells of one
// case and their expected glyphs.
void checkMove(ArrowProgram& p, const FontMap& rom, const MoveCase& c, unsigned height) {
    SCOPED_TRACE(::testing::Message() << c.what << ": cell (" << c.col << ", " << c.row << ") pixel " << c.pixel
                                      << " line " << c.scanLine << " height " << height);
    p.int33(0x02);   // hidden while the screen is written, as the library does
    for (unsigned k = 0; k < 4; ++k)
        if (c.codes[k] >= 0) p.put(c.col + (k & 1), c.row + (k >> 1), c.chars[k]);
    p.int33(0x01);
    // Neighbours that a block clipped at the edge must not reach.
    const uint8_t beyondRight = p.charAt(0, c.row), beyondBelow = p.charAt(c.col, 0);
    p.report(int(c.col * 8 + c.pixel), int(c.row * height + c.scanLine));

    const FontMap now = p.fontMap0();
    const auto expected = expectedGlyphs(rom, c.chars, height, c.pixel, c.scanLine);
    for (unsigned k = 0; k < 4; ++k) {
        SCOPED_TRACE(::testing::Message() << "cell " << k);
        if (c.codes[k] < 0) continue;
        EXPECT_EQ(p.charAt(c.col + (k & 1), c.row + (k >> 1)), c.codes[k]);
        EXPECT_EQ(glyphIn(now, uint8_t(c.codes[k]), height), expected[k]);
    }
    if (c.codes[1] < 0) {
        EXPECT_EQ(p.charAt(0, c.row), beyondRight);
    }
    if (c.codes[2] < 0) {
        EXPECT_EQ(p.charAt(c.col, 0), beyondBelow);
    }
}

const MoveCase kMoves[] = {
    {"plain text", 10, 6, 5, 9, {'A', 'B', 'C', 'D'}, {0xCF, 0xE1, 0xCE, 0xE2}},
    {"tip at the cell's corner", 30, 10, 0, 0, {'x', 'y', 'z', 'w'}, {0xCF, 0xE1, 0xCE, 0xE2}},
    {"double box corner top right, tee bottom right", 19, 4, 7, 3, {' ', 0xC9, ' ', 0xCC}, {0xCF, 0xD0, 0xCE, 0xD8}},
    {"corner under the tip", 20, 4, 2, 12, {0xC9, 0xCD, 0xBA, ' '}, {0xCF, 0xD0, 0xCE, 0xE2}},
    {"column 79", 79, 8, 3, 5, {'E', ' ', 'F', ' '}, {0xCF, -1, 0xCE, -1}},
    {"row 24", 40, 24, 6, 4, {'G', 'H', ' ', ' '}, {0xCF, 0xE1, -1, -1}},
    {"column 79 on row 24", 79, 24, 1, 2, {'I', ' ', ' ', ' '}, {0xCF, -1, -1, -1}},
};

TEST(Zulmouse, GlyphsAfterAMoveAreTheCoveredCharactersWithTheArrowShifted) {
    for (vpc::Adapter adapter : {vpc::Adapter::Vga, vpc::Adapter::Ega}) {
        const unsigned height = adapter == vpc::Adapter::Vga ? 16 : 14;
        ArrowProgram p(adapter);
        const FontMap rom = p.fontMap0();
        ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
        EXPECT_EQ(arrowRowHeight(p.module()), height);
        EXPECT_EQ(arrowRowHeight(p.host.binder()), height);
        p.int33(0x01);
        for (const MoveCase& c : kMoves) checkMove(p, rom, c, height);
    }
}

// After a redraw the adapter's registers are back in text mode's setting,
// with the monochrome memory map in mode 7.
TEST(Zulmouse, TheCharacterGeneratorIsClosedAsTheModeWants) {
    for (uint16_t mode : {0x03, 0x07}) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        ArrowProgram p;
        p.pc.int86(0x10, [&] { vpc::Regs r; r.ax = mode; return r; }());
        ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
        p.int33(0x01);
        p.report(300, 200);
        const vpc::vga::VgaRegisters& regs = p.pc.video().registers();
        EXPECT_EQ(regs.seq.get(vpc::vga::seq::kMapMask), 0x03);
        EXPECT_EQ(regs.seq.get(vpc::vga::seq::kMemoryMode), 0x03);
        EXPECT_EQ(regs.gc.get(vpc::vga::gc::kMode), 0x10);
        EXPECT_EQ(regs.gc.get(vpc::vga::gc::kMisc), mode == 7 ? 0x0A : 0x0E);
        EXPECT_EQ(regs.gc.get(vpc::vga::gc::kReadMapSelect), 0x00);
        const uint16_t seg = mode == 7 ? mm::kMonoTextSeg : mm::kColourTextSeg;
        EXPECT_EQ(p.memory().read8((uint32_t(seg) << 4) + (12 * 80 + 37) * 2), 0xCF);
    }
}

TEST(Zulmouse, ShowDrawsNearTheCornerAndHideAndAPressGiveTheCharactersBack) {
    ArrowProgram p;
    for (unsigned k = 0; k < 4; ++k) p.put(k & 1, k >> 1, uint8_t('a' + k));
    ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
    EXPECT_EQ(p.charAt(0, 0), 'a');                       // nothing drawn before the first show
    p.int33(0x01);
    EXPECT_EQ(p.charAt(0, 0), 0xCF);                      // at (3, 3), where the driver put the pointer
    EXPECT_EQ(p.charAt(1, 1), 0xE2);
    p.int33(0x02);
    EXPECT_EQ(p.charAt(0, 0), 'a');
    EXPECT_EQ(p.charAt(1, 1), 'd');
    p.report(100, 100);                                   // hidden: a move draws nothing
    EXPECT_EQ(p.charAt(12, 6), ' ');

    p.put(12, 6, 'P');
    p.int33(0x01);                                        // back at the last place the driver reported
    p.report(12 * 8, 6 * 16 + 1);
    EXPECT_EQ(p.charAt(12, 6), 0xCF);
    EXPECT_EQ(p.charAt(0, 0), 'a');                       // the old place given back
    p.report(12 * 8, 6 * 16, vpc::mouse_button::Left);
    EXPECT_EQ(p.charAt(12, 6), 'P');
    p.report(14 * 8, 6 * 16);                             // released, moved: still hidden by the press
    EXPECT_EQ(p.charAt(14, 6), ' ');
    p.report(14 * 8, 6 * 16, vpc::mouse_button::Right);
    p.int33(0x01);                                        // the next show brings it back
    EXPECT_EQ(p.charAt(14, 6), 0xCF);
}

TEST(Zulmouse, OffRestoresTheRomFontTheVectorAndTheDriver) {
    ArrowProgram p;
    const FontMap rom = p.fontMap0();
    const vpc::FarPtr driver = p.pc.machine().vector(0x33);
    ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
    EXPECT_NE(p.pc.machine().vector(0x33), driver);
    p.int33(0x01);
    p.report(200, 120);
    EXPECT_NE(p.fontMap0(), rom);

    (*p.off)();
    EXPECT_EQ(p.fontMap0(), rom);
    EXPECT_EQ(p.pc.machine().vector(0x33), driver);
    EXPECT_EQ(arrowRowHeight(p.module()), 0);
    EXPECT_EQ(p.charAt(25, 7), ' ');                      // the mode set again cleared the screen
    // The driver counts in text units again.
    p.int33(0x01);
    p.report(25 * 8 + 5, 7 * 8);
    vpc::Regs at = p.int33(0x03);
    EXPECT_EQ(at.cx, 25 * 8);
    (*p.off)();                                           // off twice: nothing more happens
    EXPECT_EQ(p.pc.machine().vector(0x33), driver);

    // On again after off starts afresh.
    EXPECT_EQ((*p.on)(p.g->BLOCK), 1);
    EXPECT_NE(p.pc.machine().vector(0x33), driver);
}

TEST(Zulmouse, OffLeavesAVectorAnotherProgramHookedSince) {
    ArrowProgram p;
    ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
    vpc::Machine& m = p.pc.machine();
    const vpc::FarPtr ours = m.vector(0x33);
    const uint16_t seg = m.allocateSystemSegment(1);
    const vpc::FarPtr other = m.defineNative(vpc::FarPtr(seg, 0), [&](vpc::Regs& r) { m.callFar(ours, r); });
    m.setVector(0x33, other);
    (*p.off)();
    EXPECT_EQ(m.vector(0x33), other);
    p.int33(0x01);                                        // passes through the module to the driver
    EXPECT_EQ(p.charAt(0, 0), ' ');
    p.int33(0x02);

    // Started again, the module is reached through the other hook and
    // still chains to the driver: no loop, and the arrow works.
    ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
    EXPECT_EQ(m.vector(0x33), other);
    p.int33(0x01);
    p.report(80, 32);
    EXPECT_EQ(p.charAt(10, 2), 0xCF);
    EXPECT_EQ(p.int33(0x00).ax, 0xFFFF);                  // the driver answers through both hooks
}

TEST(Zulmouse, ASecondOnCountsWithoutReloadingAnything) {
    ArrowProgram p;
    ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
    const vpc::FarPtr hooked = p.pc.machine().vector(0x33);
    const FontMap loaded = p.fontMap0();
    p.g->BLOCK = "AAAAAAAAAAAAAA\x01";                    // other codes: a reload would show in them
    EXPECT_EQ((*p.on)(p.g->BLOCK), 2);
    EXPECT_EQ((*p.on)(p.g->BLOCK13), 3);                 // counted before the length is looked at
    EXPECT_EQ(p.fontMap0(), loaded);
    EXPECT_EQ(p.pc.machine().vector(0x33), hooked);
}

// Lines 0-15 of the indicator glyphs as the program shows them.
TEST(Zulmouse, ArrowFlagZeroLoadsOnlyTheIndicatorGlyphs) {
    ArrowProgram p;
    const FontMap rom = p.fontMap0();
    const vpc::FarPtr driver = p.pc.machine().vector(0x33);
    p.memory().write8(p.g->BLOCK.address() + 14, 0);
    ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
    EXPECT_EQ(p.pc.machine().vector(0x33), driver);
    EXPECT_EQ(arrowRowHeight(p.module()), 0);
    const FontMap now = p.fontMap0();
    struct Glyph { uint8_t code; std::vector<uint8_t> lines; };
    const Glyph glyphs[] = {
        {0xD5, {0x00, 0xFF, 0xC0, 0xD8, 0xCC, 0xC6, 0xC3, 0xC3, 0xC6, 0xCC, 0xD8, 0xC0, 0xFF, 0x00, 0x00, 0x00}},
        {0xE5, {0x00, 0xFE, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0xFE, 0x00, 0x00, 0x00}},
        {0xD1, {0x00, 0x07, 0x1C, 0x30, 0x63, 0xC7, 0xC7, 0xC7, 0xC7, 0x63, 0x30, 0x1C, 0x07, 0x00, 0x00, 0x00}},
        {0xE7, {0x00, 0xC0, 0x70, 0x18, 0x0C, 0x06, 0x06, 0x06, 0x06, 0x0C, 0x18, 0x70, 0xC0, 0x00, 0x00, 0x00}},
    };
    for (const Glyph& g : glyphs) EXPECT_EQ(glyphIn(now, g.code, 16), g.lines) << std::hex << int(g.code);
    for (uint8_t code : {0xCF, 0xD0, 0xE1, 0xCE, 0xD8, 0xE2}) EXPECT_EQ(glyphIn(now, code, 16), glyphIn(rom, code, 16));
    p.int33(0x01);                                        // the driver's own pointer, no arrow
    p.report(80, 80);
    EXPECT_NE(p.charAt(10, 5), 0xCF);
}

TEST(Zulmouse, OnReturnsZeroWhereItCannotRun) {
    struct Case {
        const char* what;
        vpc::Adapter adapter;
        uint8_t mode;           // the BIOS mode byte; 0: leave mode 3
        uint8_t rowsMinusOne;   // poked after the mode; 0: leave it
        int block;              // 15, 14, 13 or 16 bytes
        int64_t want;
    };
    const Case cases[] = {
        {"no EGA or VGA", vpc::Adapter::Cga, 0, 0, 15, 0},
        {"13-byte block", vpc::Adapter::Vga, 0, 0, 13, 0},
        {"16-byte block", vpc::Adapter::Vga, 0, 0, 16, 0},
        {"14-byte block: indicators only", vpc::Adapter::Vga, 0, 0, 14, 1},
        {"40-column mode", vpc::Adapter::Vga, 1, 0, 15, 0},
        {"43 rows", vpc::Adapter::Ega, 0, 42, 15, 0},
        {"monochrome text", vpc::Adapter::Vga, 7, 0, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrowProgram p(c.adapter);
        const vpc::FarPtr driver = p.pc.machine().vector(0x33);
        if (c.mode) p.memory().write8(mm::bda(vpc::bda::kVideoMode), uint8_t(c.mode));
        const FontMap before = p.fontMap0();
        if (c.rowsMinusOne) p.memory().write8(mm::bda(vpc::bda::kRowsMinusOne), c.rowsMinusOne);
        const bind::StrRef block = c.block == 15 ? bind::StrRef(p.g->BLOCK)
                                   : c.block == 14 ? bind::StrRef(p.g->BLOCK14)
                                   : c.block == 13 ? bind::StrRef(p.g->BLOCK13)
                                                   : bind::StrRef(p.g->BLOCK16);
        EXPECT_EQ((*p.on)(block), c.want);
        if (c.want == 0) {
            EXPECT_EQ(p.fontMap0(), before);
            EXPECT_EQ(p.pc.machine().vector(0x33), driver);
            EXPECT_EQ((*p.on)(p.g->BLOCK), c.block == 15 ? 0 : 1) << "not counted as on";
        }
    }
}

TEST(Zulmouse, WithoutADriverOnlyTheIndicatorsAreLoaded) {
    ArrowProgram p(vpc::Adapter::Vga, false);
    const vpc::FarPtr none = p.pc.machine().vector(0x33);
    EXPECT_EQ((*p.on)(p.g->BLOCK), 1);
    EXPECT_EQ(p.pc.machine().vector(0x33), none);
    EXPECT_EQ(arrowRowHeight(p.module()), 0);
    EXPECT_EQ(p.fontMap0()[0xD5 * 32 + 1], 0xFF);
}

// The arrow as the window shows it, over the corner of a double-line box:
// the arrow's pixels in the foreground, its outline in the background,
// and the box's ninth column unbroken under it.  The picture is written
// as the headless png command writes it.
TEST(Zulmouse, TheWindowShowsTheArrowOverABoxCorner) {
    const std::string romFont = "/usr/share/consolefonts/default8x16.psf.gz";
    if (!std::filesystem::exists(romFont)) GTEST_SKIP() << "no console font at " << romFont;
    ArrowProgram p(vpc::Adapter::Vga, true, romFont);
    ASSERT_EQ((*p.on)(p.g->BLOCK), 1);
    for (unsigned col = 20; col <= 50; ++col) {
        p.put(col, 4, col == 20 ? 0xC9 : col == 50 ? 0xBB : 0xCD);
        p.put(col, 12, col == 20 ? 0xC8 : col == 50 ? 0xBC : 0xCD);
    }
    for (unsigned row = 5; row < 12; ++row)
        for (unsigned col = 20; col <= 50; ++col) p.put(col, row, col == 20 || col == 50 ? 0xBA : ' ');
    p.put(60, 10, 0xDB);   // a full block: the foreground colour
    constexpr unsigned kCol = 20, kRow = 4, kPixel = 4, kLine = 4;
    p.int33(0x01);
    p.report(kCol * 8 + kPixel, kRow * 16 + kLine);

    render::TextModeRenderer renderer;
    renderer.render(p.pc.video().view(), {});
    const render::Image& image = renderer.image();
    const uint32_t background = image.at(9 * 30, 16 * 8), foreground = image.at(9 * 60, 16 * 10);
    ASSERT_NE(background, foreground);
    for (unsigned i = 0; i < zul::kMaskLines; ++i) {
        for (unsigned j = 0; j < 8; ++j) {
            const unsigned across = kPixel + j, line = kLine + i;   // in the 2 x 2 block
            const int x = int(9 * (kCol + across / 8) + across % 8), y = int(16 * kRow + line);
            SCOPED_TRACE(::testing::Message() << "mask line " << i << " bit " << j << " at (" << x << ", " << y << ")");
            const bool drawn = (zul::kArrowOr[i] >> (7 - j)) & 1, cleared = !((zul::kArrowAnd[i] >> (7 - j)) & 1);
            if (drawn) {
                EXPECT_EQ(image.at(x, y), foreground);
            } else if (cleared) {
                EXPECT_EQ(image.at(x, y), background);
            }
        }
    }
    for (int y = 16 * int(kRow); y < 16 * int(kRow + 1); ++y) EXPECT_EQ(image.at(9 * 21 + 8, y), image.at(9 * 21 + 7, y)) << y;

    headless::ScreenPicture picture;
    picture.take(p.pc.video().view());
    const std::string path = ::testing::TempDir() + "zulmouse-arrow.png";
    EXPECT_EQ(picture.writePng(path, {}), std::nullopt);
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace mouse
