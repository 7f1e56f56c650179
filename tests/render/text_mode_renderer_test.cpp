// The pixel renderer on fixed inputs: the ninth dot, glyphs redefined in
// font RAM and the second map, blink phases, cursor shapes, the
// underline, and drawing only what changed.
#include <gtest/gtest.h>

#include "frontend/render/blink_phase.h"
#include "frontend/render/text_mode_renderer.h"
#include "render_fixture.h"

namespace render::testing {
namespace {

using Art = std::vector<std::string>;
constexpr BlinkPhase kOn{true, true};

TEST(TextModeRenderer, NinthDotRepeatsTheEighthOnlyForLineGraphics) {
    struct Case {
        uint8_t ch;
        int cellWidth;
        bool lineGraphics;
        Art expected;
    };
    const Case cases[] = {
        {0x41, 9, true, {"700000070", "000000070"}},
        {0xC4, 9, true, {"700000077", "000000077"}},
        {0xDF, 9, true, {"700000077", "000000077"}},
        {0xBF, 9, true, {"700000070", "000000070"}},    // just below the range
        {0xE0, 9, true, {"700000070", "000000070"}},    // just above it
        {0xC4, 9, false, {"700000070", "000000070"}},
        {0xC4, 8, true, {"70000007", "00000007"}},      // 8-dot cells have no ninth dot
    };
    for (const Case& c : cases) {
        ViewRig rig(1, 1);
        rig.view.cellHeight = 2;
        rig.view.cellWidth = c.cellWidth;
        rig.view.lineGraphics = c.lineGraphics;
        rig.glyph(0, c.ch, {0x81, 0x01});
        rig.put(0, 0, c.ch, 0x07);
        TextModeRenderer r;
        r.render(rig.view, kOn);
        EXPECT_EQ(cellArt(r.image(), rig.view, 0, 0), c.expected)
            << "char " << std::hex << int(c.ch) << " width " << std::dec << c.cellWidth << " line graphics "
            << c.lineGraphics;
    }
}

TEST(TextModeRenderer, RedefinedGlyphRedrawsEveryCellShowingItAndNothingElse) {
    ViewRig rig(4, 2);
    rig.view.cellHeight = 2;
    rig.glyph(0, 0xCF, {0xF0, 0x0F});
    rig.glyph(0, 'x', {0x18, 0x18});
    rig.put(0, 1, 0xCF, 0x1E);
    rig.put(1, 2, 0xCF, 0x1E);
    rig.put(0, 3, 'x', 0x07);
    TextModeRenderer r;
    EXPECT_EQ(r.render(rig.view, kOn), (Rect{0, 0, 36, 4}));   // the first frame draws everything
    // CFh is a line-drawing code: its ninth dot repeats the eighth.
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 1), (Art{"EEEE11111", "1111EEEEE"}));
    EXPECT_TRUE(r.render(rig.view, kOn).empty());              // nothing changed, nothing drawn

    // A program rewrites the glyph (as the arrow pointer does): both cells
    // that show it change, the others stay.
    rig.glyph(0, 0xCF, {0x80, 0x40});
    EXPECT_EQ(r.render(rig.view, kOn), (Rect{9, 0, 18, 4}));
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 1), (Art{"E11111111", "1E1111111"}));
    EXPECT_EQ(cellArt(r.image(), rig.view, 1, 2), (Art{"E11111111", "1E1111111"}));
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 3), (Art{"000770000", "000770000"}));

    // Lines below the cell height are not shown, so changing them draws nothing.
    rig.fontRam[vpc::fontMapOffset(0) + 0xCF * vpc::kFontGlyphStride + 5] = 0xFF;
    EXPECT_TRUE(r.render(rig.view, kOn).empty());
}

TEST(TextModeRenderer, AttributeBitThreeSelectsMapB) {
    ViewRig rig(2, 1);
    rig.view.cellHeight = 1;
    rig.view.fontMapA = 0;
    rig.view.fontMapB = 5;
    rig.glyph(0, 'A', {0xC0});
    rig.glyph(5, 'A', {0x03});
    rig.put(0, 0, 'A', 0x07);
    rig.put(0, 1, 'A', 0x0F);
    TextModeRenderer r;
    r.render(rig.view, kOn);
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 0), (Art{"770000000"}));
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 1), (Art{"000000FF0"}));
    // Selecting the same map for both again shows map A's glyph in both cells.
    rig.view.fontMapB = 0;
    r.render(rig.view, kOn);
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 1), (Art{"FF0000000"}));
}

