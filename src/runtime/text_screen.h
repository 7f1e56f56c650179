// The runtime's text output: cells written straight into text memory (as
// the runtime of the time did, for speed), the cursor through the video
// BIOS, the speaker through the timer chip.  Rows and columns are 1-based
// screen positions, as the program's procedures use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/machine.h"

namespace rt {

// One character cell: character and attribute.
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A saved rectangle of cells.
struct SavedRect {
    int row = 1, col = 1, height = 0, width = 0;
    std::vector<Cell> cells;
};

class TextScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    explicit TextScreen(vpc::Machine& m) : m_(m) {}

    // The segment the runtime writes to (mono memory in mode 7).
    uint16_t segment() const;

    Cell cell(int row, int col) const;
    void put(int row, int col, Cell c);
    // Writes `text` from (row, col) in `attr`, clipped at the screen's edge.
    void write(int row, int col, std::string_view text, uint8_t attr);
    // Fills a rectangle with one cell.
    void fill(int row, int col, int height, int width, Cell c);
    // Draws a double-line frame around a rectangle (the rectangle's outer
    // cells), leaving its inside as it is.
    void frame(int row, int col, int height, int width, uint8_t attr);
    // Gives a rectangle new colours, keeping its characters.
    void recolour(int row, int col, int height, int width, uint8_t attr);
    // Scrolls a rectangle by `lines` (positive up, negative down), filling
    // the freed lines with blanks in `attr`; 0 clears it.
    void scroll(int row, int col, int height, int width, int lines, uint8_t attr);

    SavedRect save(int row, int col, int height, int width) const;
    void restore(const SavedRect& r);

    // Cursor: position (1-based), shape by scan lines, hidden or shown.
    void setCursor(int row, int col);
    void cursorPosition(int& row, int& col) const;
    void setCursorShape(uint8_t start, uint8_t end);
    void hideCursor();
    void showCursor();
    // The cursor's shape as the video BIOS keeps it (start line high,
    // end line low; start bit 5 set: hidden), to put back exactly later.
    uint16_t cursorState() const;
    void restoreCursorState(uint16_t shape);

    // The speaker: a tone for `ms` milliseconds (time passes; keys typed
    // meanwhile stay queued), and the default beep.
    void sound(unsigned hz, unsigned ms);
    void beep();

private:
    uint32_t at(int row, int col) const;
    vpc::Machine& m_;
    uint8_t cursorStart_ = 6, cursorEnd_ = 7;
};

}  // namespace rt
