// Recognising a program that polls the keyboard because it has nothing
// to do.
//
// A DOS program's idle loop that never gives up its time slice checks the
// keyboard (and the clock, and the mouse) as fast as it can.  Multitasking
// hosts caught such loops by watching the keyboard checks: many checks
// that find no key, with nothing else in between, mean the program only
// waits, and the host then takes its time slice away.  The machine does
// the same, so that such a loop sleeps as a time-slice release does
// instead of costing a whole core (and, on virtual time, lets time move
// on at once).
//
// A run is a series of empty keyboard checks (INT 16h 01h/11h) with
// nothing else happening between them: no hardware interrupt (no tick, no
// input), no keystroke found or read, no port write, no software
// interrupt other than the queries a polling loop makes (isPollingQuery),
// and the screen the same at the run's end as near its start.  kRunChecks
// such checks make the program idle.  Every tick ends a run, so a run
// lies within one tick: on real time a program that works for a
// millisecond between its checks never completes one.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/regs.h"
#include "platform/frontend_interface.h"

namespace vpc {

// True for the calls that only ask (keyboard state, time, mouse state,
// cursor and mode, the idle calls themselves): they leave a run going.
bool isPollingQuery(uint8_t vector, const Regs& regs);

// A number that changes whenever the shown characters, attributes or the
// cursor change.
uint64_t screenFingerprint(const ScreenView& view);

class IdlePolling {
public:
    // Empty checks in a row that make a program idle.
    static constexpr unsigned kRunChecks = 100;
    // The check of a run at which the screen is sampled for the comparison
    // at its end.
    static constexpr unsigned kScreenSampleAt = 10;

    // A software interrupt raised by the program (not by a hardware
    // interrupt's handler).
    void softwareInterrupt(uint8_t vector, const Regs& regs) {
        if (!isPollingQuery(vector, regs)) activity();
    }
    // Anything else that is not polling: a tick or input delivered, a
    // keystroke found, a port written.  The run starts over.
    void activity() { checks_ = 0; }

    // A keyboard check that found no key; `screen` gives the fingerprint
    // of what is shown.  True when this check completes an idle run (the
    // next check starts a new one).
    bool emptyKeyCheck(const std::function<uint64_t()>& screen);

private:
    unsigned checks_ = 0;
    uint64_t screenSample_ = 0;
};

}  // namespace vpc
