// Bulk operations of the PC's memory: move and copy with overlapping
// ranges either way, and every operation across a page that another
// buffer or a device serves and across the end of memory.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/memory.h"

namespace vpc {
namespace {

constexpr uint32_t kBase = 0x20000;

// Writes "0123456789ABCDEF..." at kBase and returns the first `n` bytes
// from kBase after `op` ran.
std::string after(size_t n, const std::function<void(Memory&)>& op) {
    Memory m;
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    m.write(kBase, kDigits, 32);
    op(m);
    std::string s(n, '\0');
    m.read(kBase, s.data(), n);
    return s;
}

TEST(MemoryBulk, MoveAndCopyWithOverlappingRanges) {
    struct Case {
        const char* what;
        bool copy;            // copy (forward string move) or move
        uint32_t to, from;    // offsets from kBase
        size_t n;
        const char* expect;   // the first 16 bytes afterwards
    };
    const Case cases[] = {
        {"move down over its own start", false, 0, 2, 6, "2345676789ABCDEF"},
        {"move up over its own end", false, 2, 0, 6, "0101234589ABCDEF"},
        {"copy down is the same as a move", true, 0, 2, 6, "2345676789ABCDEF"},
        {"copy up repeats the bytes between source and target", true, 2, 0, 6, "0101010189ABCDEF"},
        {"copy one place up repeats the first byte", true, 1, 0, 9, "0000000000ABCDEF"},
        {"copy three places up, not a whole number of periods", true, 3, 0, 8, "01201201201BCDEF"},
        {"ranges apart", true, 20, 0, 4, "0123456789ABCDEF"},
        {"nothing to move", false, 5, 0, 0, "0123456789ABCDEF"},
    };
    for (const Case& c : cases) {
        std::string got = after(16, [&](Memory& m) {
            if (c.copy) {
                m.copy(kBase + c.to, kBase + c.from, c.n);
            } else {
                m.move(kBase + c.to, kBase + c.from, c.n);
            }
        });
        EXPECT_EQ(got, std::string(c.expect).substr(0, 16))
            << c.what << ": " << (c.copy ? "copy" : "move") << " to +" << c.to << " from +" << c.from << " n " << c.n;
    }
}

// A page served byte by byte, as the VGA window is.
class EchoRegion : public MemoryRegion {
public:
    std::array<uint8_t, Memory::kPageSize> bytes{};
    uint8_t read(uint32_t linear) override { return bytes[linear % Memory::kPageSize]; }
    void write(uint32_t linear, uint8_t v) override { bytes[linear % Memory::kPageSize] = v; }
};

TEST(MemoryBulk, OperationsCrossPagesOfOtherBuffersAndDevices) {
    // Page 8 shows a buffer of its own (as the EMS frame does), page 9 is
    // served by a device; a range across pages 7-10 meets both.
    Memory m;
    std::vector<uint8_t> mapped(Memory::kPageSize, 0);
    EchoRegion device;
    const unsigned kMapped = 8, kServed = 9;
    m.mapPage(kMapped, mapped.data());
    m.setRegion(kServed, 1, &device);
    const uint32_t pageEnd = kMapped * Memory::kPageSize;   // where page 7 ends
    const uint32_t start = pageEnd - 10;
    const size_t n = 2 * Memory::kPageSize + 20;             // into page 10

    m.fill(start, 0x5A, n);
    EXPECT_EQ(mapped[0], 0x5A);
    EXPECT_EQ(mapped.back(), 0x5A);
    EXPECT_EQ(device.bytes[0], 0x5A);
    EXPECT_EQ(m.read8(start + uint32_t(n) - 1), 0x5A);
    EXPECT_EQ(m.read8(start + uint32_t(n)), 0);

    std::vector<uint8_t> pattern(n);
    for (size_t i = 0; i < n; ++i) pattern[i] = uint8_t(i * 7);
    m.write(start, pattern.data(), n);
    std::vector<uint8_t> back(n);
    m.read(start, back.data(), n);
    EXPECT_EQ(back, pattern);

    // A move from plain RAM onto the served page and back keeps every byte.
    m.move(0x30000, start, n);
    m.fill(start, 0, n);
    m.move(start, 0x30000, n);
    m.read(start, back.data(), n);
    EXPECT_EQ(back, pattern);
    // Overlapping, across the pages, one byte up.
    m.move(start + 1, start, n - 1);
    EXPECT_EQ(m.read8(start + 1), pattern[0]);
    EXPECT_EQ(m.read8(start + uint32_t(n) - 1), pattern[n - 2]);
    EXPECT_EQ(mapped[1], pattern[10]);   // the page the buffer shows took its share
}

TEST(MemoryBulk, NothingLiesPastTheEndOfMemory) {
    Memory m;
    const uint32_t nearEnd = Memory::kSize - 4;
    m.fill(nearEnd, 0x11, 16);   // the part past the end is dropped
    EXPECT_EQ(m.read8(Memory::kSize - 1), 0x11);
    EXPECT_EQ(m.read8(0), 0);   // nothing came round to address 0
    uint8_t bytes[8];
    m.read(nearEnd, bytes, 8);
    EXPECT_EQ(bytes[3], 0x11);
    EXPECT_EQ(bytes[4], 0xFF);   // past the end reads as an open bus
    m.copy(nearEnd, 0x1000, 8);
    m.move(0x1000, nearEnd, 8);
    EXPECT_EQ(m.read8(0x1000 + 4), 0xFF);
    EXPECT_EQ(m.read8(0), 0);
}

}  // namespace
}  // namespace vpc
