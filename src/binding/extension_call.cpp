// What an extension routine sees of its call; see ExtensionCall in binder.h.
#include <algorithm>
#include <cstring>

#include "binding/binder.h"
#include "binding/table_layout.h"

namespace bind {

namespace L = layout;

int ExtensionCall::slotCount() const { return m_.memory().read8(entry_ + L::kEntryParamCount); }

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

VarRef ExtensionCall::data(uint16_t offset, Kind kind, uint16_t size) const {
    const auto& info = binder_.extensions_.at(segment_);
    return VarRef{kind, (uint32_t(segment_) << 4) + info.dataOffset + offset, size ? size : sizeOf(kind)};
}

void ExtensionCall::returnString(std::string_view text) {
    const auto& info = binder_.extensions_.at(segment_);
    size_t n = std::min<size_t>(text.size(), Binder::kResultArea);
    m_.memory().write((uint32_t(segment_) << 4) + info.resultOffset, text.data(), n);
    regs_.setAl(0);
    regs_.bx = info.resultOffset;
    regs_.cx = uint16_t(n);
}

void ExtensionCall::returnShort(int16_t v) {
    const auto& info = binder_.extensions_.at(segment_);
    m_.memory().write16((uint32_t(segment_) << 4) + info.resultOffset, uint16_t(v));
    regs_.setAl(1);
    regs_.bx = info.resultOffset;
    regs_.cx = 2;
}

void ExtensionCall::returnLong(int32_t v) {
    const auto& info = binder_.extensions_.at(segment_);
    m_.memory().write32((uint32_t(segment_) << 4) + info.resultOffset, uint32_t(v));
    regs_.setAl(2);
    regs_.bx = info.resultOffset;
    regs_.cx = 4;
}

void ExtensionCall::returnReal(double v) {
    const auto& info = binder_.extensions_.at(segment_);
    store(m_.memory(), VarRef::real((uint32_t(segment_) << 4) + info.resultOffset), Value(v));
    regs_.setAl(3);
    regs_.bx = info.resultOffset;
    regs_.cx = 8;
}

void ExtensionCall::setError(int code, std::string_view text) {
    store(m_.memory(), binder_.errorCode(), Value(int64_t(code)));
    store(m_.memory(), binder_.messageText(), Value(std::string(text)));
}

}  // namespace bind
