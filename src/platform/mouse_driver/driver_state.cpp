// The rules of the mouse driver's state; see driver_state.h.
#include "platform/mouse_driver/driver_state.h"

#include <cstdint>
#include <utility>

namespace vpc::mouse {

namespace {

// Clamps one coordinate and, in text units, puts it on its cell: the
// cell's start when that lies in the range, else the next cell's, else
// (a range narrower than a cell) the clamped value itself.
int16_t place(int v, const Range& range, bool onCells) {
    int16_t clamped = range.clamp(v);
    if (!onCells) return clamped;
    int cell = floorDiv(clamped, kUnitsPerCell) * kUnitsPerCell;
    if (cell < range.min) cell += kUnitsPerCell;
    return cell > range.max ? clamped : int16_t(cell);
}

// Mickeys for `units` of movement at `per8` mickeys per 8 units, as a
// 16-bit counter would hold them.
int16_t mickeys(int units, uint16_t per8) { return int16_t(uint16_t(int64_t(units) * per8 / 8)); }

int16_t add16(int16_t a, int16_t b) { return int16_t(uint16_t(uint16_t(a) + uint16_t(b))); }

}  // namespace

DriverState resetState(const Geometry& geometry) {
    DriverState s;
    s.geometry = geometry;
    s.xRange = geometry.xRange();
    s.yRange = geometry.yRange();
    placePointer(s, geometry.centre());
    return s;
}

bool placePointer(DriverState& s, Point p) {
    bool onCells = s.geometry.units == Units::Text;
    Point next{place(p.x, s.xRange, onCells), place(p.y, s.yRange, onCells)};
    bool moved = !(next == s.pos);
    s.pos = next;
    return moved;
}

void setRange(DriverState& s, Range DriverState::*range, int16_t a, int16_t b) {
    if (a > b) std::swap(a, b);
    s.*range = Range{a, b};
    placePointer(s, s.pos);
}

uint16_t applyInput(DriverState& s, Point target, uint8_t buttons) {
    // Motion is what the hand did, so it counts even where the range stops
    // the pointer.
    s.lastMickeysX = mickeys(target.x - s.pos.x, s.mickeysPer8X);
    s.lastMickeysY = mickeys(target.y - s.pos.y, s.mickeysPer8Y);
    s.motionX = add16(s.motionX, s.lastMickeysX);
    s.motionY = add16(s.motionY, s.lastMickeysY);

    uint16_t bits = placePointer(s, target) ? condition::Moved : 0;

    buttons &= kButtonMask;
    uint8_t changed = uint8_t(buttons ^ s.buttons);
    for (unsigned b = 0; b < kButtonCount; ++b) {
        uint8_t bit = uint8_t(1u << b);
        if (!(changed & bit)) continue;
        ButtonLog& log = (buttons & bit) ? s.presses[b] : s.releases[b];
        ++log.count;
        log.last = s.pos;
        bits |= (buttons & bit) ? condition::pressed(b) : condition::released(b);
    }
    s.buttons = buttons;
    return bits;
}

void sanitise(DriverState& s) {
    if (s.geometry.units != Units::Text && s.geometry.units != Units::Pixels) s.geometry.units = Units::Text;
    Geometry fallback;
    if (s.geometry.cols == 0) s.geometry.cols = fallback.cols;
    if (s.geometry.rows == 0) s.geometry.rows = fallback.rows;
    if (s.geometry.charHeight == 0 || s.geometry.charHeight > 32) s.geometry.charHeight = fallback.charHeight;
    if (s.xRange.min > s.xRange.max) std::swap(s.xRange.min, s.xRange.max);
    if (s.yRange.min > s.yRange.max) std::swap(s.yRange.min, s.yRange.max);
    placePointer(s, s.pos);
    if (s.showCounter > 0) s.showCounter = 0;
    if (s.cursorType != CursorType::Software && s.cursorType != CursorType::Hardware)
        s.cursorType = CursorType::Software;
    s.buttons &= kButtonMask;
    const DriverState defaults;
    if (s.mickeysPer8X == 0) s.mickeysPer8X = defaults.mickeysPer8X;
    if (s.mickeysPer8Y == 0) s.mickeysPer8Y = defaults.mickeysPer8Y;
}

}  // namespace vpc::mouse
