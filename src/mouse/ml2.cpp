// The services every part of ML2.BIN shares; see ml2.h.
#include "mouse/ml2.h"

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace mouse {

namespace {
namespace mm = vpc::memory_map;
constexpr uint16_t kPitCommand = 0x43, kPitChannel2 = 0x42, kSpeakerPort = 0x61;
constexpr uint8_t kChannel2Square = 0xB6;   // channel 2, low then high byte, mode 3
constexpr uint8_t kSpeakerBits = 0x03;      // gate and data
}  // namespace

// ---- text memory ----

uint32_t Ml2::cellAddress(int row, int col) const {
    // The segment is widened through uint16_t so that one such as B800h is not sign-extended. Each
    // cell is two bytes, character then attribute: row 1, column 2 in B800h gives B8000h + 82 * 2
    // = B80A4h. There is no range check here, so callers test onScreen first.
    return (uint32_t(uint16_t(d_.DRIVER.COLOURS.SEGMENT)) << 4) + uint32_t(row * kCols + col) * 2;
}

uint8_t Ml2::ch(int row, int col) const { return onScreen(row, col) ? memory().read8(cellAddress(row, col)) : ' '; }
uint8_t Ml2::attr(int row, int col) const { return onScreen(row, col) ? memory().read8(cellAddress(row, col) + 1) : 0; }
void Ml2::setCh(int row, int col, uint8_t c) {
    if (onScreen(row, col)) memory().write8(cellAddress(row, col), c);
}
void Ml2::setAttr(int row, int col, uint8_t a) {
    if (onScreen(row, col)) memory().write8(cellAddress(row, col) + 1, a);
}

std::string Ml2::text(int row, int col, int cells) const {
    std::string out;
    // Only the right edge shortens the result; a row off the screen or a negative column still
    // adds blanks.
    for (int k = 0; k < cells && col + k < kCols; ++k) out += char(ch(row, col + k));
    return out;
}

// ---- rings ----

bool Ml2::pushEvent(int16_t kind, int16_t vert, int16_t horz) {
    DriverData& d = d_.DRIVER;
    // The index names the last slot written, so it moves on before the store. One slot stays free
    // to tell full from empty: with EVENTREAD 0 and EVENTWRITE 5, next is 0 and the event is
    // refused.
    const int16_t next = int16_t((d.EVENTWRITE + 1) % kEventSlots);
    if (next == d.EVENTREAD) return false;   // full: the new event is dropped
    MouseEventSlot slot = d.EVENTS[next + 1];
    slot.KIND = kind;
    slot.VERT = vert;
    slot.HORZ = horz;
    d.EVENTWRITE = next;   // published last: the reader sees a whole event
    return true;
}

std::optional<MouseEventEntry> Ml2::popEvent() {
    DriverData& d = d_.DRIVER;
    if (eventsEmpty()) return std::nullopt;
    const int16_t next = int16_t((d.EVENTREAD + 1) % kEventSlots);
    MouseEventSlot slot = d.EVENTS[next + 1];
    MouseEventEntry e{slot.KIND, slot.VERT, slot.HORZ};
    // Moved only after the entry is copied out, since this frees the slot for pushEvent to
    // overwrite.
    d.EVENTREAD = next;
    return e;
}

bool Ml2::pushKey(uint16_t w, bool generated) {
    DriverData& d = d_.DRIVER;
    const int16_t next = int16_t((d.KEYWRITE + 1) % kKeySlots);
    if (next == d.KEYREAD) return false;
    d.KEYS[next + 1] = int16_t(w);
    d.GENERATED[next + 1] = generated ? 1 : 0;
    // Published after both the word and its flag, so popKey cannot pair a new word with an old
    // flag.
    d.KEYWRITE = next;
    ++d.KEYSSINCEREAD;
    return true;
}

std::optional<Ml2::QueuedKey> Ml2::popKey() {
    DriverData& d = d_.DRIVER;
    if (keysEmpty()) return std::nullopt;
    const int16_t next = int16_t((d.KEYREAD + 1) % kKeySlots);
    // The ring stores signed words; the two casts bring back the same 16 bits, so a stored -1
    // comes out as FFFFh.
    QueuedKey k{uint16_t(int16_t(d.KEYS[next + 1])), d.GENERATED[next + 1] != 0};
    d.KEYREAD = next;
    return k;
}

// ---- the BIOS keyboard buffer ----

bool Ml2::biosEmpty() const {
    const vpc::Memory& m = memory();
    return m.read16(mm::bda(vpc::bda::kKbdHead)) == m.read16(mm::bda(vpc::bda::kKbdTail));
}

bool Ml2::biosPut(uint16_t w) {
    vpc::Memory& m = memory();
    vpc::InterruptsOff cli(machine());   // the keyboard interrupt writes the tail too
    const uint16_t head = m.read16(mm::bda(vpc::bda::kKbdHead));
    const uint16_t tail = m.read16(mm::bda(vpc::bda::kKbdTail));
    uint16_t next = uint16_t(tail + 2);
    // The limits come from the BIOS data area. With the usual 1Eh and 3Eh, a tail of 3Ch gives
    // 3Eh, which wraps to 1Eh.
    if (next >= m.read16(mm::bda(vpc::bda::kKbdEnd))) next = m.read16(mm::bda(vpc::bda::kKbdStart));
    if (next == head) return false;   // full: dropped
    // The tail is itself an offset in the BIOS data segment. The word goes in before the tail
    // moves, so a reader never finds an unwritten entry.
    m.write16(mm::bda(tail), w);
    m.write16(mm::bda(vpc::bda::kKbdTail), next);
    return true;
}

void Ml2::biosDropHead() {
    vpc::Memory& m = memory();
    vpc::InterruptsOff cli(machine());
    const uint16_t head = m.read16(mm::bda(vpc::bda::kKbdHead));
    // Stepping past the tail of an empty buffer would make old words look like waiting keys.
    if (head == m.read16(mm::bda(vpc::bda::kKbdTail))) return;
    uint16_t next = uint16_t(head + 2);
    if (next >= m.read16(mm::bda(vpc::bda::kKbdEnd))) next = m.read16(mm::bda(vpc::bda::kKbdStart));
    m.write16(mm::bda(vpc::bda::kKbdHead), next);
}

// ---- the pointer ----

vpc::Regs Ml2::int33(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    vpc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    machine().interrupt(0x33, r);
    return r;
}

void Ml2::showPointer() {
    // The driver counts show and hide calls, so the flag lets through one call per change and
    // keeps that count balanced.
    if (d_.DRIVER.POINTERSHOWN) return;
    d_.DRIVER.POINTERSHOWN = 1;
    int33(0x01);
}

void Ml2::hidePointer() {
    if (!d_.DRIVER.POINTERSHOWN) return;
    d_.DRIVER.POINTERSHOWN = 0;
    int33(0x02);
}

int Ml2::unitsPerRow() const {
    constexpr int kTextUnits = 8, kTallUnits = 16;
    // The group's address is known only after MOUSERESET, so started() has to be tested before
    // TALLROWS is read.
    if (!started() || group().TALLROWS == 0) return kTextUnits;
    const uint16_t arrow = native_.arrowRowHeight ? native_.arrowRowHeight() : 0;
    return arrow != 0 ? arrow : kTallUnits;
}
int Ml2::rowUnits(int row) const { return row * unitsPerRow(); }

// ---- the speaker ----

void Ml2::sound(uint16_t divisor) {
    vpc::Machine& m = machine();
    {
        vpc::InterruptsOff cli(m);   // command and both divisor bytes in one go
        m.out(kPitCommand, kChannel2Square);
        // Low byte first, as the command announced: 2712 is 0A98h, sent as 98h then 0Ah. The
        // timer's 1,193,182 Hz divided by 2712 gives about 440 Hz.
        m.out(kPitChannel2, uint8_t(divisor));
        m.out(kPitChannel2, uint8_t(divisor >> 8));
        m.out(kSpeakerPort, uint8_t(m.in(kSpeakerPort) | kSpeakerBits));
    }
    // Starts the countdown, so the tick demand must be worked out again straight after.
    d_.DRIVER.SPEAKERCOUNT = 1;
    updateTickDemand();
}

void Ml2::speakerOff() {
    vpc::Machine& m = machine();
    vpc::InterruptsOff cli(m);
    // Only the two speaker bits are cleared; the port's other bits serve other hardware and are
    // written back as read.
    m.out(kSpeakerPort, uint8_t(m.in(kSpeakerPort) & ~kSpeakerBits));
}

// ---- time ----

uint32_t Ml2::biosTicks() const { return memory().read32(mm::bda(vpc::bda::kTickCount)); }

void Ml2::updateTickDemand() {
    const DriverData& d = d_.DRIVER;
    // A countdown at 0 still counts as running; only a negative value means stopped.
    const bool counting = d.DOUBLECOUNT >= 0 || d.SPEAKERCOUNT >= 0 || d_.KEYS.HELPDELAY >= 0;
    const bool wanted = d.ACTIVE != 0 && (counting || d.BUTTONS != 0);
    if (!native_.ticks) native_.ticks.emplace(machine());
    if (wanted)
        native_.ticks->hold();
    else
        native_.ticks->release();
}

// ---- hooks ----

bool Ml2::hooked() const { return m_.contains(machine().vector(0x16)); }

void Ml2::installHooks() {
    DriverData& d = d_.DRIVER;
    // Set before the early return, because keyboardHook passes every call on while this is 0.
    // Handlers left in a chain by an earlier removal thus act again.
    d.ACTIVE = 1;
    if (hooked()) return;
    // A hook whose saved vector is still held was not taken out (another
    // program hooked on top of it and chains to it): hooking again would
    // make it chain to itself.
    auto hook = [this](uint8_t vector, const char* entry, const bind::Far& saved) {
        if (saved.get().isNull()) m_.hook(vector, entry, saved);
    };
    hook(0x08, "TIMER", d.SAVED08);
    hook(0x16, "KEYBOARD", d.SAVED16);
    hook(0x21, "DOS", d.SAVED21);
    if (!d.DRIVERPRESENT)
        hook(0x33, "STUB33", d.SAVED33);
    else if (!d.CAPTURED33.get().isNull() && group().TALLROWS != 0)
        machine().setVector(0x33, d.CAPTURED33.get());
    updateTickDemand();
}

void Ml2::removeHooks() {
    DriverData& d = d_.DRIVER;
    speakerOff();
    // This calls INT 33h, so it has to come before that vector is switched or the stub is taken
    // out.
    hidePointer();
    if (d.DRIVERPRESENT && group().TALLROWS != 0) {
        // The arrow module's hook on the driver is put aside and comes
        // back with the next installation.
        if (d.CAPTURED33.get().isNull()) d.CAPTURED33 = machine().vector(0x33);
        machine().setVector(0x33, d.DRIVER33.get());
    }
    // INT 21h is not unhooked here; SAVED21 stays set, and installHooks therefore does not hook it
    // a second time.
    m_.unhook(0x08, d.SAVED08);
    m_.unhook(0x16, d.SAVED16);
    if (!d.DRIVERPRESENT) m_.unhook(0x33, d.SAVED33);
    d.ACTIVE = 0;
    d_.KEYS.PENDING = 0;   // the key it stood for is read unmapped now
    // With ACTIVE at 0 this releases the tick demand, even if a countdown has not run out.
    updateTickDemand();
}

}  // namespace mouse
