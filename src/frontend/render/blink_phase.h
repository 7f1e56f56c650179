// The adapter's blink timing.  A VGA counts the frames it displays (about
// 70 a second in its 400-line text modes): the cursor is shown for 8
// frames and hidden for 8, blinking characters are shown for 16 and show
// only their background for 16.  Both count from the same frame, so a
// moment where both are hidden exists.
//
// The window lets the cursor rest: it blinks for kCursorBlinkUs after the
// last input and then stays shown until the next, as desktop text fields
// do.  A blinking cursor costs a redraw at every phase change, 8.75 a
// second, for as long as it blinks; a resting one costs nothing.  Blinking
// characters are the program's own content and always blink.
#pragma once

#include <cstdint>

namespace render {

struct BlinkPhase {
    bool cursorOn = true;   // the cursor is drawn
    bool textOn = true;     // blinking characters show their foreground
    friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

inline constexpr uint64_t kCursorBlinkUs = 10'000'000;

// The phase `us` microseconds after the display started.
BlinkPhase blinkPhaseAt(uint64_t us);
// The same with the cursor resting shown from `lastInputUs` +
// kCursorBlinkUs on.
BlinkPhase blinkPhaseAt(uint64_t us, uint64_t lastInputUs);

// The first moment after `us` at which the cursor's phase (with `cursor`)
// or the characters' phase (with `text`) changes; UINT64_MAX with neither.
uint64_t nextBlinkChangeUs(uint64_t us, bool cursor, bool text);
// The same with the cursor resting from `lastInputUs` + kCursorBlinkUs on:
// its last change is the rest itself (to shown, when it was hidden then).
uint64_t nextBlinkChangeUs(uint64_t us, uint64_t lastInputUs, bool cursor, bool text);

}  // namespace render
