// Memory control blocks; see dos_memory.h.
#include "platform/dos/dos_memory.h"

#include <algorithm>

#include "platform/core/memory.h"

namespace vpc::dos {

namespace {
uint32_t at(uint16_t seg, uint16_t offset) { return (uint32_t(seg) << 4) + offset; }
}  // namespace

DosMemory::DosMemory(Memory& memory, uint16_t firstMcb, uint16_t topSeg)
    : memory_(memory), first_(firstMcb), top_(topSeg) {}

// Writes bytes 0-4 only; the name in bytes 8-15 survives, so a resized block keeps it.
void DosMemory::writeMcb(uint16_t seg, bool last, uint16_t owner, uint16_t size) {
    memory_.write8(at(seg, mcb::kSignature), last ? mcb::kLast : mcb::kMore);
    memory_.write16(at(seg, mcb::kOwner), owner);
    memory_.write16(at(seg, mcb::kSize), size);
}

void DosMemory::format() {
    memory_.fill(at(first_, 0), 0, 16);
    // The control block takes one paragraph itself: an arena from 1000h to A000h starts as one
    // free block of 8FFFh.
    writeMcb(first_, true, mcb::kFree, uint16_t(top_ - first_ - 1));
}

// Each step moves at least one paragraph up and stops at the top, so even a corrupted chain cannot
// loop forever. The merges are written to memory as well as to the returned list, so the two
// agree.
DosResult<std::vector<DosMemory::Block>> DosMemory::walk() {
    std::vector<Block> chain;
    uint32_t seg = first_;
    for (;;) {
        if (seg >= top_) return DosError::ArenaDamaged;
        uint8_t sig = memory_.read8(at(uint16_t(seg), mcb::kSignature));
        if (sig != mcb::kMore && sig != mcb::kLast) return DosError::ArenaDamaged;
        Block b{uint16_t(seg), memory_.read16(at(uint16_t(seg), mcb::kOwner)),
                memory_.read16(at(uint16_t(seg), mcb::kSize)), sig == mcb::kLast};
        // Kept in 32 bits, so that a bogus size such as FFFFh goes past the top instead of
        // wrapping back into the arena.
        uint32_t end = seg + 1 + b.size;
        if (end > top_) return DosError::ArenaDamaged;
        if (!chain.empty() && chain.back().owner == mcb::kFree && b.owner == mcb::kFree) {
            // Two free neighbours become one block.
            Block& prev = chain.back();
            // The absorbed control block becomes usable space: 10h and 20h paragraphs make 31h.
            // The merged block stays at the back of the list, so a longer run collapses too.
            prev.size = uint16_t(prev.size + 1 + b.size);
            prev.last = b.last;
            writeMcb(prev.mcb, prev.last, mcb::kFree, prev.size);
        } else {
            chain.push_back(b);
        }
        if (b.last) return chain;
        seg = end;
    }
}

int DosMemory::find(const std::vector<Block>& chain, uint16_t segment) {
    for (size_t i = 0; i < chain.size(); ++i)
        if (uint32_t(chain[i].mcb) + 1 == segment) return int(i);
    return -1;
}

// Needs size <= b.size. Cutting a block of 10h paragraphs at 2000h down to 4 puts the new control
// block at 2005h with 0Bh paragraphs; a remainder of 0 is possible. The rest inherits the last
// mark, which keeps the chain's end in place.
void DosMemory::split(const Block& b, uint16_t size, uint16_t owner) {
    if (b.size == size) {
        writeMcb(b.mcb, b.last, owner, size);
        return;
    }
    auto rest = uint16_t(b.mcb + 1 + size);
    writeMcb(b.mcb, false, owner, size);
    memory_.fill(at(rest, 0), 0, 16);
    writeMcb(rest, b.last, mcb::kFree, uint16_t(b.size - size - 1));
}

// A request for 0 paragraphs also succeeds, and uses up a control block.
DosResult<uint16_t> DosMemory::allocate(uint16_t paragraphs, uint16_t owner) {
    auto chain = walk();
    if (!chain.ok()) return chain.error();
    for (const Block& b : *chain) {
        if (b.owner == mcb::kFree && b.size >= paragraphs) {
            memory_.fill(at(b.mcb, mcb::kName), 0, 8);
            split(b, paragraphs, owner);
            return uint16_t(b.mcb + 1);
        }
    }
    return DosError::InsufficientMemory;
}

DosError DosMemory::free(uint16_t segment) {
    auto chain = walk();
    if (!chain.ok()) return chain.error();
    int i = find(*chain, segment);
    if (i < 0) return DosError::InvalidBlock;
    const Block& b = (*chain)[size_t(i)];
    writeMcb(b.mcb, b.last, mcb::kFree, b.size);
    walk();   // merges it with free neighbours
    return DosError::None;
}

DosResult<uint16_t> DosMemory::maxResize(uint16_t segment) {
    auto chain = walk();
    if (!chain.ok()) return chain.error();
    int i = find(*chain, segment);
    if (i < 0) return DosError::InvalidBlock;
    const Block& b = (*chain)[size_t(i)];
    uint32_t room = b.size;
    // One look ahead is enough, because walk() has already merged any run of free blocks. The
    // extra 1 is the neighbour's control block, which growing swallows.
    if (size_t(i) + 1 < chain->size() && (*chain)[size_t(i) + 1].owner == mcb::kFree)
        room += 1 + (*chain)[size_t(i) + 1].size;
    return uint16_t(std::min<uint32_t>(room, 0xFFFF));
}

DosError DosMemory::resize(uint16_t segment, uint16_t paragraphs) {
    auto room = maxResize(segment);   // walks, so the chain is merged
    if (!room.ok()) return room.error();
    if (paragraphs > *room) return DosError::InsufficientMemory;
    auto chain = walk();
    // maxResize() found the segment in this same chain, so find() cannot return -1 here.
    const Block& b = (*chain)[size_t(find(*chain, segment))];
    Block whole = b;
    // Growing past b.size is only possible with a free block behind it, so the next entry exists.
    // Both are treated as one block, and split() gives back what is not needed.
    if (paragraphs > b.size) {
        const Block& next = (*chain)[size_t(find(*chain, segment)) + 1];
        whole.size = *room;
        whole.last = next.last;
    }
    split(whole, paragraphs, b.owner);
    walk();   // a freed tail joins the free block after it
    return DosError::None;
}

// Gives 0, not an error, when no block is free.
DosResult<uint16_t> DosMemory::largestFree() {
    auto chain = walk();
    if (!chain.ok()) return chain.error();
    uint16_t best = 0;
    for (const Block& b : *chain)
        if (b.owner == mcb::kFree) best = std::max(best, b.size);
    return best;
}

}  // namespace vpc::dos
