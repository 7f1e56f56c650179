// What an extension routine sees of its call; see ExtensionCall in binder.h.
#include <algorithm>
#include <cstring>

#include "binding/binder.h"
#include "binding/table_layout.h"

namespace bind {

namespace L = layout;

// Gives an extension routine access to its parameters, its module's data and its result. Slots are
// read from the routine's entry in the virtual PC's memory and become VarRefs built from the
// pointer and length stored there. Each return function writes its value to the module's result
// area, then calls answer() to describe it in the registers.
int ExtensionCall::slotCount() const { return m_.memory().read8(entry_ + L::kEntryParamCount); }

// Slots count from 1: slot 1 sits at kEntrySlots, slot 3 two kSlotSize further on. slotType() and
// slot() get their range check from here.
uint32_t ExtensionCall::slotAddr(int i) const {
    if (i < 1 || i > slotCount()) throw RunTimeError(err::SubscriptOutOfRange, "slot " + std::to_string(i));
    return uint32_t(entry_ + L::kEntrySlots + (i - 1) * L::kSlotSize);
}

SlotType ExtensionCall::slotType(int i) const { return SlotType(m_.memory().read8(slotAddr(i) + L::kSlotType)); }

VarRef ExtensionCall::slot(int i) const {
    uint32_t s = slotAddr(i);
    const vpc::Memory& mem = m_.memory();
    Kind kind = slotKind(SlotType(mem.read8(s + L::kSlotType)));
    return VarRef{kind, mem.readFar(s + L::kSlotPointer).linear(), mem.read16(s + L::kSlotLength)};
}

// A size of 0 means the kind's own size, which sizeOf() knows only for numeric kinds; a string or
// group needs its size passed, or its length is 0.
VarRef ExtensionCall::data(uint16_t offset, Kind kind, uint16_t size) const {
    const auto& info = binder_.extensions_.at(segment_);
    return VarRef{kind, (uint32_t(segment_) << 4) + info.dataOffset + offset, size ? size : sizeOf(kind)};
}

uint32_t ExtensionCall::resultArea() const {
    return (uint32_t(segment_) << 4) + binder_.extensions_.at(segment_).resultOffset;
}

void ExtensionCall::answer(uint8_t type, uint16_t length) {
    regs_.setAl(type);
    regs_.bx = binder_.extensions_.at(segment_).resultOffset;
    regs_.cx = length;
}

// Text longer than kResultArea is cut, and CX then reports the cut length.
void ExtensionCall::returnString(std::string_view text) {
    size_t n = std::min<size_t>(text.size(), Binder::kResultArea);
    m_.memory().write(resultArea(), text.data(), n);
    answer(0, uint16_t(n));
}

void ExtensionCall::returnShort(int16_t v) {
    m_.memory().write16(resultArea(), uint16_t(v));
    answer(1, 2);
}

void ExtensionCall::returnLong(int32_t v) {
    m_.memory().write32(resultArea(), uint32_t(v));
    answer(2, 4);
}

void ExtensionCall::returnReal(double v) {
    store(m_.memory(), VarRef::real(resultArea()), Value(v));
    answer(3, 8);
}

void ExtensionCall::setError(int code, std::string_view text) { binder_.setError(code, text); }

}  // namespace bind
