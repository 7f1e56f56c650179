// The adapter's blink timing.  A VGA counts the frames it displays (about
// 70 a second in its 400-line text modes): the cursor is shown for 8
// frames and hidden for 8, blinking characters are shown for 16 and show
// only their background for 16.  Both count from the same frame, so a
// moment where both are hidden exists.
#pragma once

#include <cstdint>

namespace render {

struct BlinkPhase {
    bool cursorOn = true;   // the cursor is drawn
    bool textOn = true;     // blinking characters show their foreground
    friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The phase `us` microseconds after the display started.
BlinkPhase blinkPhaseAt(uint64_t us);

// The first moment after `us` at which the cursor's phase (with `cursor`)
// or the characters' phase (with `text`) changes; UINT64_MAX with neither.
uint64_t nextBlinkChangeUs(uint64_t us, bool cursor, bool text);

}  // namespace render
