// The keyboard hook (INT 16h): the check delivers the library's queued
// words and one macro word, maps the key waiting and keeps the result as
// the pending key; the read applies the first-key rule, returns the
// pending key and records it while a macro is being recorded.  Every
// other function goes to the previous handler.
#include "mouse/ml2.h"

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace mouse {

namespace {
namespace mm = vpc::memory_map;

constexpr int kMaxFieldKind = 50;   // hot-zone kinds up to this are entry fields

bool isNavigation(uint16_t key) {
    const uint8_t scan = uint8_t(key >> 8), chr = uint8_t(key);
    if (key == word::kEsc) return true;
    if (chr != 0 && chr != 0xE0) return false;
    switch (scan) {
        case 0x48: case 0x50: case 0x47: case 0x4F: case 0x4B: case 0x4D: return true;
        default: return false;
    }
}

bool rearmsFirstKey(uint16_t key) {
    return key == word::kEsc || key == word::kUp || key == word::kDown || key == 0x48E0 || key == 0x50E0;
}

// The handler the hook chains to, taken when the call came in: a file
// closed on the way (a macro's end) takes the hooks out and clears it.
struct Previous {
    vpc::FarPtr handler;
    vpc::Regs operator()(Ml2& ml2, vpc::Regs r) const {
        if (!handler.isNull()) ml2.machine().callFar(handler, r);
        return r;
    }
};

// The check (01h, 11h): ZF clear and AX the key when one is available.
void check(Ml2& ml2, vpc::Regs& r, const Previous& previous) {
    MouseGroup g = ml2.group();
    KeyData& k = ml2.keys();
    if (g.ROWCOLOURON != 0) rowColourRefresh(ml2);
    if (ml2.biosEmpty()) {
        if (std::optional<Ml2::QueuedKey> q = ml2.popKey()) {
            k.HEADGENERATED = ml2.biosPut(q->word) && q->generated ? 1 : 0;
            ml2.driver().KEYSSINCEREAD = 0;
        } else if (g.MACROSTATE == 2 && g.MACROSTEP != 0) {
            macroPlaybackStep(ml2);
        }
    }
    vpc::Regs answer = previous(ml2, r);
    if (answer.zero()) {
        k.PENDING = 0;   // whatever was mapped before has gone
        r = answer;
        return;
    }
    const uint16_t key = answer.ax;
    if (k.HELPMODE != 0 || key == word::kF1) enterHelpMode(ml2);
    k.NAVIGATION = isNavigation(key) ? 1 : 0;
    if (k.NAVIGATION) armRowColourRefresh(ml2);
    bool swallow = false;
    const uint16_t result = mapKey(ml2, key, swallow);
    if (!swallow && result == word::kNamedKey && g.MACROSON != 0 && g.MACROHANDLE == 0 && startMacro(ml2))
        swallow = true;
    if (swallow) {
        ml2.biosDropHead();
        k.HEADGENERATED = 0;
        r = answer;
        r.setZero(true);
        return;
    }
    k.PENDING = int16_t(result);
    k.PENDINGGENERATED = k.HEADGENERATED;
    r = answer;
    r.ax = result;
    r.setZero(false);
}

// The first-key rule: true when the read is to return Ctrl-Home first.
bool ctrlHomeFirst(Ml2& ml2, uint16_t pending) {
    MouseGroup g = ml2.group();
    if (g.FIRSTKEYRULE != "Y" || pending == 0) return false;
    if (rearmsFirstKey(pending)) {
        g.TYPEDFLAG = 0;
        return false;
    }
    if (g.TYPEDFLAG != 0) return false;
    g.TYPEDFLAG = 1;
    const uint8_t scan = uint8_t(pending >> 8), chr = uint8_t(pending);
    if (scan == 0 || scan == 0xE0 || chr < 0x20 || chr > 0x7F) return false;
    const vpc::Memory& m = ml2.memory();
    if ((m.read16(mm::bda(vpc::bda::kCursorShape)) & 0xFF) == 0) return false;   // cursor hidden
    const uint16_t pos = m.read16(mm::bda(vpc::bda::kCursorPos));
    std::optional<Zone> z = zoneAt(ml2, pos >> 8, pos & 0xFF);
    return z && z->kind <= kMaxFieldKind && z->cls == 0;
}

// The read (00h, 10h).
void read(Ml2& ml2, vpc::Regs& r, const Previous& previous) {
    KeyData& k = ml2.keys();
    helpKeyRead(ml2);
    const uint16_t pending = uint16_t(int16_t(k.PENDING));
    if (ctrlHomeFirst(ml2, pending)) {
        r.ax = word::kCtrlHome;
        return;
    }
    if (pending == 0) {
        r = previous(ml2, r);
        return;
    }
    const bool generated = k.PENDINGGENERATED != 0;
    r = previous(ml2, r);   // the real key goes
    k.PENDING = 0;
    k.PENDINGGENERATED = 0;
    k.HEADGENERATED = 0;
    r.ax = pending;
    // Recording needs an open file: a state without one records nothing.
    if (ml2.group().MACROSTATE == 1 && ml2.group().MACROHANDLE != 0 && !generated) r.ax = recordWord(ml2, pending);
}

}  // namespace

void keyboardHook(Ml2& ml2, vpc::Regs& r) {
    const Previous previous{ml2.driver().SAVED16.get()};
    const uint8_t fn = r.ah();
    const bool mine = fn == 0x00 || fn == 0x10 || fn == 0x01 || fn == 0x11;
    if (!mine || !ml2.started() || !ml2.driver().ACTIVE) {
        r = previous(ml2, r);
        return;
    }
    if (fn == 0x01 || fn == 0x11)
        check(ml2, r, previous);
    else
        read(ml2, r, previous);
}

}  // namespace mouse
