// The BIOS keyboard buffer; see keyboard_buffer.h.
#include "platform/bios/keyboard_buffer.h"

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace vpc {

void KeyboardBuffer::reset() {
    setWord(bda::kKbdStart, bda::kKbdBuffer);
    setWord(bda::kKbdEnd, bda::kKbdBufferEnd);
    clear();
}

uint16_t KeyboardBuffer::word(uint16_t bdaOffset) const { return memory_.read16(memory_map::bda(bdaOffset)); }

void KeyboardBuffer::setWord(uint16_t bdaOffset, uint16_t value) {
    memory_.write16(memory_map::bda(bdaOffset), value);
}

uint16_t KeyboardBuffer::head() const { return word(bda::kKbdHead); }
uint16_t KeyboardBuffer::tail() const { return word(bda::kKbdTail); }

uint16_t KeyboardBuffer::advance(uint16_t offset) const {
    // As the BIOS does it: step one word, and at the end go to the start.
    // Offsets are 16-bit and lie in segment 40h whatever a program stored,
    // so even nonsense start and end words stay inside memory.
    uint16_t next = uint16_t(offset + 2);
    return next == word(bda::kKbdEnd) ? word(bda::kKbdStart) : next;
}

bool KeyboardBuffer::put(uint16_t value) {
    const uint16_t at = tail();
    const uint16_t next = advance(at);
    if (next == head()) return false;
    setWord(at, value);
    setWord(bda::kKbdTail, next);
    return true;
}

std::optional<uint16_t> KeyboardBuffer::peek() const {
    if (empty()) return std::nullopt;
    return word(head());
}

void KeyboardBuffer::drop() {
    if (!empty()) setWord(bda::kKbdHead, advance(head()));
}

void KeyboardBuffer::clear() {
    const uint16_t start = word(bda::kKbdStart);
    setWord(bda::kKbdHead, start);
    setWord(bda::kKbdTail, start);
}

}  // namespace vpc
