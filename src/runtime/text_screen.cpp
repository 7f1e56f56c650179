// Text output of the runtime; see text_screen.h.
#include "runtime/text_screen.h"

#include <algorithm>

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace rt {

namespace mm = vpc::memory_map;

// Turns 1-based screen positions into bytes of text memory and drives the cursor and speaker.
// Drawing, recolouring, scrolling and restoring all end in put(), and reading ends in cell(); both
// drop positions off the screen, so callers may pass rectangles that hang over an edge. The
// segment is worked out again for each cell, so a change of video mode is followed at once.
uint16_t TextScreen::segment() const {
    return mm::textSegment(m_.memory().read8(mm::bda(vpc::bda::kVideoMode)));
}

// Does no range check, so callers test onScreen() first. Each cell takes two bytes: row 2, column
// 3 lies (80 + 2) * 2 = 164 bytes into the segment.
uint32_t TextScreen::at(int row, int col) const {
    return (uint32_t(segment()) << 4) + uint32_t(((row - 1) * kCols + (col - 1)) * 2);
}

static bool onScreen(int row, int col) { return row >= 1 && row <= TextScreen::kRows && col >= 1 && col <= TextScreen::kCols; }

Cell TextScreen::cell(int row, int col) const {
    if (!onScreen(row, col)) return {};
    uint32_t a = at(row, col);
    return Cell{m_.memory().read8(a), m_.memory().read8(a + 1)};
}

void TextScreen::put(int row, int col, Cell c) {
    if (!onScreen(row, col)) return;
    uint32_t a = at(row, col);
    m_.memory().write8(a, c.ch);
    m_.memory().write8(a + 1, c.attr);
}

// Text past column 80 is dropped, not wrapped to the next row.
void TextScreen::write(int row, int col, std::string_view text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) put(row, col + int(i), Cell{uint8_t(text[i]), attr});
}

void TextScreen::fill(int row, int col, int height, int width, Cell c) {
    for (int r = row; r < row + height; ++r)
        for (int k = col; k < col + width; ++k) put(r, k, c);
}

void TextScreen::frame(int row, int col, int height, int width, uint8_t attr) {
    if (height < 2 || width < 2) return;
    const int bottom = row + height - 1, right = col + width - 1;
    for (int k = col + 1; k < right; ++k) {
        put(row, k, Cell{0xCD, attr});
        put(bottom, k, Cell{0xCD, attr});
    }
    for (int r = row + 1; r < bottom; ++r) {
        put(r, col, Cell{0xBA, attr});
        put(r, right, Cell{0xBA, attr});
    }
    put(row, col, Cell{0xC9, attr});
    put(row, right, Cell{0xBB, attr});
    put(bottom, col, Cell{0xC8, attr});
    put(bottom, right, Cell{0xBC, attr});
}

void TextScreen::recolour(int row, int col, int height, int width, uint8_t attr) {
    for (int r = row; r < row + height; ++r)
        for (int k = col; k < col + width; ++k) {
            Cell c = cell(r, k);
            c.attr = attr;
            put(r, k, c);
        }
}

void TextScreen::scroll(int row, int col, int height, int width, int lines, uint8_t attr) {
    if (lines == 0 || std::abs(lines) >= height) {
        fill(row, col, height, width, Cell{' ', attr});
        return;
    }
    // The copy is needed because source and target rows overlap and the fill wipes both.
    SavedRect s = save(row, col, height, width);
    fill(row, col, height, width, Cell{' ', attr});
    for (int r = 0; r < height; ++r) {
        int from = r + lines;
        if (from < 0 || from >= height) continue;
        for (int k = 0; k < width; ++k) put(row + r, col + k, s.cells[size_t(from * width + k)]);
    }
}

SavedRect TextScreen::save(int row, int col, int height, int width) const {
    SavedRect s{row, col, height, width, {}};
    s.cells.reserve(size_t(std::max(0, height * width)));
    // Cells off the screen are stored as default cells, which keeps the row-by-row indexing that
    // scroll() and restore() count on.
    for (int r = row; r < row + height; ++r)
        for (int k = col; k < col + width; ++k) s.cells.push_back(cell(r, k));
    return s;
}

void TextScreen::restore(const SavedRect& s) {
    size_t i = 0;
    for (int r = s.row; r < s.row + s.height; ++r)
        for (int k = s.col; k < s.col + s.width; ++k) put(r, k, s.cells[i++]);
}

void TextScreen::setCursor(int row, int col) {
    vpc::Regs r;
    r.ax = 0x0200;
    r.bx = 0;
    r.setDh(uint8_t(std::clamp(row, 1, kRows) - 1));
    r.setDl(uint8_t(std::clamp(col, 1, kCols) - 1));
    m_.interrupt(0x10, r);
}

void TextScreen::cursorPosition(int& row, int& col) const {
    // The high byte is the row and the low byte the column, both from 0: 0x0A13 gives row 11,
    // column 20.
    uint16_t pos = m_.memory().read16(mm::bda(vpc::bda::kCursorPos));
    row = (pos >> 8) + 1;
    col = (pos & 0xFF) + 1;
}

void TextScreen::setCursorShape(uint8_t start, uint8_t end) {
    // Kept so that showCursor() can bring this shape back after hideCursor().
    cursorStart_ = start;
    cursorEnd_ = end;
    showCursor();
}

void TextScreen::hideCursor() {
    vpc::Regs r;
    r.ax = 0x0100;
    r.cx = 0x2000;   // start line bit 5: no cursor
    m_.interrupt(0x10, r);
}

void TextScreen::showCursor() {
    vpc::Regs r;
    r.ax = 0x0100;
    r.setCh(cursorStart_);
    r.setCl(cursorEnd_);
    m_.interrupt(0x10, r);
}

uint16_t TextScreen::cursorState() const {
    return m_.memory().read16(mm::bda(vpc::bda::kCursorShape));
}

// Leaves the remembered shape alone, so a later showCursor() still uses the one from
// setCursorShape().
void TextScreen::restoreCursorState(uint16_t shape) {
    vpc::Regs r;
    r.ax = 0x0100;
    r.cx = shape;
    m_.interrupt(0x10, r);
}

void TextScreen::sound(unsigned hz, unsigned ms) {
    if (hz == 0) return;
    // The clamp keeps the divisor within the timer's 16 bits, and above 0 for very high tones.
    unsigned divisor = unsigned(std::clamp<uint64_t>(vpc::Machine::kPitHz / hz, 1, 0xFFFF));
    // Timer channel 2, square wave, divisor sent low byte first; the next two writes must keep
    // that order.
    m_.out(0x43, 0xB6);
    m_.out(0x42, uint8_t(divisor));
    m_.out(0x42, uint8_t(divisor >> 8));
    uint8_t gate = m_.in(0x61);
    m_.out(0x61, uint8_t(gate | 0x03));
    m_.sleep(uint64_t(ms) * 1000);
    // The port is read again because its other bits may have changed during the sleep.
    m_.out(0x61, uint8_t(m_.in(0x61) & ~0x03));
}

void TextScreen::beep() { sound(800, 100); }

}  // namespace rt
