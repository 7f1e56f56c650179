// The driver's own pointer on a text screen: one character cell whose
// word is changed through the screen and cursor masks,
//     shown = (cell AND screen mask) XOR cursor mask,
// so the defaults (77FFh, 7700h) keep the character and invert its
// colours.
//
// The pointer remembers the word it found and the word it wrote.  Taking
// it away puts the found word back only when the cell still holds the
// written one: when the program has written the cell meanwhile (a screen
// redraw, a cleared screen after a mode set), the program's word stays,
// rather than an old character reappearing in the middle of new text.
#pragma once

#include <cstdint>

#include "platform/mouse_driver/driver_state.h"

namespace vpc {
class Memory;
}

namespace vpc::mouse {

class TextPointer {
public:
    explicit TextPointer(Memory& memory) : memory_(memory) {}

    // Shows the pointer for `s` when it should be seen (counter at 0, text
    // units, the software cursor, a text video mode, the cell on the
    // screen), first taking away the one shown before.
    void update(const DriverState& s);
    // Takes the pointer off the screen.
    void remove();

    bool drawn() const { return drawn_; }

private:
    Memory& memory_;
    bool drawn_ = false;
    uint32_t at_ = 0;          // linear address of the cell
    uint16_t saved_ = 0;       // the word found there
    uint16_t written_ = 0;     // the word the pointer put there
};

}  // namespace vpc::mouse
