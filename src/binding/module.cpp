// Extension modules and calls of their routines; see module.h.
#include "binding/module.h"

#include <algorithm>

#include "binding/service_client.h"
#include "binding/table_layout.h"
#include "binding/variable.h"

namespace bind {

namespace L = layout;

// ---- Module ----

vpc::FarPtr Module::entry(std::string_view name) const {
    auto it = entries_.find(name);
    // The map holds the module's declared extra entries, not its name-table routines, so asking
    // for a routine by name ends here too.
    if (it == entries_.end()) throw std::logic_error(file_ + " has no entry point " + std::string(name));
    return vpc::FarPtr(segment(), it->second);
}

VarRef Module::data(uint16_t offset, Kind kind, uint16_t size) const {
    // A size of 0 asks for the kind's own size.
    uint16_t bytes = size ? size : sizeOf(kind);
    // The sum is taken in 32 bits: offset 0xFFFF with 2 bytes gives 0x10001, which in 16 bits
    // would wrap to 1 and pass the test.
    if (uint32_t(offset) + bytes > dataSize()) throw std::logic_error(file_ + ": a variable outside its data");
    return VarRef{kind, dataAddress() + offset, bytes};
}

ServiceClient Module::services() const { return ServiceClient(m_, memory().readFar(base() + L::kBioServiceEntry)); }

bool Module::hook(uint8_t vector, std::string_view entryName, const Far& saved) const {
    const vpc::FarPtr target = entry(entryName);
    if (m_.vector(vector) == target) return false;   // already ours: saving it would chain to itself
    // The old vector must be stored before setVector runs; afterwards the machine would give back
    // our own entry and chain would call itself.
    saved.set(m_.vector(vector));
    m_.setVector(vector, target);
    return true;
}

void Module::chain(const Far& saved, vpc::Regs& r) const {
    // A null address means there is no earlier handler to run, and the registers are then left as
    // they are.
    const vpc::FarPtr previous = saved.get();
    if (!previous.isNull()) m_.callFar(previous, r);
}

bool Module::unhook(uint8_t vector, const Far& saved) const {
    // Refusing here leaves the saved vector untouched, so chain still finds the earlier handler
    // while another program's hook passes calls on to us.
    if (saved.get().isNull() || !contains(m_.vector(vector))) return false;
    m_.setVector(vector, saved.get());
    // With the saved address cleared, a second unhook returns false and chain does nothing.
    saved.set(vpc::FarPtr());
    return true;
}

// ---- ExtensionCall ----

int ExtensionCall::slotCount() const { return memory().read8(entry_ + L::kEntryParamCount); }

uint32_t ExtensionCall::slotAddr(int i) const {
    if (i < 1 || i > slotCount())
        throw std::logic_error(module_.file() + ": a routine asked for slot " + std::to_string(i));
    // Slot 1 lies at kEntrySlots itself, and slot 3 two slot sizes further on.
    return uint32_t(entry_ + L::kEntrySlots + (i - 1) * L::kSlotSize);
}

SlotType ExtensionCall::slotType(int i) const { return SlotType(memory().read8(slotAddr(i) + L::kSlotType)); }

VarRef ExtensionCall::slot(int i) const {
    const uint32_t s = slotAddr(i);
    const vpc::Memory& mem = memory();
    Kind kind = slotKind(SlotType(mem.read8(s + L::kSlotType)));
    return VarRef{kind, mem.readFar(s + L::kSlotPointer).linear(), mem.read16(s + L::kSlotLength)};
}

VarRef ExtensionCall::typedSlot(int i, SlotType want) const {
    SlotType have = slotType(i);
    // Kinds are compared, not slot types, so two slot types that map to one kind can stand in for
    // each other.
    if (slotKind(have) != slotKind(want))
        throw std::logic_error(module_.file() + ": slot " + std::to_string(i) + " read as another type");
    return slot(i);
}

StrRef ExtensionCall::str(int i) const {
    VarRef v = typedSlot(i, SlotType::String);
    return StrRef(memory(), v.addr, v.size);
}

Short ExtensionCall::shortInt(int i) const { return Short(memory(), typedSlot(i, SlotType::Short).addr); }
Long ExtensionCall::longInt(int i) const { return Long(memory(), typedSlot(i, SlotType::Long).addr); }
Real ExtensionCall::real(int i) const { return Real(memory(), typedSlot(i, SlotType::Real).addr); }

void ExtensionCall::answer(uint8_t type, uint16_t length) {
    regs_.setAl(type);
    // BX carries the offset alone; the result lies in the module's own segment.
    regs_.bx = module_.resultOffset();
    regs_.cx = length;
}

void ExtensionCall::returnString(std::string_view text) {
    // Longer text is cut to the result area: 600 characters are returned as 512, with CX 512.
    size_t n = std::min<size_t>(text.size(), Module::kResultArea);
    memory().write(module_.resultArea(), text.data(), n);
    answer(0, uint16_t(n));
}

void ExtensionCall::returnShort(int16_t v) {
    memory().write16(module_.resultArea(), uint16_t(v));
    answer(1, 2);
}

void ExtensionCall::returnLong(int32_t v) {
    memory().write32(module_.resultArea(), uint32_t(v));
    answer(2, 4);
}

void ExtensionCall::returnReal(double v) {
    Real(memory(), module_.resultArea()) = v;
    answer(3, 8);
}

void ExtensionCall::setError(int code, std::string_view text) {
    // A nonzero code given without text gets its standard text; code 0 without text passes an
    // empty one.
    module_.services().setError(code, text.empty() && code != 0 ? errorText(code) : std::string(text));
}

}  // namespace bind
