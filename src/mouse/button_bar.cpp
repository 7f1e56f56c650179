// Button-bar mode: the keyboard way to the zones of the current list.  An
// Alt letter selects the zone whose hot letter it is; an Alt tap
// highlights a button and lets arrows, Tab and letters move the
// highlight until Enter selects or Esc ends; a pan request steps to the
// neighbouring button of the list last used this way.
#include "mouse/hot_routines.h"
#include "mouse/hot_zones.h"

namespace mouse {

namespace {
constexpr int kLetterSearchLimit = 81;

struct Bar {
    std::vector<Zone> zones;
    int winRow, winCol;
};

bool isButton(const Zone& z) { return z.kind >= kButtonKind; }

// The next (or previous) button from `from`, wrapping; `from` itself when
// it is the only one.
int step(const Bar& b, int from, int direction) {
    const int n = int(b.zones.size());
    for (int k = 1; k <= n; ++k) {
        const int i = ((from + direction * k) % n + n) % n;
        if (isButton(b.zones[size_t(i)])) return i;
    }
    return from;
}

std::optional<int> letterSearch(Ml2& ml2, const Bar& b, int from, int letter) {
    const int n = int(b.zones.size());
    for (int k = 0; k < std::min(n, kLetterSearchLimit); ++k) {
        const int i = (from + k) % n;
        const uint8_t hot = hotLetter(ml2, b.zones[size_t(i)], b.winRow, b.winCol);
        if (hot != 0 && hot == letter) return i;
    }
    return std::nullopt;
}

bool sameList(const HotList& a, const HotList& b) {
    return a.ADDRESS.linear() == b.ADDRESS.linear() && a.LENGTH == b.LENGTH && a.WINROW == b.WINROW &&
           a.WINCOL == b.WINCOL;
}

vpc::Regs keyboard(Ml2& ml2, uint16_t ax) {
    vpc::Regs r;
    r.ax = ax;
    ml2.machine().interrupt(0x16, r);
    return r;
}

uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

enum class Outcome { Select, End, Move, Wait };

// Waits for a key or a mouse event with the zone highlighted; the next
// zone (or the end) by what came.
Outcome alternate(Ml2& ml2, const Bar& b, int& current) {
    highlight(ml2, b.zones[size_t(current)], b.winRow, b.winCol);
    ml2.showPointer();
    const int16_t events = ml2.driver().EVENTWRITE;
    for (;;) {
        if (ml2.driver().EVENTWRITE != events) {
            ml2.dropEvents();
            removeHighlight(ml2);
            return Outcome::End;
        }
        if (!keyboard(ml2, 0x0100).zero()) break;
    }
    const uint16_t key = keyboard(ml2, 0x0000).ax;
    removeHighlight(ml2);
    const uint8_t scan = uint8_t(key >> 8), chr = upper(uint8_t(key));
    const bool extended = chr == 0 || chr == 0xE0;
    if ((extended && scan == 0x4D) || key == 0x0F09) {
        current = step(b, current, +1);
        return Outcome::Move;
    }
    if ((extended && scan == 0x4B) || key == 0x0F00) {
        current = step(b, current, -1);
        return Outcome::Move;
    }
    if (key == word::kEnter || key == 0xE00D || (extended && (scan == 0x48 || scan == 0x50))) return Outcome::Select;
    if (key == word::kEsc || chr >= 0x80) return Outcome::End;
    if (chr == 0) return Outcome::Wait;
    if (std::optional<int> found = letterSearch(ml2, b, current, chr)) {
        current = *found;
        return Outcome::Move;
    }
    return Outcome::Wait;
}

}  // namespace

std::optional<Zone> buttonBarMode(Ml2& ml2) {
    MouseGroup g = ml2.group();
    HotData& h = ml2.hot();
    removeHighlight(ml2);
    g.HOTKIND = 0;
    g.AUTOKEYSTATE = 0;
    Bar b{currentZones(ml2), h.CURRENT.WINROW, h.CURRENT.WINCOL};
    int request = h.REQUEST;
    const bool pan = request == request::kPanLeft || request == request::kPanRight;
    int current = 0;
    bool panned = false;
    if (sameList(h.CURRENT, h.KEYBOARD)) {
        current = std::clamp<int>(h.KEYBOARDRECORD, 0, int(b.zones.size()) - 1);
        if (pan) {
            current = step(b, current, request == request::kPanLeft ? -1 : +1);
            panned = true;
        }
    } else {
        h.KEYBOARD.copyFrom(h.CURRENT);
    }
    if (!panned) {
        if (!isButton(b.zones[size_t(current)])) current = step(b, current, +1);
        if (!isButton(b.zones[size_t(current)])) return std::nullopt;
        if (request != request::kButtonBar) {
            std::optional<int> found = letterSearch(ml2, b, 0, request);
            if (!found) {
                ml2.chirp();
                return std::nullopt;
            }
            current = *found;
        } else {
            for (;;) {
                Outcome o = alternate(ml2, b, current);
                if (o == Outcome::End) return std::nullopt;
                if (o == Outcome::Select) break;
            }
        }
    }
    for (;;) {
        const Zone z = b.zones[size_t(current)];
        h.KEYBOARDRECORD = int16_t(current);
        g.HOTKIND = int16_t(z.kind);
        g.HOTCLASS = int16_t(z.cls);
        selectZone(ml2, z, b.winRow, b.winCol);
        if (!panned || !ml2.lookup(g.HOTNAME.str())) return z;
        // A button reached by panning: on in Alt-tap mode from it.
        removeHighlight(ml2);
        panned = false;
        for (;;) {
            Outcome o = alternate(ml2, b, current);
            if (o == Outcome::End) return std::nullopt;
            if (o == Outcome::Select) break;
        }
    }
}

}  // namespace mouse
