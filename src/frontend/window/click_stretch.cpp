// Short clicks stretched to be seen by the PC: see click_stretch.h.
#include "frontend/window/click_stretch.h"

namespace window {

// Queues mouse events and passes them on in order until the first one not yet due. An event that
// lets go of a button is due kMinPressUs after the last press was passed on; others are due at 0.
uint64_t ClickStretch::dueOf(const vpc::MouseEvent& e) const {
    const bool releases = (buttons_ & ~e.buttons) != 0;
    return releases ? pressUs_ + kMinPressUs : 0;
}

void ClickStretch::take(const vpc::MouseEvent& e, uint64_t nowUs, vpc::InputSink& sink) {
    kept_.push_back(e);
    pass(nowUs, sink);
}

void ClickStretch::pass(uint64_t nowUs, vpc::InputSink& sink) {
    while (!kept_.empty() && dueOf(kept_.front()) <= nowUs) {
        const vpc::MouseEvent e = kept_.front();
        kept_.pop_front();
        // Needs the old buttons_, so it comes before the update.
        if (e.buttons & ~buttons_) pressUs_ = nowUs;
        buttons_ = e.buttons;
        sink.push(e);
    }
}

uint64_t ClickStretch::due() const { return kept_.empty() ? UINT64_MAX : dueOf(kept_.front()); }

}  // namespace window
