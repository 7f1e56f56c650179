// The BIOS time services: the timer tick (INT 08h) with its count of
// ticks since midnight, the time-of-day services (INT 1Ah) and the
// system services the program needs (INT 15h, see system_services.h).
//
// INT 08h adds one to the dword at 0040:006Ch, wraps it to 0 at midnight
// (bda::kTicksPerDay) and sets the midnight flag at 0070h, then calls the
// INT 1Ch vector (an IRET until a program hooks it).  Ticks the machine
// skipped after a long sleep are added to the count all the same.  At
// install the count starts at the time of day the clock started.
//
// INT 1Ah:
//   00h  CX:DX = tick count, AL = midnight flag, which is then cleared
//   01h  tick count = CX:DX, midnight flag cleared
//   02h  real-time clock: CH hours, CL minutes, DH seconds (BCD), DL 0
//   04h  real-time clock date: CH century, CL year, DH month, DL day (BCD)
// The real-time clock is the clock's start time plus the time elapsed;
// it cannot be set (03h/05h are unhandled like every other function).
#pragma once

#include <cstdint>

#include "platform/core/machine.h"

namespace vpc {

class BiosTimer {
public:
    explicit BiosTimer(Machine& machine) : m_(machine) {}
    BiosTimer(const BiosTimer&) = delete;
    BiosTimer& operator=(const BiosTimer&) = delete;

    // Also records the conventional memory size (0013h) in the BIOS data.
    void install();

private:
    void tick(Regs& regs);
    void addTicks(uint64_t ticks);
    void timeOfDay(Regs& regs);

    Machine& m_;
};

}  // namespace vpc
