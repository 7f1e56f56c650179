// The far heap the engine keeps its blocks in, as a DOS program's far
// heap does: it takes a block of DOS memory (INT 21h 48h) and grows it
// (INT 21h 4Ah) as blocks are added, starting another only when the one
// it grows meets the next DOS block.  Each block it hands out starts on a
// paragraph, at offset 0 of its own segment.  So the DOS memory chain
// holds a few blocks rather than one per dictionary block, and the DOS
// allocations of the rest of the program stay quick.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/machine.h"

namespace spell {

class BlockHeap {
public:
    explicit BlockHeap(vpc::Machine& m) : m_(m) {}

    // The segment of `bytes` (at least 1); none when DOS has no room.
    std::optional<uint16_t> allocate(uint32_t bytes);
    // Gives every DOS block back.
    void release();

private:
    struct Arena {
        uint16_t segment;
        uint16_t paragraphs;   // handed out so far (its size)
    };
    bool grow(Arena& a, uint32_t paragraphs);

    vpc::Machine& m_;
    std::vector<Arena> arenas_;
};

}  // namespace spell
