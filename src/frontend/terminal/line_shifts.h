// Finding where the new frame is the shown one moved: a band of rows
// moved up or down (a text scrolled, a line opened or closed), or the end
// of a row moved right or left (a character typed or deleted in a line).
// The terminal moves such cells itself (a scroll region with IL or DL;
// ICH or DCH), so only the cells that still differ afterwards are written.
//
// Both work on cells as the renderer keeps them (a 32-bit look per cell,
// equal looks showing the same) and count the cost in cells written.  A
// shift is taken only when it saves more cells than its own bytes cost;
// the cells it opens (the inserted lines or characters, the cells pulled
// in at the end) are "unknown" afterwards, never assumed blank, so the
// terminal's way of filling them (its background colour or the default
// one) never shows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace terminal {

// Rows top..bottom (0-based, inclusive) moved by `lines`: down (> 0, as
// when lines are inserted at top) or up (< 0, lines deleted at top).
struct RowShift {
    int top = 0, bottom = 0, lines = 0;
    bool operator==(const RowShift&) const = default;
};

// The cells of a row from `col` up to `end` (exclusive) moved by `cells`:
// right (> 0, as when characters are inserted at col) or left (< 0,
// deleted at col).  The cells from `end` on stay: the terminal moves the
// rest of its row with ICH or DCH, so an `end` short of the row's needs a
// second one (DCH at end - cells before an insert, ICH there after a
// delete).
struct CellShift {
    int col = 0, cells = 0, end = 0;
    bool operator==(const CellShift&) const = default;
};

// The row shift that saves the most cells in turning `shown` into
// `target` (both cols x rows), if any saves enough.
std::optional<RowShift> findRowShift(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& target,
                                     int cols, int rows);
// What the terminal then shows: the band moved, the opened rows `unknown`.
void applyRowShift(std::vector<uint32_t>& shown, int cols, const RowShift& shift, uint32_t unknown);

// Whether two cells' looks are drawn in the same colours (one SGR
// serves both); by default, looks equal but for their low byte.
using SameColours = bool (*)(uint32_t, uint32_t);
bool sameColoursByDefault(uint32_t a, uint32_t b);

// The cell shift that saves the most cells in turning the row `shown`
// into `target` (both `cols` long), if any saves enough.
std::optional<CellShift> findCellShift(const uint32_t* shown, const uint32_t* target, int cols,
                                       SameColours sameColours = sameColoursByDefault);
// What the terminal then shows in the row.
void applyCellShift(uint32_t* row, const CellShift& shift, uint32_t unknown);

}  // namespace terminal
