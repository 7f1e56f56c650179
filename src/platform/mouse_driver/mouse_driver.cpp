// The mouse driver's installation, its input and the calls of the
// program's event handler; the INT 33h functions are in
// int33_functions.cpp.
#include "platform/mouse_driver/mouse_driver.h"

#include <variant>

namespace vpc {

namespace {

// The driver's segment holds nothing but its INT 33h entry.
constexpr uint16_t kSegmentParagraphs = 1;
constexpr uint16_t kEntryOffset = 0x0000;

}  // namespace

MouseDriver::MouseDriver(Machine& machine, bool present)
    : machine_(machine), present_(present), pointer_(machine.memory()), tickWanted_(machine) {}

void MouseDriver::install() {
    if (!present_) {
        machine_.setVector(0x33, machine_.iretStub());
        return;
    }
    uint16_t seg = machine_.allocateSystemSegment(kSegmentParagraphs);
    entry_ = machine_.defineNative(FarPtr(seg, kEntryOffset), [this](Regs& r) { dispatch(r); });
    machine_.setVector(0x33, entry_);
    state_ = mouse::resetState(mouse::readGeometry(machine_.memory()));
    machine_.addInputDevice(this);
}

InputDevice::Result MouseDriver::accept(const InputEvent& event) {
    const MouseEvent* report = std::get_if<MouseEvent>(&event);
    if (!present_ || !report) return Result::NotMine;
    if (changeUnseen()) {
        tickWanted_.hold();
        return Result::Busy;
    }
    tickWanted_.release();
    const uint8_t before = state_.buttons;
    uint16_t conditions = mouse::applyInput(state_, state_.geometry.fromEvent(*report), report->buttons);
    if (state_.buttons != before) changedAtTick_ = machine_.timerInterrupts();
    if (conditions & mouse::condition::Moved) pointer_.update(state_);
    callHandler(conditions);
    return Result::Taken;
}

bool MouseDriver::changeUnseen() const {
    return changedAtTick_ && *changedAtTick_ == machine_.timerInterrupts();
}

void MouseDriver::callHandler(uint16_t conditions) {
    if (!state_.handlerActive()) return;
    uint16_t wanted = conditions & state_.handlerMask;
    if (wanted == 0) return;
    // Input is taken at hardware-interrupt time already, so the handler is
    // called right here, as the driver's interrupt routine would.  AX holds
    // the conditions the handler asked for that happened.
    Regs r;
    r.ax = wanted;
    r.bx = state_.buttons;
    r.cx = uint16_t(state_.pos.x);
    r.dx = uint16_t(state_.pos.y);
    r.si = uint16_t(state_.lastMickeysX);
    r.di = uint16_t(state_.lastMickeysY);
    machine_.callFar(state_.handler, r);
}

}  // namespace vpc
