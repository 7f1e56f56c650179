// Blink timing from the frame count; see blink_phase.h.
#include "frontend/render/blink_phase.h"

#include <algorithm>

namespace render {

namespace {

// Frames a thousand seconds: 28.322 MHz / (900 dots x 449 lines).
constexpr uint64_t kFramesPerKilosecond = 70087;
constexpr uint64_t kUsPerKilosecond = 1'000'000'000;
constexpr uint64_t kCursorFrames = 8;
constexpr uint64_t kTextFrames = 16;

uint64_t frameAt(uint64_t us) { return uint64_t((unsigned __int128)(us) * kFramesPerKilosecond / kUsPerKilosecond); }

// The first microsecond at which `frame` frames have passed.
uint64_t frameStartUs(uint64_t frame) {
    unsigned __int128 num = (unsigned __int128)(frame) * kUsPerKilosecond;
    return uint64_t((num + kFramesPerKilosecond - 1) / kFramesPerKilosecond);
}

uint64_t nextMultiple(uint64_t frame, uint64_t step) { return (frame / step + 1) * step; }

uint64_t restStartUs(uint64_t lastInputUs) {
    return lastInputUs > UINT64_MAX - kCursorBlinkUs ? UINT64_MAX : lastInputUs + kCursorBlinkUs;
}

}  // namespace

BlinkPhase blinkPhaseAt(uint64_t us) {
    const uint64_t frame = frameAt(us);
    return {(frame / kCursorFrames) % 2 == 0, (frame / kTextFrames) % 2 == 0};
}

uint64_t nextBlinkChangeUs(uint64_t us, bool cursor, bool text) {
    if (!cursor && !text) return UINT64_MAX;
    const uint64_t frame = frameAt(us);
    // The cursor's steps are also the characters' (16 is a multiple of 8).
    return frameStartUs(nextMultiple(frame, cursor ? kCursorFrames : kTextFrames));
}

BlinkPhase blinkPhaseAt(uint64_t us, uint64_t lastInputUs) {
    BlinkPhase p = blinkPhaseAt(us);
    if (us >= restStartUs(lastInputUs)) p.cursorOn = true;
    return p;
}

uint64_t nextBlinkChangeUs(uint64_t us, uint64_t lastInputUs, bool cursor, bool text) {
    const uint64_t rest = restStartUs(lastInputUs);
    const uint64_t textNext = nextBlinkChangeUs(us, false, text);
    if (!cursor || us >= rest) return textNext;
    const uint64_t next = nextBlinkChangeUs(us, true, text);
    if (next < rest) return next;
    // No step before the rest: the cursor keeps its phase until then, and
    // the rest is a change only when that phase is hidden.
    return blinkPhaseAt(us).cursorOn ? textNext : std::min(textNext, rest);
}

}  // namespace render
