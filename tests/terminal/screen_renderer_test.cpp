// The screen renderer: the bytes of a first frame and of small changes,
// colours in both modes, blinking against bright backgrounds, code page
// 437 glyphs, the cursor, and terminals too small or larger.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/terminal/screen_renderer.h"

namespace terminal {
namespace {

// A small screen of `cols` x `rows` cells, all `ch` in `attr`.
struct Screen {
    Screen(int cols, int rows, uint8_t ch = ' ', uint8_t attr = 0x07) : cells(size_t(cols * rows) * 2) {
        for (size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = ch;
            cells[i + 1] = attr;
        }
        view.cols = cols;
        view.rows = rows;
        view.cursorVisible = false;
        view.cellHeight = 16;
    }
    void set(int row, int col, uint8_t ch, uint8_t attr) {
        cells[size_t(row * view.cols + col) * 2] = ch;
        cells[size_t(row * view.cols + col) * 2 + 1] = attr;
    }
    const vpc::ScreenView& get() {
        view.cells = cells.data();
        return view;
    }
    std::vector<uint8_t> cells;
    vpc::ScreenView view;
};

RendererOptions plain(ColorMode color = ColorMode::Ansi16) { return {color, CursorStyle::Decscusr, false}; }

std::string render(ScreenRenderer& r, Screen& s) {
    std::string out;
    r.render(s.get(), out);
    return out;
}

TEST(ScreenRenderer, FirstFrameThenOnlyWhatChanged) {
    ScreenRenderer r(plain());
    r.setTerminalSize(10, 5);
    Screen s(3, 2);
    s.set(0, 0, 'A', 0x07);
    s.set(0, 1, 'B', 0x07);
    s.set(1, 0, 0x01, 0x1F);
    s.set(1, 1, 0x00, 0x1F);
    s.set(1, 2, 0xFF, 0x1F);
    s.view.cursorVisible = true;
    s.view.cursorRow = 1;
    s.view.cursorCol = 2;
    s.view.cursorStart = 13;
    s.view.cursorEnd = 14;
    EXPECT_EQ(render(r, s),
              "\x1b[0m\x1b[2J"                       // the whole terminal cleared once
              "\x1b[H\x1b[37;40mAB "                 // row 1
              "\r\n\x1b[97;44m\xe2\x98\xba  "         // row 2: 01h as its glyph, 00h and FFh blank
              "\x1b[3 q\b\x1b[?25h");                // a low cursor: underline, one cell back
    EXPECT_EQ(render(r, s), "");                     // nothing changed, nothing written

    s.set(0, 1, 'C', 0x07);
    // Up and back, between a save and a restore of the cursor: its place
    // and the colours in force (row 2's) come back in 4 bytes.
    EXPECT_EQ(render(r, s), "\x1b" "7\x1b[A\b\x1b[37;40mC\x1b" "8");

    s.view.cursorCol = 0;
    EXPECT_EQ(render(r, s), "\r");

    // Cells next to each other share one move and one colour change; the
    // unchanged C between them is written again, shorter than CSI C.
    s.set(0, 0, 'x', 0x07);
    s.set(0, 2, 'y', 0x07);
    EXPECT_EQ(render(r, s), "\x1b" "7\x1b[H\x1b[37;40mxCy\x1b" "8");
}

TEST(ScreenRenderer, LongFramesAreSynchronizedWhenAsked) {
    ScreenRenderer r({ColorMode::Ansi16, CursorStyle::Decscusr, true});
    r.setTerminalSize(80, 25);
    Screen s(80, 25, 'x');
    std::string out = render(r, s);
    EXPECT_EQ(out.substr(0, 8), "\x1b[?2026h");
    EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l");
    s.set(3, 3, 'y', 0x07);
    EXPECT_EQ(render(r, s), "\x1b[4;4Hy");   // a short one goes as it is
}

TEST(ScreenRenderer, ColoursInBothModes) {
    struct Case {
        uint8_t attr;
        bool blink;
        const char* ansi;
        const char* trueColor;
    };
    const Case cases[] = {
        {0x07, true, "37;40", "38;2;170;170;170;48;2;0;0;0"},
        {0x1E, true, "93;44", "38;2;255;255;85;48;2;0;0;170"},
        {0x64, true, "31;43", "38;2;170;0;0;48;2;170;85;0"},       // red on brown
        {0x39, true, "94;46", "38;2;85;85;255;48;2;0;170;170"},
        {0x5D, true, "95;45", "38;2;255;85;255;48;2;170;0;170"},
        {0x28, true, "90;42", "38;2;85;85;85;48;2;0;170;0"},
        // Bit 7: blinking, or with blinking off the bright background.
        {0xC7, true, "5;37;41", "5;38;2;170;170;170;48;2;170;0;0"},
        {0xC7, false, "37;101", "38;2;170;170;170;48;2;255;85;85"},
        {0xF0, false, "30;107", "38;2;0;0;0;48;2;255;255;255"},
    };
    for (const Case& c : cases) {
        for (ColorMode mode : {ColorMode::Ansi16, ColorMode::TrueColor}) {
            ScreenRenderer r(plain(mode));
            r.setTerminalSize(80, 25);
            Screen s(1, 1, 'x', c.attr);
            s.view.blink = c.blink;
            const std::string expected = std::string("\x1b[0m\x1b[2J\x1b[H\x1b[") +
                                         (mode == ColorMode::Ansi16 ? c.ansi : c.trueColor) + "mx\x1b[?25l";
            EXPECT_EQ(render(r, s), expected) << int(c.attr) << (mode == ColorMode::Ansi16 ? " ansi" : " rgb");
        }
    }
}

TEST(ScreenRenderer, MonochromeAttributesAreNotColours) {
    struct Case {
        uint8_t attr;
        bool blink;
        const char* sgr;
    };
    const Case cases[] = {
        {0x07, true, "37;40"},       // normal
        {0x0F, true, "97;40"},       // bright
        {0x01, true, "4;37;40"},     // underlined, not blue
        {0x09, true, "4;97;40"},     // bright underlined
        {0x70, true, "30;47"},       // reverse
        {0x00, true, "30;40"},       // black on black
        {0x1F, true, "97;40"},       // a colour attribute reads as bright text
        {0x87, true, "5;37;40"},     // blinking
        {0xF0, false, "30;107"},     // reverse on the bright background
    };
    for (const Case& c : cases) {
        ScreenRenderer r(plain());
        r.setTerminalSize(80, 25);
        Screen s(1, 1, 'x', c.attr);
        s.view.monochrome = true;
        s.view.blink = c.blink;
        EXPECT_EQ(render(r, s), std::string("\x1b[0m\x1b[2J\x1b[H\x1b[") + c.sgr + "mx\x1b[?25l")
            << "attribute " << int(c.attr) << " blink " << c.blink;
    }
}

TEST(ScreenRenderer, SwitchingBlinkRedrawsOnlyCellsWithBitSeven) {
    ScreenRenderer r(plain());
    r.setTerminalSize(80, 25);
    Screen s(2, 1, 'x', 0x07);
    s.set(0, 1, 'y', 0x97);
    render(r, s);
    s.view.blink = false;
    EXPECT_EQ(render(r, s), "\b\x1b[25;104my");   // bright blue background
    s.view.blink = true;
    EXPECT_EQ(render(r, s), "\b\x1b[5;44my");
}

TEST(ScreenRenderer, NoByteOfTextMemoryReachesTheTerminalRaw) {
    ScreenRenderer r(plain());
    r.setTerminalSize(80, 25);
    Screen s(16, 16);
    for (int b = 0; b < 256; ++b) s.set(b / 16, b % 16, uint8_t(b), 0x07);
    const std::string out = render(r, s);
    // Besides the sequences' own ESC and the line changes, no control byte.
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t c = uint8_t(out[i]);
        if (c == 0x1B || c == '\r' || c == '\n') continue;
        EXPECT_FALSE(c < 0x20 || c == 0x7F) << "control byte " << int(c) << " at " << i;
    }
    struct Glyph {
        uint8_t byte;
        const char* utf8;
    };
    const Glyph glyphs[] = {{0x01, "\xe2\x98\xba"}, {0x0D, "\xe2\x99\xaa"}, {0x1B, "\xe2\x86\x90"},
                            {0x14, "\xc2\xb6"},     {0x1F, "\xe2\x96\xbc"}, {0x7F, "\xe2\x8c\x82"},
                            {0xB3, "\xe2\x94\x82"}, {0xDB, "\xe2\x96\x88"}};
    for (const Glyph& g : glyphs) {
        ScreenRenderer one(plain());
        one.setTerminalSize(80, 25);
        Screen cell(1, 1, g.byte, 0x07);
        EXPECT_NE(render(one, cell).find(g.utf8), std::string::npos) << int(g.byte);
    }
}

TEST(ScreenRenderer, CursorShapeAndVisibility) {
    struct Case {
        int start, end, height;
        bool visible;
        CursorStyle style;
        const char* expected;   // the cursor part of a first frame
    };
    const Case cases[] = {
        {6, 7, 8, true, CursorStyle::Decscusr, "\x1b[3 q\b\x1b[?25h"},     // overwrite: underline
        {13, 15, 16, true, CursorStyle::Decscusr, "\x1b[3 q\b\x1b[?25h"},
        {4, 7, 8, true, CursorStyle::Decscusr, "\x1b[1 q\b\x1b[?25h"},     // insert: block
        {0, 15, 16, true, CursorStyle::Decscusr, "\x1b[1 q\b\x1b[?25h"},
        {6, 7, 8, true, CursorStyle::LinuxConsole, "\x1b[?2c\b\x1b[?25h"},
        {0, 7, 8, true, CursorStyle::LinuxConsole, "\x1b[?6c\b\x1b[?25h"},
        {7, 6, 8, true, CursorStyle::Decscusr, "\x1b[?25l"},                    // start after end: none
        {6, 7, 8, false, CursorStyle::Decscusr, "\x1b[?25l"},
    };
    for (const Case& c : cases) {
        ScreenRenderer r({ColorMode::Ansi16, c.style, false});
        r.setTerminalSize(80, 25);
        Screen s(1, 1, 'x');
        s.view.cursorStart = c.start;
        s.view.cursorEnd = c.end;
        s.view.cellHeight = c.height;
        s.view.cursorVisible = c.visible;
        const std::string prefix = "\x1b[0m\x1b[2J\x1b[H\x1b[37;40mx";
        EXPECT_EQ(render(r, s), prefix + c.expected) << c.start << "-" << c.end;
    }

    // Only changes are written: shape, then hiding and showing.
    ScreenRenderer r(plain());
    r.setTerminalSize(80, 25);
    Screen s(2, 1, 'x');
    s.view.cursorVisible = true;
    s.view.cursorStart = 6;
    s.view.cursorEnd = 7;
    s.view.cellHeight = 8;
    render(r, s);
    s.view.cursorStart = 4;
    EXPECT_EQ(render(r, s), "\x1b[1 q");
    s.view.cursorVisible = false;
    EXPECT_EQ(render(r, s), "\x1b[?25l");
    s.view.cursorVisible = true;
    EXPECT_EQ(render(r, s), "\x1b[?25h");
}

TEST(ScreenRenderer, TooSmallTerminalShowsOneLineUntilLargeEnough) {
    ScreenRenderer r(plain());
    Screen s(80, 25, 'x');
    r.setTerminalSize(79, 25);
    EXPECT_EQ(render(r, s),
              "\x1b[0m\x1b[2J\x1b[H"
              "editdem needs a terminal of at least 80 x 25; this one is 79 x 25"
              "\x1b[?25l");
    EXPECT_EQ(render(r, s), "");   // said once per size

    r.setTerminalSize(30, 10);
    EXPECT_EQ(render(r, s), "\x1b[0m\x1b[2J\x1b[Heditdem needs a terminal of at\x1b[?25l");

    // Large enough again: the PC screen whole, the rest cleared once.
    r.setTerminalSize(100, 30);
    const std::string full = render(r, s);
    EXPECT_EQ(full.substr(0, 11), "\x1b[0m\x1b[2J\x1b[H");
    EXPECT_EQ(full.find("\x1b[2J", 5), std::string::npos);
    EXPECT_EQ(std::count(full.begin(), full.end(), 'x'), 80 * 25);
    s.set(24, 79, 'y', 0x07);
    EXPECT_EQ(render(r, s), "\by");   // the cursor stood after the last cell
}

TEST(ScreenRenderer, RerenderDrawsTheLastFrameAfterInvalidate) {
    ScreenRenderer r(plain());
    r.setTerminalSize(80, 25);
    Screen s(3, 2, 'q', 0x1F);
    const std::string first = render(r, s);
    r.invalidate();
    std::string again;
    r.rerender(again);
    EXPECT_EQ(again, first);
    again.clear();
    r.rerender(again);
    EXPECT_EQ(again, "");
}

}  // namespace
}  // namespace terminal
