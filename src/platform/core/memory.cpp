// Page-mapped memory of the virtual PC; see memory.h.
#include "platform/core/memory.h"

#include <algorithm>
#include <cstring>

namespace vpc {

// Sets up the rule the accessors rely on: a page has a direct pointer in page_, or a null there
// and a device in region_. All 0x110000 / 0x4000 = 68 pages start on zeroed RAM. The pointers stay
// good because ram_ is never resized.
Memory::Memory() : ram_(kSize, 0) {
    for (unsigned p = 0; p < kPages; ++p) page_[p] = ram_.data() + p * kPageSize;
}

uint8_t Memory::read8(uint32_t linear) const {
    if (linear >= kSize) return kOpenBus;
    unsigned p = linear / kPageSize;
    if (page_[p]) return page_[p][linear % kPageSize];
    return region_[p]->read(linear);
}

void Memory::write8(uint32_t linear, uint8_t value) {
    if (linear >= kSize) return;
    unsigned p = linear / kPageSize;
    if (page_[p]) {
        page_[p][linear % kPageSize] = value;
    } else {
        region_[p]->write(linear, value);
    }
}

// The wider accesses take one look at the page table when the value lies
// inside one plain page (nearly always: typed views of the program's
// variables come here), and fall back to byte accesses across a page
// boundary, into a served region or past the end of memory.
const uint8_t* Memory::plainBytes(uint32_t linear, unsigned n) const {
    // The first test keeps the page index in range; the second rejects a value that crosses into
    // the next page. For n = 4 the last accepted offset is 3FFCh.
    if (linear >= kSize || linear % kPageSize > kPageSize - n) return nullptr;
    const uint8_t* page = page_[linear / kPageSize];
    return page ? page + linear % kPageSize : nullptr;
}

uint16_t Memory::read16(uint32_t linear) const {
    if (const uint8_t* b = plainBytes(linear, 2)) return uint16_t(b[0] | (b[1] << 8));
    // Each byte is looked up on its own, so at 10FFFFh the low byte is real and the high byte is
    // FFh.
    return uint16_t(read8(linear) | (read8(linear + 1) << 8));
}

uint32_t Memory::read32(uint32_t linear) const {
    if (const uint8_t* b = plainBytes(linear, 4))
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return uint32_t(read16(linear)) | (uint32_t(read16(linear + 2)) << 16);
}

void Memory::write16(uint32_t linear, uint16_t value) {
    if (auto* b = const_cast<uint8_t*>(plainBytes(linear, 2))) {
        b[0] = uint8_t(value);
        b[1] = uint8_t(value >> 8);
        return;
    }
    write8(linear, uint8_t(value));
    write8(linear + 1, uint8_t(value >> 8));
}

void Memory::write32(uint32_t linear, uint32_t value) {
    if (auto* b = const_cast<uint8_t*>(plainBytes(linear, 4))) {
        for (int i = 0; i < 4; ++i) b[i] = uint8_t(value >> (8 * i));
        return;
    }
    // Each half tries the direct path again: a write at 3FFEh becomes two plain 16-bit stores, one
    // per page. The lower address goes first, so a device sees ascending bytes.
    write16(linear, uint16_t(value));
    write16(linear + 2, uint16_t(value >> 16));
}

template <class Piece>
void Memory::forPieces(uint32_t linear, size_t n, Piece piece) const {
    while (n > 0) {
        if (linear >= kSize) {
            piece(linear, n, nullptr);
            return;
        }
        unsigned p = linear / kPageSize;
        // Cuts at the page end: 20h bytes from 3FF0h come as 10h at 3FF0h and 10h at 4000h.
        size_t inPage = std::min<size_t>(n, kPageSize - linear % kPageSize);
        piece(linear, inPage, page_[p] ? page_[p] + linear % kPageSize : nullptr);
        linear += uint32_t(inPage);
        n -= inPage;
    }
}

void Memory::read(uint32_t linear, void* dst, size_t n) const {
    auto* out = static_cast<uint8_t*>(dst);
    forPieces(linear, n, [&](uint32_t at, size_t k, const uint8_t* direct) {
        if (direct) {
            std::memcpy(out, direct, k);
        } else if (at >= kSize) {
            // A piece past the end has no page, so this test must come before region_ is indexed.
            std::memset(out, kOpenBus, k);
        } else {
            for (size_t i = 0; i < k; ++i) out[i] = region_[at / kPageSize]->read(uint32_t(at + i));
        }
        out += k;
    });
}

void Memory::write(uint32_t linear, const void* src, size_t n) {
    const auto* in = static_cast<const uint8_t*>(src);
    forPieces(linear, n, [&](uint32_t at, size_t k, const uint8_t* direct) {
        if (direct) {
            std::memcpy(const_cast<uint8_t*>(direct), in, k);
        } else if (at < kSize) {
            for (size_t i = 0; i < k; ++i) region_[at / kPageSize]->write(uint32_t(at + i), in[i]);
        }
        in += k;
    });
}

void Memory::fill(uint32_t linear, uint8_t value, size_t n) {
    // Pieces past the end match neither branch and are dropped.
    forPieces(linear, n, [&](uint32_t at, size_t k, const uint8_t* direct) {
        if (direct) {
            std::memset(const_cast<uint8_t*>(direct), value, k);
        } else if (at < kSize) {
            for (size_t i = 0; i < k; ++i) region_[at / kPageSize]->write(uint32_t(at + i), value);
        }
    });
}

void Memory::move(uint32_t to, uint32_t from, size_t n) {
    if (n == 0 || to == from) return;
    const uint8_t* source = span(from, n);
    uint8_t* target = writableSpan(to, n);
    // memmove compares host addresses, so the overlap is also handled when two pages show the same
    // buffer.
    if (source && target) {
        std::memmove(target, source, n);
        return;
    }
    // The whole source is read before the first write, so overlap cannot spoil it, even through a
    // device.
    std::vector<uint8_t> bytes(n);
    read(from, bytes.data(), n);
    write(to, bytes.data(), n);
}

void Memory::copy(uint32_t to, uint32_t from, size_t n) {
    // Only a target that starts inside the source differs from a move:
    // there the first `to - from` source bytes repeat, which doubling
    // copies of what the target already holds produce.
    if (to <= from || to >= uint64_t(from) + n) {
        move(to, from, n);
        return;
    }
    size_t period = to - from;
    move(to, from, period);
    // With from = 100, to = 102, n = 7, the moves write 2 bytes at 102, 2 at 104 and 3 at 106.
    // `done` stays a multiple of the period, which keeps the pattern in step.
    for (size_t done = period; done < n; done *= 2) move(uint32_t(to + done), to, std::min(done, n - done));
}

std::string Memory::readString(uint32_t linear, size_t max) const {
    std::string s;
    // Bytes past the end read as FFh, not NUL, so there only `max` stops the loop.
    for (size_t i = 0; i < max; ++i) {
        uint8_t c = read8(uint32_t(linear + i));
        if (c == 0) break;
        s.push_back(char(c));
    }
    return s;
}

uint8_t* Memory::writableSpan(uint32_t linear, size_t n) {
    return const_cast<uint8_t*>(span(linear, n));
}

const uint8_t* Memory::span(uint32_t linear, size_t n) const {
    // Subtracting from kSize, rather than adding n to linear, avoids overflow. An empty range must
    // leave here, since `linear + n - 1` below needs n > 0.
    if (n == 0 || linear >= kSize || n > kSize - linear) return nullptr;
    unsigned first = linear / kPageSize;
    unsigned last = unsigned((linear + n - 1) / kPageSize);
    for (unsigned p = first; p <= last; ++p) {
        if (!page_[p]) return nullptr;
        // Neighbouring pages may lie in different buffers; one pointer serves the range only if
        // they also adjoin in host memory.
        if (p > first && page_[p] != page_[p - 1] + kPageSize) return nullptr;
    }
    return page_[first] + linear % kPageSize;
}

// `backing` must not be null: a null page_ entry sends accesses to region_, which is cleared here.
void Memory::mapPage(unsigned page, uint8_t* backing) {
    if (page >= kPages) return;
    page_[page] = backing;
    region_[page] = nullptr;
}

// RAM under a mapped or served page is not written meanwhile, so its old bytes reappear.
void Memory::unmapPage(unsigned page) {
    if (page >= kPages) return;
    page_[page] = ram_.data() + page * kPageSize;
    region_[page] = nullptr;
}

// Pages past the end are skipped. The region is not owned and must outlive its mapping.
void Memory::setRegion(unsigned firstPage, unsigned count, MemoryRegion* region) {
    for (unsigned p = firstPage; p < firstPage + count && p < kPages; ++p) {
        if (region) {
            page_[p] = nullptr;
            region_[p] = region;
        } else {
            unmapPage(p);
        }
    }
}

}  // namespace vpc
