// The BIOS keyboard buffer: a ring of keystroke words in the BIOS data
// area.  Head (001Ah) is the offset of the next word to read, tail
// (001Ch) where the next word goes, both in segment 40h; the ring runs
// from the start offset at 0080h to the end offset at 0082h, so a program
// that moves the buffer by changing those words is honoured.  The ring
// is full when advancing the tail would reach the head, so it holds one
// word fewer than it has room for (15 in the standard 16-word buffer).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/memory.h"

namespace vpc {

class KeyboardBuffer {
public:
    explicit KeyboardBuffer(Memory& memory) : memory_(memory) {}

    // The standard buffer at 001Eh-003Dh, empty.
    void reset();

    bool empty() const { return head() == tail(); }
    bool full() const { return advance(tail()) == head(); }

    // Adds `word` at the tail; false (and nothing changed) when full.
    bool put(uint16_t word);
    // The word at the head, left in the buffer.
    std::optional<uint16_t> peek() const;
    // Removes the word at the head; nothing when empty.
    void drop();
    // Empties the buffer (head = tail = start).
    void clear();

private:
    uint16_t head() const;
    uint16_t tail() const;
    uint16_t advance(uint16_t offset) const;
    uint16_t word(uint16_t bdaOffset) const;
    void setWord(uint16_t bdaOffset, uint16_t value);

    Memory& memory_;
};

}  // namespace vpc
