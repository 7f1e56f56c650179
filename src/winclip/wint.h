// WINT.BIN: the register-level gateway to software interrupts.  The
// program binds its register block once with WINTSETUP; WINT then loads
// the PC's registers from the block, raises the interrupt it is given and
// stores the registers and the carry flag back; WINTPTR puts a variable's
// far address and length into the block for the program to copy into
// DS:DX or ES:BX; WINTCWD sign-extends the low word of a 32-bit integer.
#pragma once

#include "binding/code.h"

namespace winclip {

void registerWint(bind::Code& code);

}  // namespace winclip
