// The BIOS system services (INT 15h) the program meets:
//   1000h  release the time slice (DESQview's pause, which programs make
//          while idle under it; answered with or without a DESQview
//          host): the machine sleeps until input or a short nap ends,
//          then the call returns
//   4Fh    keyboard intercept, called by INT 09h for each scan code byte:
//          returns with carry set and AL unchanged (use the byte)
// Every other function is unsupported: carry set and AH = 86h, as
// BIOSes report a function they lack.
#pragma once

#include "platform/core/machine.h"

namespace vpc {

void systemServices(Machine& machine, Regs& regs);

}  // namespace vpc
