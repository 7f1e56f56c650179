// CHECKBUTTON: at most one mouse event or pending hot request becomes one
// keystroke word in the generated-key ring, with the fields of the mouse
// control group that describe the zone hit: button words from the
// key-name table, field clicks, the configurable right, both, double and
// drag keys, the scroll bar with its repeat and thumb drag, and a click
// outside an open pop-up closing it and replayed for the screen below.
#include "mouse/hot_routines.h"
#include "mouse/hot_zones.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace mouse {

namespace {
constexpr uint16_t kAltBits = 0x0208;
constexpr uint32_t kTapTicks = 3;
constexpr int kThumbDragKind = 90;
constexpr uint8_t kTrackDefault = 0xB1;

void queue(Ml2& ml2, uint16_t w) { ml2.pushKey(w, true); }

void watchAltTap(Ml2& ml2) {
    DriverData& d = ml2.driver();
    const int16_t alt = int16_t(ml2.memory().read16(vpc::memory_map::bda(vpc::bda::kShiftFlags1)) & kAltBits);
    if (alt == d.ALTLAST) return;
    if (alt != 0 && d.ALTLAST == 0) {
        d.ALTPRESSTICK = int32_t(ml2.biosTicks());
    } else if (alt == 0) {
        const uint32_t held = ml2.biosTicks() - uint32_t(int32_t(d.ALTPRESSTICK));
        if (held <= kTapTicks && ml2.hot().REQUEST == request::kNone) ml2.hot().REQUEST = request::kButtonBar;
    }
    d.ALTLAST = alt;
}

bool isLeftPress(int kind) { return kind == event::kLeft || kind == event::kDouble; }

// A zone whose text a drag marks: a text area, or a plain field zone of
// several rows (a memo field, the window of an editor run in a form).  A
// one-row entry field is the runtime's, which marks nothing.
bool holdsText(const Zone& z) {
    return z.cls == kTextAreaClass || (z.kind < kButtonKind && z.cls == 0 && z.height > 1);
}

// A left press on a selected zone or the key of the event.
void pressKey(Ml2& ml2, int kind, const std::optional<Zone>& hit) {
    MouseGroup g = ml2.group();
    if (kind == event::kLeft && hit && hit->kind >= kButtonKind) {
        ml2.driver().DOUBLECOUNT = -1;
        g.HOTKIND = 0;
        queue(ml2, ml2.lookup(g.HOTNAME.str()).value_or(word::kNamedKey));
        return;
    }
    uint16_t w = word::kFieldClick;
    if (kind != event::kLeft) g.HOTKIND = 0;
    switch (kind) {
        case event::kRight: w = uint16_t(int16_t(g.RIGHTKEY)); break;
        case event::kBoth: w = uint16_t(int16_t(g.BOTHKEY)); break;
        case event::kDouble: w = uint16_t(int16_t(g.DOUBLEKEY)); break;
        case event::kDrag: w = uint16_t(int16_t(g.DRAGKEY)); break;
        default: break;
    }
    queue(ml2, w);
}

struct Bar {
    uint32_t at;
    int top, col, bottom, thumb;
    uint8_t attr;
};
std::optional<Bar> scrollBarRecord(Ml2& ml2) {
    const uint32_t at = ml2.hot().SCROLLBAR.linear();
    if (at == 0) return std::nullopt;
    const vpc::Memory& m = ml2.memory();
    Bar b{at, m.read8(at), m.read8(at + 1), m.read8(at + 2), m.read8(at + 4), m.read8(at + 5)};
    if (b.col == 0) return std::nullopt;
    return b;
}

// The word a press on the bar's row types: the arrows scroll, the track
// pages towards the press; none on the thumb, which a press drags.
std::optional<uint16_t> barWord(const Bar& bar, int row) {
    if (row == bar.thumb && row != bar.top && row != bar.bottom) return std::nullopt;
    return row == bar.top      ? word::kCtrlRight
           : row == bar.bottom ? word::kCtrlLeft
           : row < bar.thumb   ? word::kPgUp
                               : word::kPgDn;
}

void scrollBarClick(Ml2& ml2, int row, int col) {
    HotData& h = ml2.hot();
    std::optional<Bar> bar = scrollBarRecord(ml2);
    if (!bar || col != bar->col || row < bar->top || row > bar->bottom) {
        ml2.group().HOTNAME = "XXXX";
        queue(ml2, word::kNamedKey);
        return;
    }
    ml2.driver().DOUBLECOUNT = -1;
    h.SBLASTROW = int16_t(row);
    h.SBLASTCOL = int16_t(col);
    const std::optional<uint16_t> w = barWord(*bar, row);
    if (!w) {
        h.THUMBDRAG = 1;
        return;
    }
    queue(ml2, *w);
    h.SBREPEAT = 1;
    h.SBREPEATKEY = int16_t(*w);
    h.SBREPEATTICK = int32_t(ml2.biosTicks());
}

// While the left button stays down after a press on an arrow or the
// track, the press acts again at its cell, at most once a timer tick and
// never at the idle turn right after its word (SBREPEAT 1, then 2 once
// that turn has passed): the program waits between two repeats, so it
// sees the release, even where the word moves nothing (an arrow or the
// track at an end of the text) or beeps.  The track pages only towards
// the press: once the thumb has reached or passed its row the repeat
// ends, where it would page back or start a drag.
void repeatScrollBar(Ml2& ml2) {
    HotData& h = ml2.hot();
    if (h.SBREPEAT == 0) return;
    if (!(ml2.driver().BUTTONS & 1)) {
        h.SBREPEAT = 0;
        return;
    }
    if (h.SBREPEAT == 1) {
        h.SBREPEAT = 2;
        return;
    }
    if (uint32_t(int32_t(h.SBREPEATTICK)) == ml2.biosTicks()) return;
    h.SBREPEAT = 0;
    const std::optional<Bar> bar = scrollBarRecord(ml2);
    if (!bar || barWord(*bar, h.SBLASTROW) != std::optional<uint16_t>(uint16_t(int16_t(h.SBREPEATKEY)))) return;
    scrollBarClick(ml2, h.SBLASTROW, h.SBLASTCOL);
}

void thumbDrag(Ml2& ml2, int kind, int row) {
    HotData& h = ml2.hot();
    std::optional<Bar> bar = scrollBarRecord(ml2);
    if (kind == event::kReleased || !bar) {
        h.THUMBDRAG = 0;
        ml2.group().HOTKIND = kThumbDragKind;
        queue(ml2, word::kFieldClick);
        return;
    }
    if (row <= bar->top || row >= bar->bottom) return;
    MouseGroup g = ml2.group();
    const std::string track = g.SBTRACKCHAR.str(), thumb = g.SBTHUMBCHAR.str();
    ml2.put(bar->thumb, bar->col, track.empty() ? kTrackDefault : uint8_t(track[0]), bar->attr);
    ml2.put(row, bar->col, uint8_t(thumb[0]), bar->attr);
    ml2.memory().write8(bar->at + 4, uint8_t(row));
}

// A click outside an open pop-up: the pop-up closes with Esc and the
// click is queued again for the screen below.
void outsidePopUp(Ml2& ml2, int row, int col) {
    MouseGroup g = ml2.group();
    HotData& h = ml2.hot();
    DriverData& d = ml2.driver();
    g.REDRAWREQUEST = 1;
    h.CURRENT.copyFrom(h.LAST);
    d.LASTROW = Ml2::kRows - 1;
    d.LASTCOL = Ml2::kCols - 1;
    if (hitTest(ml2, row, col)) {
        ml2.pushEvent(event::kLeft, int16_t(ml2.rowUnits(row)), int16_t(col * 8));
        g.REPLAYED = 1;
    }
    queue(ml2, word::kEsc);
}

}  // namespace

