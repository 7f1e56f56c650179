// What the start-up and the idle procedure decide from plain numbers:
// the DOS box the program runs in, read from the registers the three
// installation checks leave, and how the idle loop gives up its time
// slice there.
#pragma once

#include <cstdint>

namespace shell {

// The registers' values the checks leave.
struct CheckAnswers {
    uint16_t windowsAx = 0x1700;   // AX after INT 2Fh AX=1700h
    uint8_t dosMajor = 0;          // AL after INT 21h AX=3000h
    uint8_t desqviewAl = 0xFF;     // AL after INT 21h AX=2B01h CX:DX='DESQ'
};

struct Environment {
    bool windows = false;    // INT 2Fh 1700h changed AX: a Windows DOS box
    bool os2 = false;        // DOS major version 20 or more: an OS/2 DOS box
    bool desqview = false;   // DESQview answered its installation check
};

constexpr Environment environmentFrom(const CheckAnswers& a) {
    return Environment{a.windowsAx != 0x1700, a.dosMajor >= 20, a.desqviewAl != 0xFF};
}

// How the idle loop gives up the processor.
enum class TimeSlice {
    None,        // plain DOS: poll
    Multiplex,   // Windows or OS/2: INT 2Fh AX=1680h
    Desqview,    // DESQview: INT 15h AX=1000h
};

constexpr TimeSlice timeSliceFor(const Environment& e) {
    if (e.windows || e.os2) return TimeSlice::Multiplex;
    if (e.desqview) return TimeSlice::Desqview;
    return TimeSlice::None;
}

// The idle procedure's once-a-second clock, on hundredths of a second
// since midnight.  `kept` is the time of the last second tick (0 before
// the first): a tick is due when now lies more than a second from it
// either way (so midnight's wrap is a tick, not a day of silence); the
// once-a-minute hook runs on a tick whose whole seconds are a multiple of
// 60, and on the first tick.
constexpr int32_t kHundredthsPerSecond = 100;

constexpr bool secondDue(int32_t now, int32_t kept) {
    const int32_t d = now - kept;
    return (d < 0 ? -d : d) > kHundredthsPerSecond;
}

constexpr bool minuteDue(int32_t now, int32_t kept) { return kept == 0 || (now / kHundredthsPerSecond) % 60 == 0; }

// Both Shift keys held for this many one-second checks in a row stop the
// program with the lowest free memory seen.
inline constexpr int kShiftSecondsToReport = 3;
inline constexpr uint8_t kBothShifts = 0x03;

}  // namespace shell
