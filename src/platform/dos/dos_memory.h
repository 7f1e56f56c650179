// DOS memory: the chain of memory control blocks in the virtual PC's
// conventional memory, from memory_map::kDosArenaSeg up to the top of
// conventional memory.
//
// Each block is preceded by a one-paragraph control block in the real
// format: byte 0 'M' (another block follows) or 'Z' (the last), word 1
// the owner (the owning program's PSP segment, 0 = free), word 3 the size
// in paragraphs, not counting the control block; bytes 8-15 a name.  The
// chain is walked from the first block, so a program that edits it sees
// its changes honoured, and a chain that does not lead from the first
// block to the top ("memory control blocks destroyed") is reported, never
// followed past the arena.
//
// Allocation is first fit, from the low end of a free block.  Adjacent
// free blocks are merged whenever the chain is walked, so freeing two
// neighbours makes one block.  Segments given out are those of the block
// itself (control block + 1).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos/dos_errors.h"

namespace vpc {
class Memory;
}  // namespace vpc

namespace vpc::dos {

namespace mcb {
inline constexpr uint8_t kMore = 'M';
inline constexpr uint8_t kLast = 'Z';
inline constexpr uint16_t kSignature = 0;   // byte
inline constexpr uint16_t kOwner = 1;       // word
inline constexpr uint16_t kSize = 3;        // word: paragraphs
inline constexpr uint16_t kName = 8;        // 8 bytes
inline constexpr uint16_t kFree = 0;        // owner of a free block
}  // namespace mcb

class DosMemory {
public:
    // The arena spans [firstMcb, topSeg); nothing is written until format().
    DosMemory(Memory& memory, uint16_t firstMcb, uint16_t topSeg);

    // One free block over the whole arena.
    void format();

    // A block of `paragraphs` owned by `owner`: its segment.
    DosResult<uint16_t> allocate(uint16_t paragraphs, uint16_t owner);
    DosError free(uint16_t segment);
    // Shrinking always works; growing takes free space right after the block.
    DosError resize(uint16_t segment, uint16_t paragraphs);
    // The largest size `segment` could be resized to.
    DosResult<uint16_t> maxResize(uint16_t segment);
    // The largest free block, in paragraphs.
    DosResult<uint16_t> largestFree();

    uint16_t firstMcb() const { return first_; }
    uint16_t top() const { return top_; }

private:
    struct Block {
        uint16_t mcb;
        uint16_t owner;
        uint16_t size;
        bool last;
    };
    // The chain, after merging runs of free blocks; ArenaDamaged when a
    // control block is missing or a block passes the top.
    DosResult<std::vector<Block>> walk();
    void writeMcb(uint16_t seg, bool last, uint16_t owner, uint16_t size);
    // Makes `b` exactly `size` paragraphs, the rest a free block after it.
    void split(const Block& b, uint16_t size, uint16_t owner);
    static int find(const std::vector<Block>& chain, uint16_t segment);

    Memory& memory_;
    uint16_t first_;
    uint16_t top_;
};

}  // namespace vpc::dos
