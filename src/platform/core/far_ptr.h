// Far pointers of the virtual PC's real-mode address space.
//
// A far pointer is a segment:offset pair; its linear address is
// segment * 16 + offset.  Memory holds far pointers as two little-endian
// words, offset first, exactly as the interrupt vector table and the
// program's own structures store them.
#pragma once

#include <cstdint>
#include <functional>

namespace vpc {

struct FarPtr {
    uint16_t off = 0;
    uint16_t seg = 0;

    constexpr FarPtr() = default;
    constexpr FarPtr(uint16_t segment, uint16_t offset) : off(offset), seg(segment) {}

    constexpr uint32_t linear() const { return (uint32_t(seg) << 4) + off; }
    constexpr bool isNull() const { return seg == 0 && off == 0; }

    // The same offset arithmetic a 16-bit CPU does: the offset wraps
    // within the segment.
    constexpr FarPtr operator+(int delta) const {
        return FarPtr(seg, uint16_t(off + delta));
    }

    // The canonical form with an offset below 16.
    constexpr FarPtr normalized() const {
        uint32_t lin = linear();
        return FarPtr(uint16_t(lin >> 4), uint16_t(lin & 0xF));
    }

    // Packed as the 32-bit value DOS returns in DX:AX or stores in memory.
    constexpr uint32_t packed() const { return (uint32_t(seg) << 16) | off; }
    static constexpr FarPtr fromPacked(uint32_t v) {
        return FarPtr(uint16_t(v >> 16), uint16_t(v & 0xFFFF));
    }

    friend constexpr bool operator==(FarPtr a, FarPtr b) {
        return a.seg == b.seg && a.off == b.off;
    }
};

}  // namespace vpc