TEST(TextModeRenderer, BlinkSwitchChoosesBlinkingTextOrBrightBackground) {
    struct Case {
        bool blinkSwitch;
        bool textOn;
        Art expected;   // glyph line FFh in attribute 9Eh, then a blank line
    };
    const Case cases[] = {
        {true, true, {"EEEEEEEE1", "111111111"}},
        {true, false, {"111111111", "111111111"}},    // the off phase shows only the background
        {false, true, {"EEEEEEEE9", "999999999"}},    // bit 7 makes the background bright
        {false, false, {"EEEEEEEE9", "999999999"}},   // and nothing blinks
    };
    for (const Case& c : cases) {
        ViewRig rig(1, 1);
        rig.view.cellHeight = 2;
        rig.view.blink = c.blinkSwitch;
        rig.glyph(0, 'M', {0xFF, 0x00});
        rig.put(0, 0, 'M', 0x9E);
        TextModeRenderer r;
        r.render(rig.view, BlinkPhase{true, c.textOn});
        EXPECT_EQ(cellArt(r.image(), rig.view, 0, 0), c.expected) << "blink " << c.blinkSwitch << " on " << c.textOn;
        EXPECT_EQ(r.textBlinks(), c.blinkSwitch);
    }
}

TEST(TextModeRenderer, BlinkPhaseChangeRedrawsOnlyBlinkingCells) {
    ViewRig rig(3, 1);
    rig.view.cellHeight = 1;
    rig.glyph(0, 'M', {0xFF});
    rig.put(0, 0, 'M', 0x07);
    rig.put(0, 2, 'M', 0x87);
    TextModeRenderer r;
    r.render(rig.view, kOn);
    EXPECT_EQ(r.render(rig.view, BlinkPhase{true, false}), (Rect{18, 0, 9, 1}));
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 2), (Art{"000000000"}));
}

TEST(TextModeRenderer, CursorCoversItsScanLinesInTheForeground) {
    struct Case {
        int start, end;
        bool phaseOn;
        int firstLine, lastLine;   // lines drawn as cursor; firstLine > lastLine: none
    };
    const Case cases[] = {
        {14, 15, true, 14, 15},   // the underline cursor of a VGA
        {0, 15, true, 0, 15},     // a block
        {6, 7, true, 6, 7},       // a shape given for 8 lines, not emulated
        {12, 31, true, 12, 15},   // an end past the cell stops at its bottom
        {14, 15, false, 1, 0},    // the off phase
    };
    for (const Case& c : cases) {
        ViewRig rig(2, 1);
        rig.view.cursorVisible = true;
        rig.view.cursorRow = 0;
        rig.view.cursorCol = 1;
        rig.view.cursorStart = c.start;
        rig.view.cursorEnd = c.end;
        rig.put(0, 0, ' ', 0x1E);
        rig.put(0, 1, ' ', 0x1E);
        TextModeRenderer r;
        r.render(rig.view, BlinkPhase{c.phaseOn, true});
        Art expected;
        for (int line = 0; line < 16; ++line)
            expected.push_back(line >= c.firstLine && line <= c.lastLine ? "EEEEEEEEE" : "111111111");
        EXPECT_EQ(cellArt(r.image(), rig.view, 0, 1), expected) << c.start << "-" << c.end << " on " << c.phaseOn;
        EXPECT_EQ(cellArt(r.image(), rig.view, 0, 0), rows(16, "111111111"));
        EXPECT_TRUE(r.cursorBlinks());
    }
}

TEST(TextModeRenderer, CursorMoveRedrawsTheTwoCells) {
    ViewRig rig(5, 1);
    rig.view.cursorVisible = true;
    rig.view.cursorStart = 14;
    rig.view.cursorEnd = 15;
    TextModeRenderer r;
    r.render(rig.view, kOn);
    rig.view.cursorCol = 3;
    EXPECT_EQ(r.render(rig.view, kOn), (Rect{0, 0, 36, 16}));
    EXPECT_EQ(r.render(rig.view, BlinkPhase{false, true}), (Rect{27, 0, 9, 16}));
}

