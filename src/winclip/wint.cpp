// WINT.BIN; see wint.h.
#include "winclip/wint.h"

#include "binding/module.h"
#include "winclip/register_block.h"

namespace winclip {

namespace {

// The module's own data: where the program's register block lies.
struct WintData : bind::Group<WintData> {
    using Group::Group;
    bind::Far BLOCK{this};   // 0:0 until WINTSETUP has bound a block
};

// WINTSETUP(block): keeps the block's address.  A block shorter than the
// register block's layout is not kept, so WINT can never write past the
// variable it was given.
void setup(bind::ExtensionCall& c) {
    const bind::StrRef block = c.str(1);
    WintData d = c.data<WintData>();
    d.BLOCK = block.length() >= RegisterBlock::bytes() ? bind::farAddress(block.address()) : vpc::FarPtr();
}

// The block WINTSETUP bound, or none.
std::optional<RegisterBlock> boundBlock(const bind::ExtensionCall& c) {
    const vpc::FarPtr at = c.data<WintData>().BLOCK.get();
    if (at.isNull()) return std::nullopt;
    return RegisterBlock(c.module().space(), at.linear());
}

// Writes the low 16 bits of a register field, keeping its high half.
void storeLow(bind::Long& field, uint16_t value) { field = int32_t((uint32_t(field.get()) & 0xFFFF0000u) | value); }

// WINT(number): the software interrupt whose number is the argument's low
// byte, with the block's registers.  Without a bound block nothing is
// raised: there is nowhere to take the registers from.
void wint(bind::ExtensionCall& c) {
    std::optional<RegisterBlock> b = boundBlock(c);
    if (!b) return;
    const uint8_t number = uint8_t(c.shortInt(1).get());
    vpc::Regs r;
    r.ax = uint16_t(b->R_AX.get());
    r.bx = uint16_t(b->R_BX.get());
    r.cx = uint16_t(b->R_CX.get());
    r.dx = uint16_t(b->R_DX.get());
    r.si = uint16_t(b->R_SI.get());
    r.di = uint16_t(b->R_DI.get());
    r.ds = uint16_t(b->R_DS.get());
    r.es = uint16_t(b->R_ES.get());
    c.machine().interrupt(number, r);
    storeLow(b->R_AX, r.ax);
    storeLow(b->R_BX, r.bx);
    storeLow(b->R_CX, r.cx);
    storeLow(b->R_DX, r.dx);
    storeLow(b->R_SI, r.si);
    storeLow(b->R_DI, r.di);
    storeLow(b->R_DS, r.ds);
    storeLow(b->R_ES, r.es);
    b->R_CARRY = r.carry() ? 1 : 0;
}

// WINTPTR(variable): the variable's far address and length into the block.
void wintPtr(bind::ExtensionCall& c) {
    std::optional<RegisterBlock> b = boundBlock(c);
    if (!b) return;
    const bind::StrRef v = c.str(1);
    const vpc::FarPtr at = bind::farAddress(v.address());
    b->R_PTROFF = at.off;
    b->R_PTRSEG = at.seg;
    b->R_PTRLEN = int16_t(v.length());
}

// WINTCWD(value): its low word as a signed 32-bit integer.
void wintCwd(bind::ExtensionCall& c) { c.returnLong(int16_t(uint16_t(c.longInt(1).get()))); }

}  // namespace

void registerWint(bind::Code& code) {
    code.extension("WINT.BIN")
        .data<WintData>()
        .procedure("WINTSETUP", setup)
        .procedure("WINT", wint)
        .procedure("WINTPTR", wintPtr)
        .function("WINTCWD", wintCwd);
}

}  // namespace winclip
