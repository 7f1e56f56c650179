// The BIOS time services; see timer.h.
#include "platform/bios/timer.h"

#include <algorithm>

#include "platform/bios/bios_entry_points.h"
#include "platform/bios/system_services.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/clocks.h"
#include "platform/core/memory_map.h"

namespace vpc {

namespace {

constexpr uint64_t kSecondsPerDay = 86400;

// Packs the last two decimal digits, tens in the high nibble: 59 becomes 59h. Hundreds are lost,
// so a year has to be split before it gets here.
uint8_t bcd(int value) { return uint8_t((value / 10 % 10) << 4 | value % 10); }

// Ticks since midnight at `t`, by the BIOS's own rate (kTicksPerDay a day).
uint32_t ticksAt(const CivilTime& t) {
    const uint64_t seconds = uint64_t(t.hour) * 3600 + uint64_t(t.minute) * 60 + uint64_t(t.second);
    // Multiplying before dividing keeps the fraction of a tick per second until the end, and the
    // product needs 64 bits late in the day. Noon gives 43200 * 1573040 / 86400 = 786520.
    return uint32_t(seconds * bda::kTicksPerDay / kSecondsPerDay);
}

}  // namespace

// The handlers registered here capture this, so the timer must outlive the machine's use of them.
// A second call would set the count back to the start time.
void BiosTimer::install() {
    Memory& mem = m_.memory();
    // Conventional memory ends at the video window however much the
    // setting asks for, as DOS's own top of memory does.
    const unsigned kib = std::min<unsigned>(m_.settings().conventionalKiB, memory_map::kVgaWindowSeg / 64);
    mem.write16(memory_map::bda(bda::kMemorySizeKiB), uint16_t(kib));
    mem.write32(memory_map::bda(bda::kTickCount), ticksAt(m_.startTime()));
    mem.write8(memory_map::bda(bda::kMidnight), 0);

    const FarPtr int08 = m_.defineNative(bios_entry::kInt08, [this](Regs& r) { tick(r); });
    m_.setVector(0x08, int08);
    m_.setVector(0x1C, m_.iretStub());
    m_.setDefaultTimerHandlers(int08, m_.iretStub());
    // Skipped ticks go straight to the count, without an INT 1Ch call for each.
    m_.setTicksDroppedHandler([this](uint64_t n) { addTicks(n); });

    m_.setVector(0x1A, m_.defineNative(bios_entry::kInt1A, [this](Regs& r) { timeOfDay(r); }));
    m_.setVector(0x15, m_.defineNative(bios_entry::kInt15, [this](Regs& r) { systemServices(m_, r); }));
}

void BiosTimer::tick(Regs& regs) {
    addTicks(1);
    // The count is already updated when the hook runs, and the vector is read afresh on each tick,
    // so a newly installed hook is called from the next tick on.
    m_.callFar(m_.vector(0x1C), regs);
}

void BiosTimer::addTicks(uint64_t ticks) {
    Memory& mem = m_.memory();
    uint64_t count = mem.read32(memory_map::bda(bda::kTickCount)) + ticks;
    if (count >= bda::kTicksPerDay) {
        // The remainder keeps ticks past midnight and copes with several days at once: 1573039 + 3
        // leaves 2. The flag becomes 1 however many midnights passed.
        count %= bda::kTicksPerDay;
        mem.write8(memory_map::bda(bda::kMidnight), 1);
    }
    mem.write32(memory_map::bda(bda::kTickCount), uint32_t(count));
}

void BiosTimer::timeOfDay(Regs& regs) {
    Memory& mem = m_.memory();
    switch (regs.ah()) {
    case 0x00: {
        const uint32_t count = mem.read32(memory_map::bda(bda::kTickCount));
        regs.cx = uint16_t(count >> 16);
        regs.dx = uint16_t(count);
        regs.setAl(mem.read8(memory_map::bda(bda::kMidnight)));
        mem.write8(memory_map::bda(bda::kMidnight), 0);
        break;
    }
    case 0x01:
        // A value of a day or more is stored as given; the next addTicks wraps it and sets the
        // midnight flag.
        mem.write32(memory_map::bda(bda::kTickCount), uint32_t(regs.cx) << 16 | regs.dx);
        mem.write8(memory_map::bda(bda::kMidnight), 0);
        break;
    case 0x02: {
        // Derived from elapsed machine time, not the tick count, so function 01h does not move
        // this clock.
        const CivilTime now = addMicroseconds(m_.startTime(), m_.nowUs());
        regs.setCh(bcd(now.hour));
        regs.setCl(bcd(now.minute));
        regs.setDh(bcd(now.second));
        regs.setDl(0);
        regs.setCarry(false);
        break;
    }
    case 0x04: {
        const CivilTime now = addMicroseconds(m_.startTime(), m_.nowUs());
        // 1994 gives CH = 19h and CL = 94h.
        regs.setCh(bcd(now.year / 100));
        regs.setCl(bcd(now.year % 100));
        regs.setDh(bcd(now.month));
        regs.setDl(bcd(now.day));
        regs.setCarry(false);
        break;
    }
    default:
        m_.unhandled(regs, "INT 1A");
        break;
    }
}

}  // namespace vpc
