// The PC keyboard: the keyboard itself, its controller (ports 60h/64h)
// and the BIOS keyboard logic (INT 09h and INT 16h).
//
// A key event from the frontend becomes the scan code bytes a PC keyboard
// sends; each byte is latched in port 60h and delivered by calling the
// INT 09h vector, so a program's hook on INT 09h sees every byte and
// chains to the BIOS handler as on a PC.  A character without a key of
// its own (CharEvent) goes into the buffer as word 00xxh in one step, as
// Alt with keypad digits would put it there.  A LockEvent sets the Num
// Lock and Caps Lock toggles.
//
// Held input: while the keyboard buffer is full, a key press (or an Alt
// release ending an Alt code) that would add a word, and every
// CharEvent, is answered Busy, so the machine keeps it queued, with the
// keyboard events after it, until a program reads a key (mouse reports
// go on meanwhile).  Pasted text is thus never lost.  The BIOS logic
// itself still drops a word that meets a full buffer (one stored by a
// program's own INT 09h hook, or by INT 16h 05h).
#pragma once

#include <bitset>

#include "platform/bios/keyboard_buffer.h"
#include "platform/bios/keyboard_controller.h"
#include "platform/bios/keyboard_irq.h"
#include "platform/bios/keyboard_services.h"
#include "platform/core/machine.h"

namespace vpc {

class Keyboard : public InputDevice {
public:
    explicit Keyboard(Machine& machine);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Sets up the BIOS data, claims ports 60h/64h, points INT 09h and
    // INT 16h at the BIOS handlers and INT 1Bh (Ctrl-Break) at an IRET,
    // and takes input from the machine.
    void install();

    Result accept(const InputEvent& event) override;

    KeyboardBuffer& buffer() { return buffer_; }

private:
    Result acceptKey(const KeyEvent& event);
    Result acceptChar(const CharEvent& event);
    bool held(Key key) const { return held_[size_t(key)]; }

    Machine& m_;
    KeyboardBuffer buffer_;
    KeyboardController controller_;
    KeyboardIrq irq_;
    KeyboardServices services_;
    // The keys the keyboard has down, indexed by Key.
    std::bitset<0x200> held_;
    // Print Screen went down as SysReq (Alt was held): it comes up so too.
    bool printScreenAsSysReq_ = false;
};

}  // namespace vpc
