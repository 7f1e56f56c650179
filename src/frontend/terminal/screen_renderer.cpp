// The screen renderer; see screen_renderer.h.
#include "frontend/terminal/screen_renderer.h"

#include <algorithm>

#include "platform/cp437.h"

namespace terminal {

namespace {

// The PC's sixteen colours in attribute order: the ANSI colour number of
// the same hue (ANSI orders red before blue) and the VGA's RGB.  Brown is
// the VGA's dark yellow with its green halved.
struct PcColour {
    uint8_t ansi;
    uint8_t r, g, b;
};
constexpr PcColour kPcColours[16] = {
    {0, 0x00, 0x00, 0x00}, {4, 0x00, 0x00, 0xAA}, {2, 0x00, 0xAA, 0x00}, {6, 0x00, 0xAA, 0xAA},
    {1, 0xAA, 0x00, 0x00}, {5, 0xAA, 0x00, 0xAA}, {3, 0xAA, 0x55, 0x00}, {7, 0xAA, 0xAA, 0xAA},
    {0, 0x55, 0x55, 0x55}, {4, 0x55, 0x55, 0xFF}, {2, 0x55, 0xFF, 0x55}, {6, 0x55, 0xFF, 0xFF},
    {1, 0xFF, 0x55, 0x55}, {5, 0xFF, 0x55, 0xFF}, {3, 0xFF, 0xFF, 0x55}, {7, 0xFF, 0xFF, 0xFF},
};

// A cell's look packs what the terminal must show: the character, the
// foreground, the background, whether it blinks and whether it is
// underlined (monochrome text only).
constexpr uint32_t look(uint8_t ch, unsigned fg, unsigned bg, bool blink, bool underline = false) {
    return ch | (fg << 8) | (bg << 12) | (uint32_t(blink) << 16) | (uint32_t(underline) << 17);
}
constexpr uint8_t lookChar(uint32_t l) { return uint8_t(l); }
constexpr unsigned lookFg(uint32_t l) { return (l >> 8) & 0xF; }
constexpr unsigned lookBg(uint32_t l) { return (l >> 12) & 0xF; }
constexpr bool lookBlink(uint32_t l) { return (l >> 16) & 1; }
constexpr bool lookUnderline(uint32_t l) { return (l >> 17) & 1; }

// A monochrome display's attribute: not colours but black on black
// (foreground and background 0), reverse (background 7 with foreground
// 0), or light text on black, bright with bit 3 and underlined with
// foreground 1.  Bit 7 blinks or, with blinking off, brightens the
// reverse background.
constexpr uint32_t monochromeLook(uint8_t ch, uint8_t attr, bool blinkEnabled) {
    const unsigned fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    const bool bit7 = (attr & 0x80) != 0;
    const bool blink = blinkEnabled && bit7;
    if (bg == 7 && fg == 0) return look(ch, 0, !blinkEnabled && bit7 ? 15 : 7, blink);
    if (bg == 0 && fg == 0) return look(ch, 0, 0, blink);
    return look(ch, (attr & 0x08) ? 15 : 7, 0, blink, fg == 1);
}

void appendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

void appendColour(std::string& out, ColorMode mode, unsigned pc, bool background) {
    const PcColour& c = kPcColours[pc];
    if (mode == ColorMode::TrueColor) {
        out += background ? "48;2;" : "38;2;";
        appendNumber(out, c.r);
        out += ';';
        appendNumber(out, c.g);
        out += ';';
        appendNumber(out, c.b);
        return;
    }
    const unsigned base = background ? (pc < 8 ? 40 : 100) : (pc < 8 ? 30 : 90);
    appendNumber(out, base + c.ansi);
}

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// A frame this short reaches the terminal in one piece anyway: it is not
// worth the two mode switches.
constexpr size_t kSyncMinimum = 1024;

}  // namespace

ScreenRenderer::ScreenRenderer(RendererOptions options) : options_(options) {
    for (unsigned b = 0; b < 256; ++b) glyphs_[b] = vpc::cp437::glyphUtf8(uint8_t(b));
}

std::string ScreenRenderer::tooSmallMessage(int needCols, int needRows, int cols, int rows) {
    return "editdem needs a terminal of at least " + std::to_string(needCols) + " x " +
           std::to_string(needRows) + "; this one is " + std::to_string(cols) + " x " + std::to_string(rows);
}

void ScreenRenderer::setTerminalSize(int cols, int rows) {
    termCols_ = std::max(0, cols);
    termRows_ = std::max(0, rows);
    invalidate();
}

void ScreenRenderer::invalidate() {
    shownValid_ = false;
    messageShown_ = false;
    curRow_ = curCol_ = -1;
    curLook_ = kUnknown;
    cursorVisible_.reset();
    cursorShape_.reset();
}

void ScreenRenderer::setColorMode(ColorMode mode) {
    if (options_.color == mode) return;
    options_.color = mode;
    invalidate();
}

void ScreenRenderer::render(const vpc::ScreenView& view, std::string& out) {
    if (!view.cells || view.cols <= 0 || view.rows <= 0) return;
    const size_t bytes = size_t(view.cols) * size_t(view.rows) * 2;
    if (haveView_ && (view.cols != view_.cols || view.rows != view_.rows)) shownValid_ = false;
    cells_.assign(view.cells, view.cells + bytes);
    view_ = view;
    view_.cells = cells_.data();
    view_.fontRam = nullptr;   // a terminal cannot show redefined glyphs
    haveView_ = true;
    draw(out);
}

void ScreenRenderer::rerender(std::string& out) {
    if (haveView_) draw(out);
}

uint32_t ScreenRenderer::lookAt(int index) const {
    const uint8_t ch = cells_[size_t(index) * 2];
    const uint8_t attr = cells_[size_t(index) * 2 + 1];
    if (view_.monochrome) return monochromeLook(ch, attr, view_.blink);
    // Attribute bit 7 blinks the character, or with blinking switched
    // off selects the bright half of the background colours.
    if (view_.blink) return look(ch, attr & 0x0F, (attr >> 4) & 0x07, (attr & 0x80) != 0);
    return look(ch, attr & 0x0F, attr >> 4, false);
}

void ScreenRenderer::draw(std::string& out) {
    const bool unknownSize = termCols_ == 0 || termRows_ == 0;
    if (!unknownSize && (termCols_ < view_.cols || termRows_ < view_.rows)) {
        drawTooSmall(out);
        return;
    }
    std::string body;
    if (!shownValid_) {
        // Clear the whole terminal once, the part beside the PC screen too.
        body += "\x1b[0m\x1b[2J";
        shown_.assign(size_t(view_.cols) * size_t(view_.rows), kUnknown);
        curLook_ = kUnknown;
        curRow_ = curCol_ = -1;
        cursorVisible_.reset();
        shownValid_ = true;
        messageShown_ = false;
    }
    drawCells(body);
    drawCursor(body);
    if (body.empty()) return;
    const bool sync = options_.synchronizedOutput && body.size() >= kSyncMinimum;
    if (sync) out += kSyncBegin;
    out += body;
    if (sync) out += kSyncEnd;
}

void ScreenRenderer::drawTooSmall(std::string& out) {
    if (messageShown_ && messageCols_ == termCols_ && messageRows_ == termRows_) return;
    std::string line = tooSmallMessage(view_.cols, view_.rows, termCols_, termRows_);
    if (line.size() > size_t(termCols_)) line.resize(size_t(termCols_));
    out += "\x1b[0m\x1b[2J\x1b[H";
    out += line;
    out += "\x1b[?25l";
    messageShown_ = true;
    messageCols_ = termCols_;
    messageRows_ = termRows_;
    // Whatever comes next redraws the PC screen whole.
    shownValid_ = false;
    curRow_ = curCol_ = -1;
    curLook_ = kUnknown;
    cursorVisible_ = false;
}

void ScreenRenderer::drawCells(std::string& body) {
    for (int row = 0; row < view_.rows; ++row) {
        for (int col = 0; col < view_.cols; ++col) {
            const int i = row * view_.cols + col;
            const uint32_t l = lookAt(i);
            if (shown_[size_t(i)] == l) continue;
            moveTo(row, col, body);
            setLook(l, body);
            body += glyphs_[lookChar(l)];
            shown_[size_t(i)] = l;
            // The cursor stops at the terminal's last column (autowrap is
            // off, but a terminal that keeps it on would wrap with the
            // next character): its place there is not relied upon.
            curCol_ = col + 1 < termCols_ || termCols_ == 0 ? col + 1 : -1;
        }
    }
}

void ScreenRenderer::drawCursor(std::string& body) {
    const int height = std::max(1, view_.cellHeight);
    const bool visible = view_.cursorVisible && view_.cursorStart <= view_.cursorEnd &&
                         view_.cursorRow >= 0 && view_.cursorRow < view_.rows && view_.cursorCol >= 0 &&
                         view_.cursorCol < view_.cols;
    if (!visible) {
        if (cursorVisible_ != false) body += "\x1b[?25l";
        cursorVisible_ = false;
        return;
    }
    // A cursor in the lowest part of the cell (scan lines 6-7 of 8, 13-15
    // of 16) shows as an underline; a taller one as a block.
    const Shape shape = view_.cursorStart * 8 >= height * 5 ? Shape::Underline : Shape::Block;
    if (cursorShape_ != shape) {
        if (options_.cursor == CursorStyle::LinuxConsole)
            body += shape == Shape::Underline ? "\x1b[?2c" : "\x1b[?6c";
        else
            body += shape == Shape::Underline ? "\x1b[3 q" : "\x1b[1 q";   // blinking, as a PC's
        cursorShape_ = shape;
    }
    moveTo(view_.cursorRow, view_.cursorCol, body);
    if (cursorVisible_ != true) body += "\x1b[?25h";
    cursorVisible_ = true;
}

void ScreenRenderer::moveTo(int row, int col, std::string& out) {
    if (row == curRow_ && col == curCol_) return;
    if (row == curRow_ && curCol_ >= 0 && col > curCol_) {
        out += "\x1b[";
        if (col - curCol_ > 1) appendNumber(out, unsigned(col - curCol_));
        out += 'C';
    } else if (col == 0 && curRow_ >= 0 && row == curRow_ + 1) {
        out += "\r\n";   // never at the bottom line: the PC screen ends above it or on it
    } else {
        out += "\x1b[";
        appendNumber(out, unsigned(row + 1));
        if (col > 0) {
            out += ';';
            appendNumber(out, unsigned(col + 1));
        }
        out += 'H';
    }
    curRow_ = row;
    curCol_ = col;
}

void ScreenRenderer::setLook(uint32_t l, std::string& out) {
    const bool unknown = curLook_ == kUnknown;
    std::string params;
    auto add = [&](auto&& append) {
        if (!params.empty()) params += ';';
        append();
    };
    // The look is unknown only right after an SGR reset, which stops blinking
    // and underlining.
    if (unknown ? lookBlink(l) : lookBlink(curLook_) != lookBlink(l))
        add([&] { params += lookBlink(l) ? "5" : "25"; });
    if (unknown ? lookUnderline(l) : lookUnderline(curLook_) != lookUnderline(l))
        add([&] { params += lookUnderline(l) ? "4" : "24"; });
    if (unknown || lookFg(curLook_) != lookFg(l)) add([&] { appendColour(params, options_.color, lookFg(l), false); });
    if (unknown || lookBg(curLook_) != lookBg(l)) add([&] { appendColour(params, options_.color, lookBg(l), true); });
    curLook_ = l;
    if (params.empty()) return;
    out += "\x1b[";
    out += params;
    out += 'm';
}

}  // namespace terminal
