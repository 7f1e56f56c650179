// The BIOS keyboard interrupt (INT 09h): reads each scan code byte from
// port 60h and keeps the keyboard state in the BIOS data area.
//
// Shift and lock keys change the shift flags (0017h, 0018h, and 0096h
// for the right-hand Ctrl and Alt); every other key is looked up in the
// keystroke table and its word goes into the keyboard buffer.  A full
// buffer drops the new word and never overwrites an old one.  Alt with
// keypad digits builds a character code in 0019h that is stored as word
// 00xxh when Alt is released.  All state lives in the BIOS data area, so
// a program that reads or changes it sees what a PC would show.
//
// Before a byte is used it is offered to INT 15h function 4Fh (the
// keyboard intercept): a handler that returns with carry clear swallows
// it, one that changes AL replaces it.
//
// Not modelled, by choice: Pause (a PC would hold the machine until the
// next key; here it does nothing), Ctrl-Alt-Del (nothing), the beep on a
// full buffer, and the SysReq call of INT 15h function 85h (the SysReq
// flag is kept).  Ctrl-Break empties the buffer, sets bit 7 of 0071h,
// calls INT 1Bh and stores word 0000h; Print Screen calls INT 05h.
#pragma once

#include <cstdint>

#include "platform/bios/keyboard_buffer.h"
#include "platform/core/machine.h"

namespace vpc {

class KeyboardIrq {
public:
    KeyboardIrq(Machine& machine, KeyboardBuffer& buffer) : m_(machine), buffer_(buffer) {}

    // The state a PC keyboard BIOS starts with: no shift key down, the
    // locks off, an enhanced keyboard present.
    void reset();

    // The INT 09h handler: one byte from port 60h.
    void handle(Regs& regs);
    // The work on one scan code byte after the intercept.
    void process(uint8_t byte);

    // Whether the make (or, with `release`, the break) of key `scan`
    // would add a word to the buffer now.
    bool wouldStore(uint8_t scan, bool extended, bool release) const;

    // Sets the Num Lock and Caps Lock toggles (and their LEDs).
    void setLocks(bool numLock, bool capsLock);

private:
    struct MakeAction {
        enum class Kind { Nothing, Store, AltDigit, Break, PrintScreen, SysReq } kind = Kind::Nothing;
        uint16_t word = 0;    // Store
        uint8_t digit = 0;    // AltDigit
    };
    MakeAction decideMake(uint8_t scan, bool extended) const;
    bool shiftOrLockKey(uint8_t scan, bool extended, bool release);
    void make(uint8_t scan, bool extended);
    void release(uint8_t scan, bool extended);
    void storeWord(uint16_t word);
    void ctrlBreak();

    uint8_t get(uint16_t bdaOffset) const;
    void set(uint16_t bdaOffset, uint8_t value);
    void updateLeds();

    Machine& m_;
    KeyboardBuffer& buffer_;
};

}  // namespace vpc
