// The physical keys of the host keyboard, as SDL names them by position
// (scan codes in the USB HID order), and the PC keys they stand for.
#pragma once

#include <SDL_scancode.h>

#include "platform/pc_keys.h"

namespace window {

// The PC key at the host key's position; Key::None for keys a PC/AT
// enhanced keyboard lacks (the Windows and menu keys, media keys).
vpc::Key pcKeyOf(SDL_Scancode code);

// Keys of the numeric keypad: the PC makes their characters itself from
// Num Lock, whatever the host's layout types.
bool isKeypadKey(vpc::Key key);

}  // namespace window
