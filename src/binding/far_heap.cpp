// DOS-backed far heap; see far_heap.h.
#include "platform/dos/dos_functions.h"
#include "binding/far_heap.h"

namespace bind {

std::optional<uint16_t> FarHeap::allocate(uint32_t bytes) {
    uint32_t paragraphs = (bytes + 15) / 16;
    if (paragraphs == 0) paragraphs = 1;
    if (paragraphs > 0xFFFF) return std::nullopt;
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kAllocate);
    r.bx = uint16_t(paragraphs);
    m_.interrupt(0x21, r);
    if (r.carry()) return std::nullopt;
    m_.memory().fill(uint32_t(r.ax) << 4, 0, paragraphs * 16);
    return r.ax;
}

void FarHeap::free(uint16_t segment) {
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kFree);
    r.es = segment;
    m_.interrupt(0x21, r);
}

uint32_t FarHeap::largestFree() {
    vpc::Regs r;
    r.setAh(vpc::dos::fn::kAllocate);
    r.bx = 0xFFFF;   // more than any PC has: DOS answers with the largest block in BX
    m_.interrupt(0x21, r);
    if (!r.carry()) {
        // A DOS that granted the whole megabyte: give it straight back.
        free(r.ax);
        return 0xFFFFu * 16;
    }
    return uint32_t(r.bx) * 16;
}

}  // namespace bind
