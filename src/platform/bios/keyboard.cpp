// The PC keyboard; see keyboard.h.
#include "platform/bios/keyboard.h"

#include <variant>

#include "platform/bios/bios_entry_points.h"
#include "platform/bios/scan_bytes.h"

namespace vpc {

// Turns frontend events into BIOS keystrokes. A key becomes scan bytes, each latched for port 60h
// and sent through the INT 09h vector to irq_, which fills buffer_; services_ is built on the same
// buffer. Characters go straight into buffer_, and lock events set flags through irq_. install()
// must come first, as it sets the vectors that key delivery calls.
Keyboard::Keyboard(Machine& machine)
    : m_(machine), buffer_(machine.memory()), irq_(machine, buffer_), services_(machine, buffer_) {}

void Keyboard::install() {
    buffer_.reset();
    irq_.reset();
    m_.ports().attach(KeyboardController::kDataPort, 1, &controller_);
    m_.ports().attach(KeyboardController::kStatusPort, 1, &controller_);
    m_.setVector(0x09, m_.defineNative(bios_entry::kInt09, [this](Regs& r) { irq_.handle(r); }));
    m_.setVector(0x16, m_.defineNative(bios_entry::kInt16, [this](Regs& r) { services_.handle(r); }));
    m_.setVector(0x1B, m_.iretStub());
    m_.addInputDevice(this);
}

InputDevice::Result Keyboard::accept(const InputEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) return acceptKey(*key);
    if (const auto* ch = std::get_if<CharEvent>(&event)) return acceptChar(*ch);
    if (const auto* locks = std::get_if<LockEvent>(&event)) {
        irq_.setLocks(locks->numLock, locks->capsLock);
        return Result::Taken;
    }
    return Result::NotMine;
}

InputDevice::Result Keyboard::acceptKey(const KeyEvent& event) {
    // A key this keyboard does not have (a value no frontend should send)
    // sends nothing.
    if (event.key == Key::None || size_t(event.key) >= held_.size()) return Result::Taken;
    const bool release = event.action == KeyAction::Release;
    const bool ctrl = held(Key::LCtrl) || held(Key::RCtrl);
    bool alt = held(Key::LAlt) || held(Key::RAlt);
    // If Alt comes up before this key, the release still uses the choice saved at the press, so
    // the break code matches the make code.
    if (event.key == Key::PrintScreen) {
        if (release)
            alt = printScreenAsSysReq_;
        else if (event.action == KeyAction::Press)
            printScreenAsSysReq_ = alt;
    }
    const ScanBytes bytes = scanBytesFor(event, ctrl, alt);

    if (buffer_.full() && bytes.count > 0) {
        // The key's own make or break code is the last byte sent.
        const uint8_t last = bytes.bytes[bytes.count - 1];
        const bool extended = bytes.count > 1 && bytes.bytes[bytes.count - 2] == scan_byte::Extended;
        // Pause is exempt because its bytes either do nothing or cause a Break, which empties the
        // buffer.
        if (event.key != Key::Pause &&
            irq_.wouldStore(uint8_t(last & ~scan_byte::Break), extended, release))
            return Result::Busy;
    }

    // Changed only after the Busy test, so an event offered again finds the same held keys.
    held_[size_t(event.key)] = !release;
    // The byte must be latched before the call because the handler reads it from port 60h. The
    // vector is read again for each byte.
    for (uint8_t b : bytes) {
        controller_.latch(b);
        Regs regs;
        m_.callFar(m_.vector(0x09), regs);
    }
    return Result::Taken;
}

InputDevice::Result Keyboard::acceptChar(const CharEvent& event) {
    // Alt with keypad 0 types nothing on a PC; so does character 0 here.
    if (event.cp437 == 0) return Result::Taken;
    // No scan byte is sent, so an INT 09h hook does not see this character.
    if (!buffer_.put(event.cp437)) return Result::Busy;
    return Result::Taken;
}

}  // namespace vpc