TEST(TextModeRenderer, UnderlineForForegroundOneOnBlack) {
    ViewRig rig(2, 1);
    rig.view.cellHeight = 3;
    rig.view.underlineLine = 2;
    rig.put(0, 0, ' ', 0x09);   // bright foreground 1 on black: underlined
    rig.put(0, 1, ' ', 0x07);   // normal text: not
    TextModeRenderer r;
    r.render(rig.view, kOn);
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 0), (Art{"000000000", "000000000", "999999999"}));
    EXPECT_EQ(cellArt(r.image(), rig.view, 0, 1), rows(3, "000000000"));
}

TEST(TextModeRenderer, PaletteChangeRedrawsEverything) {
    ViewRig rig(2, 1);
    rig.view.cellHeight = 1;
    TextModeRenderer r;
    r.render(rig.view, kOn);
    rig.view.palette[0] = 0x123456;
    EXPECT_EQ(r.render(rig.view, kOn), (Rect{0, 0, 18, 1}));
    EXPECT_EQ(r.image().at(0, 0), 0x123456u);
}

TEST(BlinkPhase, FollowsTheVgaFrameCount) {
    // About 70 frames a second: the cursor changes every 8, blinking text every 16.
    struct Case {
        uint64_t us;
        BlinkPhase phase;
    };
    const Case cases[] = {
        {0, {true, true}},          {114000, {true, true}},   {114200, {false, true}},
        {228400, {true, false}},    {342500, {false, false}}, {456600, {true, true}},
    };
    for (const Case& c : cases) {
        const BlinkPhase p = blinkPhaseAt(c.us);
        EXPECT_EQ(p.cursorOn, c.phase.cursorOn) << c.us;
        EXPECT_EQ(p.textOn, c.phase.textOn) << c.us;
    }
    EXPECT_EQ(nextBlinkChangeUs(0, true, false), 114144u);
    EXPECT_EQ(nextBlinkChangeUs(0, false, true), 228288u);
    EXPECT_EQ(nextBlinkChangeUs(114144, true, true), 228288u);
    EXPECT_EQ(nextBlinkChangeUs(5, false, false), UINT64_MAX);
    // The phase does change at the moment given.
    const uint64_t change = nextBlinkChangeUs(0, true, false);
    EXPECT_TRUE(blinkPhaseAt(change - 1).cursorOn);
    EXPECT_FALSE(blinkPhaseAt(change).cursorOn);
}

TEST(BlinkPhase, TheCursorRestsShownAWhileAfterTheLastInput) {
    const uint64_t input = 1'000'000, rest = input + kCursorBlinkUs;
    struct Case {
        const char* what;
        uint64_t us;
        bool cursor, text;
        bool cursorOn;        // blinkPhaseAt(us, input).cursorOn
        uint64_t next;        // nextBlinkChangeUs(us, input, cursor, text)
    };
    const Case cases[] = {
        {"blinking before the rest", input, true, false, true, nextBlinkChangeUs(input, true, false)},
        {"resting: nothing more", rest, true, false, true, UINT64_MAX},
        {"resting, long after", rest + 123'456'789, true, false, true, UINT64_MAX},
        {"resting: the text blinks on", rest, true, true, true, nextBlinkChangeUs(rest, false, true)},
        {"no cursor: only the text", input, false, true, true, nextBlinkChangeUs(input, false, true)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blinkPhaseAt(c.us, input).cursorOn, c.cursorOn) << c.what;
        EXPECT_EQ(nextBlinkChangeUs(c.us, input, c.cursor, c.text), c.next) << c.what;
    }
    // Before the rest the phase is the VGA's; the last step before the rest
    // leads to the rest itself when it hides the cursor, else to nothing.
    for (uint64_t us = rest - 400'000; us < rest; us += 1000) {
        ASSERT_EQ(blinkPhaseAt(us, input), blinkPhaseAt(us)) << us;
        const uint64_t next = nextBlinkChangeUs(us, input, true, false);
        const uint64_t raw = nextBlinkChangeUs(us, true, false);
        if (raw < rest) ASSERT_EQ(next, raw) << us;
        else ASSERT_EQ(next, blinkPhaseAt(us).cursorOn ? UINT64_MAX : rest) << us;
    }
    // An input at the end of time never overflows.
    EXPECT_TRUE(blinkPhaseAt(UINT64_MAX - 1, UINT64_MAX - 5).cursorOn == blinkPhaseAt(UINT64_MAX - 1).cursorOn);
}

}  // namespace
}  // namespace render::testing
