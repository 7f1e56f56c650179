// Pictures of a whole PC's screen: a glyph that a program writes into the
// character generator through the A000h window (as the arrow pointer
// does) shows in every cell holding its code; and the headless `png`
// command writes what the window shows.
#include <gtest/gtest.h>

#include "app/run_binary.h"
#include "frontend/render/text_mode_renderer.h"
#include "platform/core/machine.h"
#include "platform/pc/pc.h"
#include "platform/video/video.h"
#include "png_reader.h"
#include "render_fixture.h"
#include "support/fake_frontend.h"

namespace render::testing {
namespace {

using Art = std::vector<std::string>;

// The arrow's lines, and the character generator opened and closed
// through the sequencer and graphics controller.
constexpr uint8_t kArrow[16] = {0x00, 0x40, 0x60, 0x70, 0x78, 0x7C, 0x7E, 0x78,
                                0x6C, 0x4C, 0x06, 0x06, 0x00, 0x00, 0x00, 0x00};

void outIndexed(vpc::Machine& m, uint16_t port, uint8_t index, uint8_t value) {
    m.out(port, index);
    m.out(uint16_t(port + 1), value);
}

TEST(MachinePicture, GlyphWrittenThroughTheWindowShowsInItsCells) {
    vpc::testing::FakeFrontend fe(vpc::FrontendCaps{vpc::Adapter::Vga, false});
    vpc::Pc pc(fe, vpc::Settings{});
    vpc::Machine& m = pc.machine();
    outIndexed(m, 0x3C4, 2, 0x04);
    outIndexed(m, 0x3C4, 4, 0x07);
    outIndexed(m, 0x3CE, 5, 0x00);
    outIndexed(m, 0x3CE, 6, 0x04);
    outIndexed(m, 0x3CE, 4, 0x02);
    for (uint32_t line = 0; line < 16; ++line) m.memory().write8(0xA0000 + 0xCF * 32 + line, kArrow[line]);
    outIndexed(m, 0x3C4, 2, 0x03);
    outIndexed(m, 0x3C4, 4, 0x03);
    outIndexed(m, 0x3CE, 5, 0x10);
    outIndexed(m, 0x3CE, 6, 0x0E);
    outIndexed(m, 0x3CE, 4, 0x00);
    m.memory().write16(0xB8000 + 2 * (3 * 80 + 7), 0x1ECF);

    const vpc::ScreenView view = pc.video().view();
    TextModeRenderer r;
    r.render(view, BlinkPhase{});
    ASSERT_EQ(r.image().width, 720);
    ASSERT_EQ(r.image().height, 400);
    Art expected;
    for (uint8_t line : kArrow) {
        std::string row;
        for (int bit = 7; bit >= 0; --bit) row += (line >> bit) & 1 ? 'E' : '1';
        row += (line & 1) ? 'E' : '1';   // CFh repeats its eighth dot
        expected.push_back(row);
    }
    EXPECT_EQ(cellArt(r.image(), view, 3, 7), expected);
}

std::optional<Image> picture(const std::string& path) {
    std::string why;
    std::optional<Image> image = readPng(path, why);
    EXPECT_TRUE(image) << path << ": " << why;
    return image;
}

TEST(PngCommand, WritesTheScreenAsTheWindowShowsIt) {
    const std::string a = apptest::writeTemp("screen.png", "");
    const std::string b = apptest::writeTemp("screen-off.png", "");
    const std::string script =
        apptest::writeTemp("png.script", "png \"" + a + "\"\npng \"" + b + "\" blink-off\n");
    apptest::Outcome o = apptest::runEditdem({"--keytest", "--adapter", "vga", "--headless", script});
    ASSERT_EQ(o.status, 0) << o.err;
    auto shown = picture(a);
    auto off = picture(b);
    ASSERT_TRUE(shown && off);
    EXPECT_EQ(shown->width, 720);
    EXPECT_EQ(shown->height, 400);
    EXPECT_EQ(shown->at(0, 0), 0x0000AAu);          // the title bar: white on blue
    EXPECT_EQ(shown->at(4, 16 + 8), 0x000000u);     // row 2 on black
    // The mouse driver's pointer inverts the centre cell: grey background.
    EXPECT_EQ(shown->at(40 * 9, 12 * 16), 0xAAAAAAu);
    // The key test hides the cursor and nothing blinks: both phases look the same.
    EXPECT_EQ(shown->pixels, off->pixels);

    // Without --adapter a headless run has a CGA: 8 x 8 cells.
    o = apptest::runEditdem({"--keytest", "--headless", script});
    ASSERT_EQ(o.status, 0) << o.err;
    auto cga = picture(a);
    ASSERT_TRUE(cga);
    EXPECT_EQ(cga->width, 640);
    EXPECT_EQ(cga->height, 200);
}

TEST(PngCommand, FileThatCannotBeWrittenFailsTheLine) {
    const std::string script = apptest::writeTemp("bad-png.script", "png \"/nonexistent-dir/x.png\"\n");
    apptest::Outcome o = apptest::runEditdem({"--keytest", "--headless", script});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(":1: expectation failed: png"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("cannot create /nonexistent-dir/x.png"), std::string::npos) << o.err;

    const std::string wrong = apptest::writeTemp("wrong-png.script", "png shot.png\npng \"x.png\" later\n");
    o = apptest::runEditdem({"--keytest", "--headless", wrong});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(":1: png: expects \"FILE.png\""), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(":2: png: expects"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace render::testing
