// Screen copies and dumps; see screen_snapshot.h.
#include "frontend/headless/screen_snapshot.h"

#include <cstdio>

#include "platform/cp437.h"

namespace headless {

// Keeps its own copy of the presented cells and cursor and turns the cells into text dumps. take()
// replaces the size and the cells together, since text() and attributes() walk rows and cols
// through charAt() and attrAt(), which trust the two to agree. Until then the dumps show the 25 by
// 80 zeroed cells made here.
ScreenSnapshot::ScreenSnapshot() : cells(size_t(rows) * cols * 2, 0) {}

void ScreenSnapshot::take(const vpc::ScreenView& view) {
    presented = true;
    rows = view.rows;
    cols = view.cols;
    // Negative sizes become zero before the cast, which would turn them into huge counts.
    size_t n = size_t(rows > 0 ? rows : 0) * size_t(cols > 0 ? cols : 0) * 2;
    if (view.cells)
        cells.assign(view.cells, view.cells + n);
    else
        cells.assign(n, 0);
    cursorVisible = view.cursorVisible;
    cursorRow = view.cursorRow;
    cursorCol = view.cursorCol;
}

uint8_t ScreenSnapshot::charAt(int row, int col) const {
    if (row < 0 || row >= rows || col < 0 || col >= cols) return 0;
    // Row 1, column 2 of an 80-column screen is cell 82: its character is byte 164, its attribute
    // byte 165.
    return cells[(size_t(row) * cols + col) * 2];
}

uint8_t ScreenSnapshot::attrAt(int row, int col) const {
    if (row < 0 || row >= rows || col < 0 || col >= cols) return 0;
    return cells[(size_t(row) * cols + col) * 2 + 1];
}

std::string ScreenSnapshot::text() const {
    std::string out = "--- screen ---\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) out += vpc::cp437::glyphUtf8(charAt(r, c));
        out += '\n';
    }
    out += "--- end ---\n";
    return out;
}

std::string ScreenSnapshot::attributes() const {
    std::string out = "--- attrs ---\n";
    char hex[4];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            std::snprintf(hex, sizeof hex, "%02X", attrAt(r, c));
            out += hex;
        }
        out += '\n';
    }
    out += "--- end ---\n";
    return out;
}

}  // namespace headless
