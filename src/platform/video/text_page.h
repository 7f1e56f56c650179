// One page of text memory seen as rows and columns of character and
// attribute cells, with the rectangle operations the video BIOS offers.
// Every access is clipped to the page, so a bad rectangle or count from
// a program can never reach memory outside it.
#pragma once

#include <cstdint>

#include "platform/core/memory.h"

namespace vpc::vga {

// Rows and columns, 0-based and inclusive, as INT 10h gives them.
struct TextRect {
    int top = 0, left = 0, bottom = 0, right = 0;
};

class TextPage {
public:
    // A blank in light grey on black: what a cleared screen holds.
    static constexpr uint16_t kBlankCell = 0x0720;

    // The page starts at `base`; `limit` is the first byte past the text
    // memory the page may use.
    TextPage(Memory& memory, uint32_t base, int cols, int rows, uint32_t limit);

    int cols() const { return cols_; }
    int rows() const { return rows_; }

    // Character in the low byte, attribute in the high byte.
    uint16_t cell(int row, int col) const;
    void put(int row, int col, uint16_t cell);
    void putChar(int row, int col, uint8_t ch);
    // `count` cells from (row, col) on, running on into the next rows;
    // cells past the page are dropped.
    void repeat(int row, int col, unsigned count, uint8_t ch, const uint8_t* attr);

    // Moves the rectangle's contents up (or down) by `lines`, filling the
    // lines that open with blanks in `attr`; 0 lines, or as many as the
    // rectangle has, clears it.  The rectangle is clipped to the page;
    // an empty one does nothing.
    void scrollUp(TextRect r, unsigned lines, uint8_t attr);
    void scrollDown(TextRect r, unsigned lines, uint8_t attr);

private:
    bool clip(TextRect& r) const;
    bool inPage(int row, int col) const;
    uint32_t address(int row, int col) const {
        return base_ + uint32_t(row * cols_ + col) * 2u;
    }
    void blankRow(int row, int left, int right, uint8_t attr);
    void copyRow(int from, int to, int left, int right);

    Memory& memory_;
    uint32_t base_;
    int cols_;
    int rows_;
};

}  // namespace vpc::vga
