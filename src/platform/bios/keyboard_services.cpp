// The BIOS keyboard services; see keyboard_services.h.
#include "platform/bios/keyboard_services.h"

#include <optional>

#include "platform/bios/keystroke_table.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace vpc {

namespace {

// The word a function reports for buffered `word`; none: remove it unseen.
std::optional<uint16_t> reported(uint16_t word, bool enhanced) {
    if (enhanced) return keystroke::enhancedForm(word);
    return keystroke::classicForm(word);
}

}  // namespace

void KeyboardServices::handle(Regs& regs) {
    switch (regs.ah()) {
    case 0x00: read(regs, false); break;
    case 0x10: read(regs, true); break;
    case 0x01: check(regs, false); break;
    case 0x11: check(regs, true); break;
    case 0x02: regs.setAl(m_.memory().read8(memory_map::bda(bda::kShiftFlags1))); break;
    case 0x12:
        regs.setAl(m_.memory().read8(memory_map::bda(bda::kShiftFlags1)));
        regs.setAh(extendedShiftFlags());
        break;
    case 0x03: break;
    case 0x05: regs.setAl(buffer_.put(regs.cx) ? 0 : 1); break;
    default: m_.unhandled(regs, "INT 16"); break;
    }
}

void KeyboardServices::read(Regs& regs, bool enhanced) {
    for (;;) {
        while (buffer_.empty()) {
            // Inside a hardware interrupt no input can arrive: a PC would
            // hang here.  Answer "no key" (AX = 0) instead.
            if (m_.inHardwareInterrupt()) {
                m_.unhandled(regs, "INT 16 read with an empty buffer at interrupt time");
                regs.ax = 0;
                return;
            }
            m_.waitForInput(WaitKind::UntilInput);
        }
        const uint16_t word = *buffer_.peek();
        buffer_.drop();
        if (auto shown = reported(word, enhanced)) {
            regs.ax = *shown;
            return;
        }
    }
}

void KeyboardServices::check(Regs& regs, bool enhanced) {
    std::optional<uint16_t> shown = firstReported(enhanced);
    // A run of checks that find nothing is how a polling program idles:
    // the machine may wait here, and then the buffer is looked at again.
    m_.keyboardChecked(shown.has_value());
    if (!shown) shown = firstReported(enhanced);
    if (shown) regs.ax = *shown;
    regs.setZero(!shown);
}

std::optional<uint16_t> KeyboardServices::firstReported(bool enhanced) {
    while (auto word = buffer_.peek()) {
        if (auto shown = reported(*word, enhanced)) return shown;
        buffer_.drop();
    }
    return std::nullopt;
}

uint8_t KeyboardServices::extendedShiftFlags() const {
    namespace s2 = bda::shift2;
    namespace f3 = bda::flags3;
    const Memory& mem = m_.memory();
    const uint8_t flags2 = mem.read8(memory_map::bda(bda::kShiftFlags2));
    const uint8_t flags3 = mem.read8(memory_map::bda(bda::kKbdFlags3));
    // Bits 0-1 left Ctrl/Alt, 2-3 right Ctrl/Alt, 4-6 lock keys held,
    // 7 SysReq held.
    uint8_t ah = uint8_t(flags2 & (s2::LeftCtrl | s2::LeftAlt | s2::ScrollLockDown | s2::NumLockDown |
                                   s2::CapsLockDown));
    if (flags3 & f3::RightCtrl) ah |= 0x04;
    if (flags3 & f3::RightAlt) ah |= 0x08;
    if (flags2 & s2::SysReq) ah |= 0x80;
    return ah;
}

}  // namespace vpc
