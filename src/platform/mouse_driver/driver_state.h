// The mouse driver's state and the rules that change it: position within
// the ranges, buttons with their press and release logs, motion counters,
// the show counter, the pointer masks and the user event handler.
//
// Everything here is what a reset re-initialises and what the save and
// restore functions carry; the text pointer's saved cell is not (it
// belongs to the screen, see text_pointer.h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/far_ptr.h"
#include "platform/mouse_driver/geometry.h"

namespace vpc::mouse {

inline constexpr unsigned kButtonCount = 3;   // left, right, middle (bits 0, 1, 2)
inline constexpr uint8_t kButtonMask = 0x07;

// Condition bits of an event, as the user handler's mask and AX use them.
namespace condition {
inline constexpr uint16_t Moved = 0x01;
inline constexpr uint16_t LeftPressed = 0x02;
inline constexpr uint16_t LeftReleased = 0x04;
inline constexpr uint16_t RightPressed = 0x08;
inline constexpr uint16_t RightReleased = 0x10;
inline constexpr uint16_t MiddlePressed = 0x20;
inline constexpr uint16_t MiddleReleased = 0x40;
// Button b (0 left, 1 right, 2 middle) pressed is bit 2b+1, released 2b+2.
constexpr uint16_t pressed(unsigned button) { return uint16_t(LeftPressed << (2 * button)); }
constexpr uint16_t released(unsigned button) { return uint16_t(LeftReleased << (2 * button)); }
}  // namespace condition

// Presses or releases of one button since the program last asked.
struct ButtonLog {
    uint16_t count = 0;
    Point last;          // where the last one happened
};

enum class CursorType : uint8_t { Software = 0, Hardware = 1 };

inline constexpr uint16_t kDefaultScreenMask = 0x77FF;   // keep the character and blink/intensity bits
inline constexpr uint16_t kDefaultCursorMask = 0x7700;   // invert the colours

struct DriverState {
    Geometry geometry;
    Point pos;
    Range xRange, yRange;
    uint8_t buttons = 0;
    // The pointer shows while this is 0; show raises it (never above 0),
    // hide lowers it.  A reset leaves it at -1.
    int16_t showCounter = -1;
    std::array<ButtonLog, kButtonCount> presses{}, releases{};

    // Motion in mickeys: the total since the program last read it, and the
    // movement of the last event (given to the user handler in SI, DI).
    int16_t motionX = 0, motionY = 0;
    int16_t lastMickeysX = 0, lastMickeysY = 0;
    // Mickeys per 8 units of movement.
    uint16_t mickeysPer8X = 8, mickeysPer8Y = 16;
    uint16_t sensitivityX = 50, sensitivityY = 50;
    uint16_t doubleSpeedThreshold = 64;   // mickeys per second
    uint16_t page = 0;

    CursorType cursorType = CursorType::Software;
    uint16_t screenMask = kDefaultScreenMask;
    uint16_t cursorMask = kDefaultCursorMask;

    uint16_t handlerMask = 0;
    FarPtr handler;
    bool handlerActive() const { return handlerMask != 0 && !handler.isNull(); }
};

// What a reset leaves: centred, default ranges and masks, hidden, no
// handler, counters cleared.
DriverState resetState(const Geometry& geometry);

// Moves the pointer to `p`, clamped to the ranges (then put on its cell in
// text units).  Returns true when the position changed.
bool placePointer(DriverState& s, Point p);

// Sets a range from two bounds in either order and brings the pointer
// into it.
void setRange(DriverState& s, Range DriverState::*range, int16_t a, int16_t b);

// Applies one input report: the pointer wants to be at `target` with
// `buttons` held.  Updates position, motion counters and button logs and
// returns the condition bits of what happened.
uint16_t applyInput(DriverState& s, Point target, uint8_t buttons);

// Puts a state that came from outside (a restore) back within the limits
// the driver keeps: ordered ranges, the pointer inside them, a counter not
// above 0, known cursor type and geometry.
void sanitise(DriverState& s);

}  // namespace vpc::mouse
