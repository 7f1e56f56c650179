// Memory and clock services; see memory_services.h.
#include "platform/dos/dos_functions.h"
#include "runtime/memory_services.h"

#include <vector>

#include "runtime/calendar.h"

namespace rt {

uint32_t freeMemory(vpc::Machine& machine) {
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kAllocate);
    r.bx = 0xFFFF;   // more than any PC has: DOS answers with the largest block in BX
    machine.interrupt(0x21, r);
    if (!r.carry()) {
        // A DOS that granted the whole megabyte: give it straight back.
        vpc::Regs f;
        f.setAh(vpc::dos::fn::kFree);
        f.es = r.ax;
        machine.interrupt(0x21, f);
        return 0xFFFFu * 16;
    }
    return uint32_t(r.bx) * 16;
}

uint8_t peekByte(const vpc::Memory& m, uint32_t linear) { return m.read8(linear); }
uint16_t peekWord(const vpc::Memory& m, uint32_t linear) { return m.read16(linear); }
uint32_t peekLong(const vpc::Memory& m, uint32_t linear) { return m.read32(linear); }
void pokeByte(vpc::Memory& m, uint32_t linear, uint8_t v) { m.write8(linear, v); }
void pokeWord(vpc::Memory& m, uint32_t linear, uint16_t v) { m.write16(linear, v); }
void pokeLong(vpc::Memory& m, uint32_t linear, uint32_t v) { m.write32(linear, v); }

void peekInto(vpc::Memory& m, uint32_t linear, const bind::VarRef& var) {
    std::vector<uint8_t> bytes(var.size);
    m.read(linear, bytes.data(), bytes.size());
    m.write(var.addr, bytes.data(), bytes.size());
}

void pokeFrom(vpc::Memory& m, uint32_t linear, const bind::VarRef& var) {
    std::vector<uint8_t> bytes(var.size);
    m.read(var.addr, bytes.data(), bytes.size());
    m.write(linear, bytes.data(), bytes.size());
}

int32_t timeOfDay(vpc::Machine& machine) {
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kGetTime);
    machine.interrupt(0x21, r);
    return ((int32_t(r.ch()) * 60 + r.cl()) * 60 + r.dh()) * 100 + r.dl();
}

int32_t today(vpc::Machine& machine) {
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kGetDate);
    machine.interrupt(0x21, r);
    return dayNumber(r.cx, r.dh(), r.dl());
}

}  // namespace rt
