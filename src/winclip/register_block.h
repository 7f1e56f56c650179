// The register block REGS: the 46-byte global through which procedures
// issue software interrupts with WINT.  The program fills the register
// fields, names an interrupt, and reads the registers and the carry flag
// back.  Register fields are 32 bits wide, of which WINT uses the low 16;
// AL and AH are bytes 0 and 1 of R_AX.
#pragma once

#include "binding/views.h"

namespace winclip {

struct RegisterBlock : bind::Group<RegisterBlock, 46> {
    using Group::Group;
    bind::Long R_AX{this};
    bind::Byte R_AL{over(R_AX)};
    bind::Byte R_AH{over(R_AX, 1)};
    bind::Long R_BX{this};
    bind::Long R_CX{this};
    bind::Long R_DX{this};
    bind::Long R_SI{this};
    bind::Long R_DI{this};
    bind::Long R_DS{this};
    bind::Long R_ES{this};
    bind::Long R_PTROFF{this};   // the far address WINTPTR stored: offset ...
    bind::Long R_PTRSEG{this};   // ... and segment
    bind::Short R_CARRY{at(40)};  // 1 when the last interrupt returned with carry set
    bind::Short R_PTRLEN{this};  // the length of the variable given to WINTPTR
    bind::Short SPARE{this};
};
static_assert(bind::kLayout<RegisterBlock>.size == 46);

}  // namespace winclip
