// The key test screen: a small built-in program, not part of the demo,
// that shows what the PC sees of each input: the keystroke word of INT 16h
// function 10h (enhanced keys in their E0 forms), its character, the shift
// flags at 0040:0017h and 0040:0018h, and the mouse position and buttons
// from INT 33h.  It is what a user runs to learn what their terminal can
// send, so it shows every input and hides nothing.
//
// Like any DOS program it reaches the PC only through interrupts and
// memory: it writes text memory directly, reads keys through INT 16h and
// the mouse through INT 33h, and gives up its time slice with INT 15h
// AX=1000h while nothing happens.  Esc twice in a row leaves it.
#pragma once

#include "platform/core/machine.h"

namespace app {

// Runs the key test until Esc is pressed twice in a row; returns 0.
int runKeytest(vpc::Machine& machine);

}  // namespace app
