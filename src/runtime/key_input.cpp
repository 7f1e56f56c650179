// The runtime's keyboard; see key_input.h.
#include "runtime/key_input.h"

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "runtime/key_codes.h"

namespace rt {

int KeyInput::remapped(int code) const {
    auto it = remap_.find(code);
    return it == remap_.end() ? code : it->second;
}

void KeyInput::setIdle(std::function<void()> hook, int intervalSeconds) {
    idle_ = std::move(hook);
    idleInterval_ = intervalSeconds < 0 ? 0 : intervalSeconds;
    lastIdleUs_ = m_.nowUs();
}

uint8_t KeyInput::shiftFlags() const {
    return m_.memory().read8(vpc::memory_map::bda(vpc::bda::kShiftFlags1));
}

bool KeyInput::keyWaiting() {
    vpc::Regs r;
    r.ax = 0x1100;
    m_.interrupt(0x16, r);
    return !r.zero();
}

int KeyInput::peekKey() {
    vpc::Regs r;
    r.ax = 0x1100;
    m_.interrupt(0x16, r);
    if (r.zero()) return 0;
    return remapped(keyCodeOf(r.ax, shiftFlags()));
}

int KeyInput::take() {
    vpc::Regs r;
    r.ax = 0x1000;
    m_.interrupt(0x16, r);
    lastWord_ = r.ax;
    lastCode_ = remapped(keyCodeOf(r.ax, shiftFlags()));
    return lastCode_;
}

int KeyInput::readKeyNoWait() { return keyWaiting() ? take() : 0; }

int KeyInput::waitKey() {
    for (;;) {
        if (keyWaiting()) return take();
        if (!idle_ || inIdle_) {
            // Check, then read: keyboard hooks map keys only at a check.
            m_.waitForInput(vpc::WaitKind::TimeSlice);
            continue;
        }
        uint64_t now = m_.nowUs();
        if (idleInterval_ == 0 || now - lastIdleUs_ >= uint64_t(idleInterval_) * 1000000) {
            lastIdleUs_ = now;
            // The idle procedure may itself wait for a key; it must not
            // recurse into itself.
            inIdle_ = true;
            try {
                idle_();
            } catch (...) {
                inIdle_ = false;
                throw;
            }
            inIdle_ = false;
            // An idle procedure that returns at once would spin; give the
            // time slice away before the next pass.
            if (!keyWaiting()) m_.waitForInput(vpc::WaitKind::TimeSlice);
        } else {
            m_.waitForInput(vpc::WaitKind::TimeSlice);
        }
    }
}

int KeyInput::waitKeyRaw() {
    while (!keyWaiting()) m_.waitForInput(vpc::WaitKind::TimeSlice);
    return take();
}

void KeyInput::flush() {
    while (keyWaiting()) take();
}

}  // namespace rt
