// The engine's far heap; see block_heap.h.
#include "spell/block_heap.h"

#include "binding/far_heap.h"
#include "platform/dos/dos_functions.h"

namespace spell {

// DOS resizes the block where it lies, so segments already handed out stay valid. The total is
// checked first because BX takes 16 bits, and on failure the arena's size is left as it was.
bool BlockHeap::grow(Arena& a, uint32_t paragraphs) {
    const uint32_t wanted = uint32_t(a.paragraphs) + paragraphs;
    if (wanted > 0xFFFF) return false;
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kResize);
    r.es = a.segment;
    r.bx = uint16_t(wanted);
    m_.interrupt(0x21, r);
    if (r.carry()) return false;
    a.paragraphs = uint16_t(wanted);
    return true;
}

// Sizes round up to whole paragraphs: 0 or 16 bytes take 1, 17 take 2. Only the newest arena is
// tried for growth.
std::optional<uint16_t> BlockHeap::allocate(uint32_t bytes) {
    const uint32_t paragraphs = bytes == 0 ? 1 : (bytes + 15) / 16;
    if (!arenas_.empty()) {
        Arena& a = arenas_.back();
        // Taken before grow(), which moves the arena's end.
        const uint16_t at = uint16_t(a.segment + a.paragraphs);
        if (grow(a, paragraphs)) return at;
    }
    const std::optional<uint16_t> seg = bind::FarHeap(m_).allocate(paragraphs * 16);
    if (!seg) return std::nullopt;
    arenas_.push_back(Arena{*seg, uint16_t(paragraphs)});
    return *seg;
}

// Every segment allocate() returned is invalid afterwards, since it lies inside one of these
// arenas.
void BlockHeap::release() {
    bind::FarHeap heap(m_);
    for (auto it = arenas_.rbegin(); it != arenas_.rend(); ++it) heap.free(it->segment);
    arenas_.clear();
}

}  // namespace spell
