// How the mouse driver's coordinates relate to the screen.
//
// The driver works in one of two unit systems, chosen at each reset from
// the BIOS video mode byte:
// - Text units (any mode but 6): 8 units per character cell both ways, so
//   an 80 x 25 screen is a virtual screen of 640 x 200.  The driver keeps
//   positions on cell boundaries (multiples of 8, see placePointer), as a
//   text pointer can only sit on a whole cell.
// - Pixel units (mode byte 6 at the reset): x is the pixel column (8 per
//   cell) and y the scan line, counting the character height of the
//   adapter per row (16 on a VGA, 14 on an EGA).  A program that wants to
//   follow the pointer pixel by pixel on a text screen sets the mode byte
//   to 6 around the reset for exactly this.
// The geometry is latched at the reset: a program that puts the mode byte
// back afterwards keeps the units it asked for.
#pragma once

#include <cstdint>

#include "platform/frontend_interface.h"

namespace vpc {
class Memory;
}

namespace vpc::mouse {

enum class Units : uint8_t { Text = 0, Pixels = 1 };

// Units per character cell: both ways in text units, horizontally in
// pixel units.
inline constexpr int kUnitsPerCell = 8;

struct Point {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A closed interval of positions.
struct Range {
    int16_t min = 0;
    int16_t max = 0;
    friend bool operator==(const Range&, const Range&) = default;
    int16_t clamp(int v) const { return int16_t(v < min ? min : v > max ? max : v); }
};

struct Geometry {
    Units units = Units::Text;
    uint8_t cols = 80;         // character cells per row
    uint8_t rows = 25;
    uint8_t charHeight = 16;   // scan lines per row, used in pixel units

    // Units per cell horizontally and vertically.
    int cellWidth() const { return kUnitsPerCell; }
    int cellHeight() const { return units == Units::Pixels ? charHeight : kUnitsPerCell; }

    // The default ranges after a reset: the whole virtual screen.
    Range xRange() const { return {0, int16_t(cols * cellWidth() - 1)}; }
    Range yRange() const { return {0, int16_t(rows * cellHeight() - 1)}; }
    Point centre() const { return {int16_t(cols * cellWidth() / 2), int16_t(rows * cellHeight() / 2)}; }

    // Driver units of a frontend event (not yet clamped to any range).
    Point fromEvent(const MouseEvent& e) const;
};

// The BIOS video mode that makes a reset choose pixel units.
inline constexpr uint8_t kPixelUnitsMode = 6;

// Reads the screen geometry and the unit system from the BIOS data area.
// Fields a BIOS left at zero (no row count, no character height on a CGA)
// read as 25 rows and 8 scan lines.
Geometry readGeometry(const Memory& memory);

// Floor division, so that positions left of or above the origin fall in
// the cell before it.
inline int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace vpc::mouse
