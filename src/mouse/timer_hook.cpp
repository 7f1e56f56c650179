// The timer hook (INT 08h): after the previous handler, it counts the
// double-click, speaker and help-pointer countdowns down, reads the
// driver once and turns a change of buttons, or a drag into another
// cell, into one event: for the help window while help mode is on,
// otherwise into the event ring.  A left press on the same pixel as the
// last one, within 15 ticks and in a text area, is a double click.
#include "mouse/ml2.h"

namespace mouse {

namespace {
constexpr int16_t kDoubleClickTicks = 15;
constexpr int kTextAreaClass = 0x5B;

// Counts a countdown down unless it already stopped; true when it just
// passed from 0 to -1.
bool countDown(bind::Short& counter) {
    if (counter == -1) return false;
    --counter;
    return counter == -1;
}
}  // namespace

void timerHook(Ml2& ml2, vpc::Regs& r) {
    DriverData& d = ml2.driver();
    ml2.module().chain(d.SAVED08, r);
    if (!d.ACTIVE || !ml2.started()) return;
    ml2.machine().enableInterrupts();

    countDown(d.DOUBLECOUNT);
    if (countDown(d.SPEAKERCOUNT)) ml2.speakerOff();
    d.PREVBUTTONS = int16_t(d.BUTTONS);
    d.PREVVERT = int16_t(d.VERT);
    d.PREVHORZ = int16_t(d.HORZ);
    KeyData& k = ml2.keys();
    if (countDown(k.HELPDELAY)) {
        ml2.showPointer();
        k.HELPMODE = 1;
    }

    const vpc::Regs state = ml2.int33(0x0003);
    const int16_t buttons = int16_t(state.bx & 3), horz = int16_t(state.cx), vert = int16_t(state.dx);
    d.BUTTONS = buttons;
    d.VERT = vert;
    d.HORZ = horz;

    int kind = 0;
    if (buttons != d.LASTBUTTONS) {
        kind = buttons + 1;
        d.LASTBUTTONS = buttons;
    } else if (buttons == 1) {
        // Into another cell: rows by the library's units per row, so an
        // arrow counting 14 scan lines a row drags by its own rows.
        if (ml2.cellRow(vert) != ml2.cellRow(d.PREVVERT) || ml2.cellCol(horz) != ml2.cellCol(d.PREVHORZ))
            kind = event::kDrag;
    }
    if (kind != 0) {
        if (k.HELPMODE != 0) {
            helpEvent(ml2, kind, vert, horz);
        } else {
            if (kind == event::kLeft) {
                if (d.DOUBLECOUNT != -1 && vert == d.DOUBLEVERT && horz == d.DOUBLEHORZ &&
                    ml2.hot().LASTCLASS == kTextAreaClass)
                    kind = event::kDouble;
                d.DOUBLECOUNT = kDoubleClickTicks;
                d.DOUBLEVERT = vert;
                d.DOUBLEHORZ = horz;
            }
            ml2.pushEvent(int16_t(kind), vert, horz);
        }
    }
    ml2.updateTickDemand();
}

}  // namespace mouse
