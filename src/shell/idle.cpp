// MOUSEIDLE, the idle procedure: the runtime calls it while it waits for
// a key, and it keeps control until one is waiting.  Meanwhile it passes
// macro steps, turns mouse events into keys, runs the once-a-second and
// once-a-minute user exits, watches both Shift keys and free memory, and
// gives up the processor's time slice where a multitasking host offers it.
#include "runtime/memory_services.h"
#include "shell/environment.h"
#include "shell/program.h"
#include "shell/shell_parts.h"

namespace shell {

namespace {

constexpr int kToggleFields = 32;
constexpr int kSpaceBar = ' ';
constexpr int kFieldClickKey = 3;
constexpr uint16_t kMultiplexRelease = 0x1680, kDesqviewRelease = 0x1000;
constexpr int kMultiplexInt = 0x2F, kDesqviewInt = 0x15;

}  // namespace

void Shell::mouseIdle(bind::Activation& a) {
    Calls& c = calls();
    mouse::MouseGroup mg = g().MOUSEGROUP;
    framework::FrameworkGlobals& form = g().FRAMEWORK;
    rt::FieldLoop& loop = rt().screens().loop;

    mg.MACROSTEP = 1;
    const int field = loop.field();
    if (field >= 1 && field <= kToggleFields && mg.TOGGLEISCHECK[field] != 0) loop.alert(kSpaceBar);
    const int choice = loop.choice();
    if (choice != form.LASTCHOICE && form.LASTCHOICE != 0) {
        form.LASTCHOICE = int16_t(choice);
        if (mg.INDICATORSDRAWN != 0) c.rebullet();
        c.hilightMenu();
    }
    if (form.INACCEPT != 0) {
        s().SHIFTSECONDS = 0;
        const uint32_t free = rt::freeMemory(rt().machine());
        if (int64_t(free) < int64_t(s().MINMEMORY)) s().MINMEMORY = int32_t(free);
        c.mouseShow();
    }

    for (;;) {
        if (mg.CURSORFIELD != 0 && loop.fieldUnderCursor() != mg.CURSORFIELD && form.INACCEPT != 0) {
            // The user clicked into another field: end the field loop.
            mg.HOTCLASS = -1;
            c.keyStuff(kFieldClickKey);
        }
        secondTick(a);
        c.checkButton();
        if (rt().keys().keyWaiting()) break;
        releaseTimeSlice();
    }

    if (form.INACCEPT != 0) c.mouseHide();
    mg.CURSORFIELD = 0;
    c.hilightMenu(bind::Arg::omitted(), bind::Arg::omitted(), "");
}

// Once a second: the Shift-key watch and the user exits.
void Shell::secondTick(bind::Activation& a) {
    IdleVars own = a.locals<IdleVars>();
    const int32_t now = rt::timeOfDay(rt().machine());
    const int32_t kept = own.LASTSECOND;
    if (!secondDue(now, kept)) return;
    own.LASTSECOND = now;
    s().KBDFLAGS = rt::peekByte(rt().memory(), uint32_t(int16_t(s().KBDFLAGS_ADDR)));
    if ((s().KBDFLAGS & kBothShifts) == kBothShifts) {
        ++s().SHIFTSECONDS;
        if (s().SHIFTSECONDS >= kShiftSecondsToReport) {
            // Counted afresh after the report, so holding on reports once
            // every three seconds rather than at every check.
            s().SHIFTSECONDS = 0;
            rt().stop("Minimum Memory = " + std::to_string(int32_t(s().MINMEMORY)));
        }
    } else {
        s().SHIFTSECONDS = 0;
    }
    calls().eachSecond();
    if (minuteDue(now, kept)) calls().eachMinute();
}

void Shell::releaseTimeSlice() {
    const Environment e{s().INWINDOWS != 0, s().INOS2 != 0, s().INDESQVIEW != 0};
    winclip::RegisterBlock& r = g().REGS;
    switch (timeSliceFor(e)) {
        case TimeSlice::Multiplex:
            r.R_AX = kMultiplexRelease;
            calls().wint(kMultiplexInt);
            break;
        case TimeSlice::Desqview:
            r.R_AX = kDesqviewRelease;
            calls().wint(kDesqviewInt);
            break;
        case TimeSlice::None: break;
    }
}

}  // namespace shell
