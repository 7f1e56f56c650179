// Keystroke macros.  A named key whose name is a plain word (letters,
// digits, "_") opens NAME.MAC in the current directory, read-only, and
// its words are typed one per released step; recording writes every word
// the program reads (but not the library's own) until the stop key.
// Files go through DOS, so their close takes the hooks out as every
// close does.
#include <string>

#include "mouse/ml2.h"
#include "mouse/ml2_start.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace mouse {

namespace {
constexpr uint16_t kRecordedClick = 0xFFFF;   // followed by two words of position
constexpr size_t kNameChars = 8;
constexpr uint16_t kCtrlEscWritten = 0x0004;

bool plainName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

vpc::Regs dos(Ml2& ml2, vpc::Regs r) {
    ml2.machine().interrupt(0x21, r);
    return r;
}

// Reads one word of the macro file; none at its end, on an error or a
// half word.
std::optional<uint16_t> readWord(Ml2& ml2, uint16_t handle) {
    vpc::Regs r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = 2;
    r.ds = ml2.module().segment();
    r.dx = ml2.module().resultOffset();
    r = dos(ml2, r);
    if (r.carry() || r.ax != 2) return std::nullopt;
    return ml2.memory().read16(ml2.module().resultArea());
}

void endMacro(Ml2& ml2) {
    MouseGroup g = ml2.group();
    const uint16_t handle = uint16_t(int16_t(g.MACROHANDLE));
    g.MACROHANDLE = 0;
    g.MACROSTATE = 0;
    g.MACROSTEP = 0;
    if (handle != 0) closeFile(ml2, handle);
}

int32_t seek(Ml2& ml2, uint16_t handle, uint8_t how) {
    vpc::Regs r;
    r.ax = uint16_t(0x4200 | how);
    r.bx = handle;
    r = dos(ml2, r);
    return r.carry() ? -1 : int32_t((uint32_t(r.dx) << 16) | r.ax);
}
}  // namespace

bool startMacro(Ml2& ml2) {
    MouseGroup g = ml2.group();
    const std::string name = g.HOTNAME.clipped();
    const size_t lead = name.find_first_not_of(' ');
    const std::string word = lead == std::string::npos ? std::string() : name.substr(lead);
    if (!plainName(word)) return false;
    std::optional<uint16_t> handle = openForReading(ml2, word.substr(0, kNameChars) + ".MAC");
    if (!handle) return false;
    const int32_t size = seek(ml2, *handle, 2);
    seek(ml2, *handle, 0);
    g.MACROHANDLE = int16_t(*handle);
    g.MACROSTATE = 2;
    KeyData& k = ml2.keys();
    k.MACROSIZE = std::max(size, 0);
    k.MACROPLAYED = 0;
    return true;
}

void macroPlaybackStep(Ml2& ml2) {
    MouseGroup g = ml2.group();
    KeyData& k = ml2.keys();
    g.MACROSTEP = 0;
    const uint16_t handle = uint16_t(int16_t(g.MACROHANDLE));
    std::optional<uint16_t> w = readWord(ml2, handle);
    while (w && *w == kRecordedClick) {
        // A recorded click: its position follows; it is not replayed.
        k.MACROPLAYED = k.MACROPLAYED + 6;
        if (!readWord(ml2, handle) || !readWord(ml2, handle)) w.reset();
        else w = readWord(ml2, handle);
    }
    if (!w) {
        endMacro(ml2);
        return;
    }
    ml2.biosPut(*w);
    k.MACROPLAYED = k.MACROPLAYED + 2;
    if (k.MACROPLAYED >= k.MACROSIZE) endMacro(ml2);
}

uint16_t recordWord(Ml2& ml2, uint16_t w) {
    MouseGroup g = ml2.group();
    if (w == uint16_t(int16_t(g.MACROSTOPKEY))) {
        endMacro(ml2);
        return 0;
    }
    const bool ctrl = ml2.memory().read8(vpc::memory_map::bda(vpc::bda::kShiftFlags1)) & vpc::bda::shift1::Ctrl;
    const uint16_t written = w == word::kEsc && ctrl ? kCtrlEscWritten : w;
    ml2.memory().write16(ml2.module().resultArea(), written);
    vpc::Regs r;
    r.ax = 0x4000;
    r.bx = uint16_t(int16_t(g.MACROHANDLE));
    r.cx = 2;
    r.ds = ml2.module().segment();
    r.dx = ml2.module().resultOffset();
    dos(ml2, r);
    ml2.click();
    return w;
}

}  // namespace mouse
