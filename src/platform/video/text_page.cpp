// Text memory operations of the video BIOS; see text_page.h.
#include "platform/video/text_page.h"

#include <algorithm>

namespace vpc::vga {

namespace {
constexpr uint8_t kBlank = ' ';
}

// At least one column is kept so that the division below never divides by zero. A `limit` at or
// below `base` leaves no rows, and then every access is refused. With 80 columns a row takes 160
// bytes, so 4096 bytes of room hold 25 whole rows.
TextPage::TextPage(Memory& memory, uint32_t base, int cols, int rows, uint32_t limit)
    : memory_(memory), base_(base), cols_(std::max(cols, 1)), rows_(std::max(rows, 0)) {
    // Rows that would run past the text memory do not exist.
    uint32_t room = limit > base ? limit - base : 0;
    rows_ = std::min<int>(rows_, int(room / (uint32_t(cols_) * 2u)));
}

bool TextPage::inPage(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

uint16_t TextPage::cell(int row, int col) const {
    return inPage(row, col) ? memory_.read16(address(row, col)) : kBlankCell;
}

void TextPage::put(int row, int col, uint16_t cell) {
    if (inPage(row, col)) memory_.write16(address(row, col), cell);
}

// Writes the low byte of the cell alone, so the attribute already there stays.
void TextPage::putChar(int row, int col, uint8_t ch) {
    if (inPage(row, col)) memory_.write8(address(row, col), ch);
}

// Works on linear cell numbers, which is how a run crosses row ends. On an 80x25 page a run of 5
// from (24, 78) has first = 1998 and cells = 2000, so 2 are written. A null `attr` keeps the old
// attributes.
void TextPage::repeat(int row, int col, unsigned count, uint8_t ch, const uint8_t* attr) {
    if (!inPage(row, col)) return;
    unsigned first = unsigned(row * cols_ + col);
    unsigned cells = unsigned(rows_ * cols_);
    count = std::min(count, cells - first);
    for (unsigned i = 0; i < count; ++i) {
        uint32_t at = base_ + (first + i) * 2u;
        memory_.write8(at, ch);
        if (attr) memory_.write8(at + 1, *attr);
    }
}

// Trims `r` in place; false means nothing is left and the caller must stop.
bool TextPage::clip(TextRect& r) const {
    r.top = std::max(r.top, 0);
    r.left = std::max(r.left, 0);
    r.bottom = std::min(r.bottom, rows_ - 1);
    r.right = std::min(r.right, cols_ - 1);
    return r.top <= r.bottom && r.left <= r.right;
}

void TextPage::blankRow(int row, int left, int right, uint8_t attr) {
    for (int c = left; c <= right; ++c) put(row, c, uint16_t((attr << 8) | kBlank));
}

void TextPage::copyRow(int from, int to, int left, int right) {
    for (int c = left; c <= right; ++c) put(to, c, cell(from, c));
}

void TextPage::scrollUp(TextRect r, unsigned lines, uint8_t attr) {
    if (!clip(r)) return;
    int height = r.bottom - r.top + 1;
    int n = (lines == 0 || lines >= unsigned(height)) ? height : int(lines);
    // Goes from the top down, so each source row is read before it is overwritten.
    for (int row = r.top; row <= r.bottom - n; ++row) copyRow(row + n, row, r.left, r.right);
    for (int row = r.bottom - n + 1; row <= r.bottom; ++row) blankRow(row, r.left, r.right, attr);
}

void TextPage::scrollDown(TextRect r, unsigned lines, uint8_t attr) {
    if (!clip(r)) return;
    int height = r.bottom - r.top + 1;
    int n = (lines == 0 || lines >= unsigned(height)) ? height : int(lines);
    // Goes from the bottom up, because the destination lies below the source; the other order
    // would repeat the top rows.
    for (int row = r.bottom; row >= r.top + n; --row) copyRow(row - n, row, r.left, r.right);
    for (int row = r.top; row < r.top + n; ++row) blankRow(row, r.left, r.right, attr);
}

}  // namespace vpc::vga
