// Mouse buttons held at least one tick of the PC's timer.
//
// The mouse library looks at the mouse from the timer's tick (about 55 ms
// apart) and acts on a press in the passes after it.  A tap of a touchpad
// or a synthetic click can press and release a button within one tick;
// the PC then sees the release before the program has acted on the press,
// and the click can be lost.  A release that comes sooner than
// kMinPressUs after its press is therefore held back until then, and the
// mouse events after it wait behind it, so their order stays.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/frontend_interface.h"

namespace window {

class ClickStretch {
public:
    // Two ticks of the timer: a press is seen at one tick at the latest and
    // acted on before the next.
    static constexpr uint64_t kMinPressUs = 110'000;

    // Passes the event on now, or keeps it (see above).
    void take(const vpc::MouseEvent& e, uint64_t nowUs, vpc::InputSink& sink);
    // Passes on the kept events that are due by `nowUs`.
    void pass(uint64_t nowUs, vpc::InputSink& sink);
    // When the first kept event is due; UINT64_MAX with none kept.
    uint64_t due() const;

private:
    uint64_t dueOf(const vpc::MouseEvent& e) const;

    std::deque<vpc::MouseEvent> kept_;
    uint8_t buttons_ = 0;     // as last passed on
    uint64_t pressUs_ = 0;    // when a button was last pressed
};

}  // namespace window
