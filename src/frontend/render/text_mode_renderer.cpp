// The text-mode pixel renderer; see text_mode_renderer.h.
#include "frontend/render/text_mode_renderer.h"

#include <algorithm>
#include <cstring>

namespace render {

namespace {

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kMapBBit = 0x08;
constexpr uint8_t kFirstLineGraphic = 0xC0;
constexpr uint8_t kLastLineGraphic = 0xDF;
// Foreground 1 on background 0 (intensity and blink aside) is underlined.
constexpr uint8_t kUnderlineMask = 0x77;
// Bits 3 and 7 are masked out, so 01h, 09h, 81h and 89h are all underlined.
constexpr uint8_t kUnderlineAttr = 0x01;
// A cell is never taller than one glyph's stride; more lines would read into the next character's
// bytes.
constexpr int kMaxGlyphLines = int(vpc::kFontGlyphStride);

// A cell's state, packed: character, attribute, whether its foreground
// shows (blink), and the cursor lines drawn in it (none: bit 17 clear).
constexpr uint64_t kForegroundShown = 1ull << 16;
constexpr uint64_t kCursorHere = 1ull << 17;
// Two five-bit fields: the start line in bits 18-22, the end line in bits 23-27.
constexpr unsigned kCursorStartShift = 18;
constexpr unsigned kCursorEndShift = 23;
constexpr uint64_t kLineMask = 0x1F;
// cellState leaves bits 28 and up clear, so no real state equals this and the cell is sure to be
// drawn.
constexpr uint64_t kNeverDrawn = ~0ull;

uint8_t stateChar(uint64_t s) { return uint8_t(s); }
uint8_t stateAttr(uint64_t s) { return uint8_t(s >> 8); }

}  // namespace

// Clamps the geometry that later indexing rests on and evens out values that make no visible
// difference, because any difference between two frames redraws the whole screen.
TextModeRenderer::Frame TextModeRenderer::frameOf(const vpc::ScreenView& view) {
    Frame f;
    f.cols = std::max(0, view.cols);
    f.rows = std::max(0, view.rows);
    f.cellWidth = std::clamp(view.cellWidth, 1, 9);
    f.cellHeight = std::clamp(view.cellHeight, 1, kMaxGlyphLines);
    // Only a ninth dot uses this flag, so switching it with narrower cells changes nothing here.
    f.lineGraphics = view.lineGraphics && f.cellWidth == 9;
    f.blink = view.blink;
    // Every position below the cell becomes -1, which no scan line matches.
    f.underlineLine = view.underlineLine < f.cellHeight ? view.underlineLine : -1;
    f.fontMapA = uint8_t(view.fontMapA & 7);
    f.fontMapB = uint8_t(view.fontMapB & 7);
    f.hasFont = view.fontRam != nullptr;
    f.palette = view.palette;
    return f;
}

// Reads the cell height and the map numbers from `frame_`, so render() must have stored the new
// frame before.
void TextModeRenderer::takeGlyphs(const vpc::ScreenView& view) {
    // Only the visible lines count: a program that rewrites glyph bytes below the cell's height
    // causes no redraw.
    const size_t lines = size_t(frame_.cellHeight);
    for (unsigned slot = 0; slot < kMapSlots; ++slot) {
        std::vector<uint8_t>& copy = glyphs_[slot];
        copy.resize(size_t(kGlyphs) * vpc::kFontGlyphStride, 0);
        // The copies are all zero here, since losing the font changes the frame and render()
        // clears them; characters then draw as blanks.
        if (!view.fontRam) {
            glyphChanged_[slot].fill(false);
            continue;
        }
        const uint8_t* map = view.fontRam + vpc::fontMapOffset(slot == 0 ? frame_.fontMapA : frame_.fontMapB);
        for (unsigned code = 0; code < kGlyphs; ++code) {
            const uint8_t* now = map + size_t(code) * vpc::kFontGlyphStride;
            uint8_t* was = copy.data() + size_t(code) * vpc::kFontGlyphStride;
            const bool changed = std::memcmp(now, was, lines) != 0;
            glyphChanged_[slot][code] = changed;
            if (changed) std::memcpy(was, now, lines);
        }
    }
}

uint64_t TextModeRenderer::cellState(const vpc::ScreenView& view, int row, int col, BlinkPhase phase) const {
    // Two bytes a cell, character then attribute: row 1, column 2 of 80 columns is at (80 + 2) * 2
    // = 164.
    const size_t at = (size_t(row) * size_t(frame_.cols) + size_t(col)) * 2;
    const uint8_t ch = view.cells ? view.cells[at] : 0;
    const uint8_t attr = view.cells ? view.cells[at + 1] : 0;
    uint64_t s = ch | (uint64_t(attr) << 8);
    // The bit is cleared only for a blinking cell in its hidden half, so a phase change alters the
    // state of no other cell's text.
    if (!(frame_.blink && (attr & kBlinkBit) && !phase.textOn)) s |= kForegroundShown;
    if (cursorShown_ && phase.cursorOn && row == view.cursorRow && col == view.cursorCol) {
        // Clipped before packing, so ends beyond the cell give the same state: in a 16-line cell,
        // 20 is stored as 15.
        const uint64_t end = uint64_t(std::min(view.cursorEnd, frame_.cellHeight - 1));
        s |= kCursorHere | ((uint64_t(view.cursorStart) & kLineMask) << kCursorStartShift) |
             ((end & kLineMask) << kCursorEndShift);
    }
    return s;
}

// Works from the packed state, `frame_` and the glyph copies alone, so whatever affects a cell's
// look must be in one of them or its change goes unnoticed.
void TextModeRenderer::drawCell(int row, int col, uint64_t state) {
    const uint8_t ch = stateChar(state);
    const uint8_t attr = stateAttr(state);
    const uint8_t* glyph = glyphCopy((attr & kMapBBit) ? 1 : 0, ch);
    const uint32_t fg = frame_.palette[attr & 0x0F];
    // Attribute 9Fh has background 1 with the blink switch on and 9 with it off.
    const uint32_t bg = frame_.palette[frame_.blink ? (attr >> 4) & 0x07 : attr >> 4];
    const bool shown = (state & kForegroundShown) != 0;
    const bool ninthRepeats = frame_.lineGraphics && ch >= kFirstLineGraphic && ch <= kLastLineGraphic;
    const bool underlined = (attr & kUnderlineMask) == kUnderlineAttr;
    const bool cursor = (state & kCursorHere) != 0;
    const int cursorStart = int((state >> kCursorStartShift) & kLineMask);
    const int cursorEnd = int((state >> kCursorEndShift) & kLineMask);

    const int w = frame_.cellWidth;
    uint32_t* out = image_.pixels.data() + size_t(row) * size_t(frame_.cellHeight) * size_t(image_.width) +
                    size_t(col) * size_t(w);
    for (int line = 0; line < frame_.cellHeight; ++line, out += image_.width) {
        // The cursor and the underline cover all the cell's dots.
        if ((cursor && line >= cursorStart && line <= cursorEnd) ||
            (shown && underlined && line == frame_.underlineLine)) {
            std::fill(out, out + w, fg);
            continue;
        }
        unsigned bits = shown ? glyph[line] : 0u;
        // Nine dots: the ninth repeats the eighth, or is background.
        bits = (bits << 1) | (ninthRepeats ? (bits & 1) : 0u);
        // `bits` now has nine dots with bit 8 leftmost: glyph byte 01h becomes 003h when the ninth
        // repeats, 002h when not. Other widths shift back to eight dots and show the leftmost `w`.
        const unsigned top = w == 9 ? 0x100u : 0x80u;
        if (w != 9) bits >>= 1;
        for (int x = 0; x < w; ++x) out[x] = (bits & (top >> x)) ? fg : bg;
    }
}

// The order matters: the frame is settled first, then glyph changes are found against it, then the
// cursor is judged, and only then are cells compared and drawn.
Rect TextModeRenderer::render(const vpc::ScreenView& view, BlinkPhase phase) {
    const Frame f = frameOf(view);
    const bool whole = !valid_ || f != frame_;
    if (whole) {
        frame_ = f;
        image_.resize(f.cols * f.cellWidth, f.rows * f.cellHeight);
        drawn_.assign(size_t(f.cols) * size_t(f.rows), kNeverDrawn);
        for (auto& copy : glyphs_) copy.assign(size_t(kGlyphs) * vpc::kFontGlyphStride, 0);
        valid_ = true;
    }
    takeGlyphs(view);

    // The blink phase is left out on purpose of this test, so cursorBlinks() stays true through
    // the hidden half. A cursor off the screen, or with its start past its end or the cell, is not
    // shown.
    cursorShown_ = view.cursorVisible && view.cursorRow >= 0 && view.cursorRow < f.rows && view.cursorCol >= 0 &&
                   view.cursorCol < f.cols && view.cursorStart <= view.cursorEnd &&
                   view.cursorStart < f.cellHeight;
    textBlinks_ = false;
    // The bounds start inside out; `bottom` still at -1 after the loops means that nothing was
    // drawn.
    int top = f.rows, bottom = -1, left = f.cols, right = -1;
    for (int row = 0; row < f.rows; ++row) {
        for (int col = 0; col < f.cols; ++col) {
            const uint64_t state = cellState(view, row, col, phase);
            // Noted before unchanged cells are skipped, or a still screen would seem to have no
            // blinking text.
            if (f.blink && (stateAttr(state) & kBlinkBit)) textBlinks_ = true;
            uint64_t& drawn = drawn_[size_t(row) * size_t(f.cols) + size_t(col)];
            const unsigned slot = (stateAttr(state) & kMapBBit) ? 1 : 0;
            // The state holds the character's code but not its shape, so a redefined glyph has to
            // be asked for separately.
            if (state == drawn && !glyphChanged_[slot][stateChar(state)]) continue;
            drawCell(row, col, state);
            drawn = state;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
        }
    }
    if (bottom < 0) return {};
    // One rectangle spans all the drawn cells: columns 3-5 of row 2 in 9 x 16 cells give x 27, y
    // 32, 27 wide, 16 high.
    return {left * f.cellWidth, top * f.cellHeight, (right - left + 1) * f.cellWidth,
            (bottom - top + 1) * f.cellHeight};
}

}  // namespace render
