// The virtual PC's address space: 1 MiB plus the high memory area.
//
// Memory is divided into 16 KiB pages.  A page is normally backed by the
// machine's own RAM; it can instead be mapped onto another buffer (the EMS
// page frame shows whichever logical page is mapped) or served by a
// handler (the VGA window at A000h, whose bytes depend on the graphics
// registers).  Every access, from any layer, goes through this class, so
// a far address that a module keeps always reads the bytes the program
// sees.
//
// No far pointer reaches past FFFF:FFFF, but a transfer that starts near
// it can run on (a DOS read of 64 KiB at FFFF:FFF0).  Nothing is behind
// the addresses past the end: reads there give FFh and writes are
// dropped, so such a transfer never comes round to the vector table at
// address 0.
//
// Bulk operations (read, write, fill, copy, move) work page by page:
// plain pages by memcpy, memmove and memset, a served page byte by byte
// through its device, the addresses past the end as above.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/far_ptr.h"

namespace vpc {

// A range of memory whose bytes are computed by a device.
class MemoryRegion {
public:
    virtual ~MemoryRegion() = default;
    virtual uint8_t read(uint32_t linear) = 0;
    virtual void write(uint32_t linear, uint8_t value) = 0;
};

class Memory {
public:
    static constexpr uint32_t kSize = 0x110000;     // FFFF:FFFF + 1, rounded to a page
    static constexpr uint32_t kPageSize = 0x4000;   // one EMS page
    static constexpr unsigned kPages = kSize / kPageSize;

    Memory();
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    uint8_t read8(uint32_t linear) const;
    uint16_t read16(uint32_t linear) const;
    uint32_t read32(uint32_t linear) const;
    void write8(uint32_t linear, uint8_t value);
    void write16(uint32_t linear, uint16_t value);
    void write32(uint32_t linear, uint32_t value);

    uint8_t read8(FarPtr p) const { return read8(p.linear()); }
    uint16_t read16(FarPtr p) const { return read16(p.linear()); }
    uint32_t read32(FarPtr p) const { return read32(p.linear()); }
    void write8(FarPtr p, uint8_t v) { write8(p.linear(), v); }
    void write16(FarPtr p, uint16_t v) { write16(p.linear(), v); }
    void write32(FarPtr p, uint32_t v) { write32(p.linear(), v); }

    FarPtr readFar(uint32_t linear) const { return FarPtr::fromPacked(read32(linear)); }
    void writeFar(uint32_t linear, FarPtr p) { write32(linear, p.packed()); }

    void read(uint32_t linear, void* dst, size_t n) const;
    void write(uint32_t linear, const void* src, size_t n);
    void fill(uint32_t linear, uint8_t value, size_t n);
    // `n` bytes from `from` to `to` as the PC's forward string move does
    // them, one after the other: when `to` lies inside the source, the
    // bytes between `from` and `to` repeat through the target.
    void copy(uint32_t to, uint32_t from, size_t n);
    // `n` bytes from `from` to `to` as if through a buffer: overlapping
    // ranges, either way round, end with the source's old bytes.
    void move(uint32_t to, uint32_t from, size_t n);

    // Reads a NUL-terminated string of at most `max` bytes.
    std::string readString(uint32_t linear, size_t max) const;

    // Direct access to a range that lies wholly in plain pages (own RAM or
    // a mapped buffer, contiguous); nullptr otherwise.  Frontends read text
    // memory this way.
    const uint8_t* span(uint32_t linear, size_t n) const;
    uint8_t* writableSpan(uint32_t linear, size_t n);

    // Shows `backing` (kPageSize bytes, owned by the caller) at `page`.
    void mapPage(unsigned page, uint8_t* backing);
    // Puts the machine's own RAM back at `page`.
    void unmapPage(unsigned page);
    // Lets `region` serve `count` pages from `firstPage`; nullptr restores RAM.
    void setRegion(unsigned firstPage, unsigned count, MemoryRegion* region);

private:
    static constexpr uint8_t kOpenBus = 0xFF;

    // Calls `piece(linear, bytes, direct)` for each part of [linear,
    // linear + n) that lies within one page, in order: `direct` is the
    // page's bytes, or nullptr for a served page; past the end of memory
    // the rest comes as one part with `linear` >= kSize.
    template <class Piece>
    void forPieces(uint32_t linear, size_t n, Piece piece) const;
    // The `n` bytes at `linear` when they lie inside one plain page;
    // nullptr otherwise.
    const uint8_t* plainBytes(uint32_t linear, unsigned n) const;

    std::vector<uint8_t> ram_;
    std::array<uint8_t*, kPages> page_{};          // nullptr: served by region_
    std::array<MemoryRegion*, kPages> region_{};
};

}  // namespace vpc
