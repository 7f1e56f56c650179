// Memory and clock services; see memory_services.h.
#include "platform/dos/dos_functions.h"
#include "runtime/memory_services.h"

#include <vector>

#include "binding/far_heap.h"
#include "runtime/calendar.h"

namespace rt {

uint32_t freeMemory(vpc::Machine& machine) { return bind::FarHeap(machine).largestFree(); }

uint8_t peekByte(const vpc::Memory& m, uint32_t linear) { return m.read8(linear); }
uint16_t peekWord(const vpc::Memory& m, uint32_t linear) { return m.read16(linear); }
uint32_t peekLong(const vpc::Memory& m, uint32_t linear) { return m.read32(linear); }
void pokeByte(vpc::Memory& m, uint32_t linear, uint8_t v) { m.write8(linear, v); }
void pokeWord(vpc::Memory& m, uint32_t linear, uint16_t v) { m.write16(linear, v); }
void pokeLong(vpc::Memory& m, uint32_t linear, uint32_t v) { m.write32(linear, v); }

void peekInto(vpc::Memory& m, uint32_t linear, const bind::VarRef& var) {
    // The whole range is read into a host buffer before anything is written, so a source that
    // overlaps the variable still arrives intact.
    std::vector<uint8_t> bytes(var.size);
    m.read(linear, bytes.data(), bytes.size());
    m.write(var.addr, bytes.data(), bytes.size());
}

void pokeFrom(vpc::Memory& m, uint32_t linear, const bind::VarRef& var) {
    std::vector<uint8_t> bytes(var.size);
    m.read(var.addr, bytes.data(), bytes.size());
    m.write(linear, bytes.data(), bytes.size());
}

// The count starts again from 0 at midnight, so the difference of two readings taken across it
// comes out negative; a full day is 8640000 hundredths.
int32_t timeOfDay(vpc::Machine& machine) {
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kGetTime);
    machine.interrupt(0x21, r);
    // DOS answers with the hour in CH, minute in CL, second in DH and hundredths in DL.
    // 13:45:30.25 gives 825 minutes, 49530 seconds, then 4953025.
    return ((int32_t(r.ch()) * 60 + r.cl()) * 60 + r.dh()) * 100 + r.dl();
}

int32_t today(vpc::Machine& machine) {
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kGetDate);
    machine.interrupt(0x21, r);
    // DOS leaves the full year in CX, the month in DH and the day in DL.
    return dayNumber(r.cx, r.dh(), r.dl());
}

}  // namespace rt