void checkButton(Ml2& ml2) {
    if (!ml2.started()) return;
    MouseGroup g = ml2.group();
    HotData& h = ml2.hot();
    leaveHelpMode(ml2);
    if (g.POPUPMODE == 0) h.LAST.copyFrom(h.CURRENT);
    if (g.ALTTAP == "Y") watchAltTap(ml2);

    if (h.REQUEST != request::kNone) {
        std::optional<Zone> chosen = buttonBarMode(ml2);
        h.REQUEST = request::kNone;
        if (!chosen) g.HOTKIND = 0;
        pressKey(ml2, event::kLeft, chosen);
        return;
    }
    g.HOTKIND = 0;
    std::optional<MouseEventEntry> e = ml2.popEvent();
    if (!e) {
        repeatScrollBar(ml2);
        return;
    }
    const int row = ml2.cellRow(e->vert), col = ml2.cellCol(e->horz);
    if (e->kind == event::kReleased || e->kind == event::kDrag) {
        if (h.THUMBDRAG) {
            thumbDrag(ml2, e->kind, row);
            return;
        }
        if (g.POPUPMODE == 0) {
            // A drag that began with a press on text marks it: the drag
            // key with the pointer's cell, the zones left as they are.
            if (e->kind == event::kDrag && h.DRAGMARKS != 0) {
                g.MOUSEROW = int16_t(row + 1);
                g.MOUSECOL = int16_t(col + 1);
                pressKey(ml2, e->kind, std::nullopt);
            }
            return;
        }
        std::optional<int> hit = hitTest(ml2, row, col);
        if (hit) pressKey(ml2, e->kind, currentZones(ml2)[size_t(*hit)]);
        return;
    }
    std::optional<int> hit = hitTest(ml2, row, col);
    const std::optional<Zone> zone = hit ? std::optional<Zone>(currentZones(ml2)[size_t(*hit)]) : std::nullopt;
    h.DRAGMARKS = isLeftPress(e->kind) && zone && holdsText(*zone) ? 1 : 0;
    if (zone && e->kind == event::kLeft && zone->kind >= kButtonKind) {
        // A click on a button or bar word selects it as the keyboard
        // would: a pan from the menu it opened, or an Alt tap, goes on
        // from it.
        h.KEYBOARD.copyFrom(h.CURRENT);
        h.KEYBOARDRECORD = int16_t(*hit);
    }
    if (zone) {
        pressKey(ml2, e->kind, zone);
    } else if (g.PLAINCLICKS != 0 || e->kind != event::kLeft) {
        pressKey(ml2, e->kind, std::nullopt);
    } else if (g.POPUPMODE != 0) {
        outsidePopUp(ml2, row, col);
    } else {
        scrollBarClick(ml2, row, col);
    }
}

}  // namespace mouse
