// The BIOS keyboard services (INT 16h).
//
//   00h/10h  read a keystroke, waiting for one: the machine sleeps until
//            input arrives (never a busy loop)
//   01h/11h  check: ZF set when no keystroke waits, else ZF clear and
//            AX = the keystroke, left in the buffer; the machine is told
//            of each check, so that a program that polls while idle
//            sleeps (Machine::keyboardChecked)
//   02h      AL = shift flags (0017h)
//   03h      typematic rate: accepted, nothing to set
//   05h      store keystroke CX: AL = 0 stored, 1 buffer full
//   12h      AL = shift flags, AH = extended shift flags
// Functions 10h/11h report keystrokes as they are buffered, grey keys
// with character E0h.  Functions 00h/01h report the classic forms (E0h
// becomes 00h; keypad Enter and / become 1C0Dh and 352Fh) and remove the
// keystrokes that have no classic form (scan codes above 84h, F11/F12,
// the fill-ins of keystroke_table.h) without reporting them, as enhanced
// BIOSes do.  Anything else is unhandled (carry set).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/bios/keyboard_buffer.h"
#include "platform/core/machine.h"

namespace vpc {

class KeyboardServices {
public:
    KeyboardServices(Machine& machine, KeyboardBuffer& buffer) : m_(machine), buffer_(buffer) {}

    void handle(Regs& regs);

private:
    void read(Regs& regs, bool enhanced);
    void check(Regs& regs, bool enhanced);
    // The first buffered keystroke the function reports, after removing
    // those it does not; none when the buffer holds no such keystroke.
    std::optional<uint16_t> firstReported(bool enhanced);
    uint8_t extendedShiftFlags() const;

    Machine& m_;
    KeyboardBuffer& buffer_;
};

}  // namespace vpc
