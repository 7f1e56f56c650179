// DOS memory: the control block chain, allocate, free, resize, merging
// of free neighbours, a damaged chain, and the free memory a program
// measures at start.
#include <gtest/gtest.h>

#include "dos_fixture.h"
#include "platform/core/memory_map.h"

namespace vpc::testing {
namespace {

using namespace vpc::dos;

class DosMemoryTest : public DosTest {
protected:
    Regs allocate(uint16_t paragraphs) {
        Regs r;
        r.ax = 0x4800;
        r.bx = paragraphs;
        return int21(r);
    }
    uint16_t take(uint16_t paragraphs) {
        Regs r = allocate(paragraphs);
        EXPECT_FALSE(r.carry()) << paragraphs;
        return r.ax;
    }
    Regs release(uint16_t seg) {
        Regs r;
        r.ax = 0x4900;
        r.es = seg;
        return int21(r);
    }
    Regs resize(uint16_t seg, uint16_t paragraphs) {
        Regs r;
        r.ax = 0x4A00;
        r.es = seg;
        r.bx = paragraphs;
        return int21(r);
    }
    uint32_t mcbAt(uint16_t seg) const { return uint32_t(seg - 1) << 4; }
};

TEST_F(DosMemoryTest, FreeMemoryIsWhatA640KiBMachineShows) {
    // As a program measures it: ask for everything, learn the largest block.
    dos->free(scratch);
    Regs r = allocate(0xFFFF);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, code(DosError::InsufficientMemory));
    uint32_t kib = uint32_t(r.bx) * 16 / 1024;
    EXPECT_GE(kib, 600u);
    EXPECT_LE(kib, 640u);

    // By trial allocation, halving on failure, as the spell engine does.
    std::vector<uint16_t> held;
    uint32_t total = 0;
    for (uint32_t size = 32768; size > 50 && held.size() < 100;) {
        Regs a = allocate(uint16_t((size + 15) / 16));
        if (a.carry()) {
            size /= 2;
            continue;
        }
        held.push_back(a.ax);
        total += size + 16;
    }
    EXPECT_GE(total / 1024, 600u);
    EXPECT_LE(total / 1024, 640u);
    for (uint16_t s : held) EXPECT_FALSE(release(s).carry());
    EXPECT_EQ(dos->largestFree(), memory_map::kVgaWindowSeg - memory_map::kDosArenaSeg - 1 - psp::kParagraphs - 1);
}

TEST_F(DosMemoryTest, BlocksCarryRealControlBlocks) {
    uint16_t a = take(0x20);
    EXPECT_EQ(mem().read8(mcbAt(a)), 'M');
    EXPECT_EQ(mem().read16(mcbAt(a) + 1), dos->pspSegment());
    EXPECT_EQ(mem().read16(mcbAt(a) + 3), 0x20);
    // The free rest follows directly and is the last block.
    uint32_t rest = mcbAt(a) + 16 + 0x20 * 16;
    EXPECT_EQ(mem().read8(rest), 'Z');
    EXPECT_EQ(mem().read16(rest + 1), 0);
    EXPECT_EQ(mem().read8(uint32_t(memory_map::kDosArenaSeg) << 4), 'M');   // the PSP's block
}

TEST_F(DosMemoryTest, FreedNeighboursMergeIntoOneBlock) {
    uint16_t a = take(0x100), b = take(0x100), c = take(0x100);
    EXPECT_FALSE(release(b).carry());
    EXPECT_EQ(take(0x100), b);            // first fit: the hole is used again
    EXPECT_FALSE(release(a).carry());
    EXPECT_FALSE(release(b).carry());
    EXPECT_EQ(take(0x201), a);            // a + b + b's control block
    EXPECT_FALSE(release(c).carry());
}

TEST_F(DosMemoryTest, FreeingSomethingThatIsNoBlockFails) {
    uint16_t a = take(0x10);
    for (uint16_t bad : {uint16_t(a + 1), uint16_t(0x1234), uint16_t(0), uint16_t(0xB800)}) {
        Regs r = release(bad);
        EXPECT_TRUE(r.carry()) << bad;
        EXPECT_EQ(r.ax, code(DosError::InvalidBlock)) << bad;
    }
    EXPECT_FALSE(release(a).carry());
}

TEST_F(DosMemoryTest, ResizeShrinksAlwaysAndGrowsIntoFreeSpaceOnly) {
    uint16_t a = take(0x100), b = take(0x100);
    EXPECT_FALSE(resize(a, 0x80).carry());
    EXPECT_EQ(mem().read16(mcbAt(a) + 3), 0x80);

    // Growing: the freed tail is there to take, not beyond it.
    Regs r = resize(a, 0x101);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, code(DosError::InsufficientMemory));
    EXPECT_EQ(r.bx, 0x100);
    EXPECT_FALSE(resize(a, 0x100).carry());

    // The last block grows into the free rest of memory.
    EXPECT_FALSE(resize(b, 0x2000).carry());
    EXPECT_EQ(mem().read16(mcbAt(b) + 3), 0x2000);
    // A shrunk tail merges with the free block after it.
    uint16_t before = dos->largestFree();
    EXPECT_FALSE(resize(b, 0x1000).carry());
    EXPECT_EQ(dos->largestFree(), before + 0x1000);

    r = resize(0x1234, 1);
    EXPECT_EQ(r.ax, code(DosError::InvalidBlock));
}

TEST_F(DosMemoryTest, ADamagedChainIsReportedNeverFollowed) {
    uint16_t a = take(0x10);
    uint16_t b = take(0x10);
    mem().write8(mcbAt(b), 'X');
    for (Regs r : {allocate(1), release(a), resize(a, 2)}) {
        EXPECT_TRUE(r.carry());
        EXPECT_EQ(r.ax, code(DosError::ArenaDamaged));
    }
    EXPECT_EQ(dos->largestFree(), 0);
    mem().write8(mcbAt(b), 'M');
    // A size running past the top of memory is damage too.
    mem().write16(mcbAt(b) + 3, 0xF000);
    EXPECT_EQ(allocate(1).ax, code(DosError::ArenaDamaged));
}

TEST_F(DosMemoryTest, TheTopOfMemoryIsTheSetting) {
    struct Case {
        unsigned kib;
        uint16_t top;
    };
    for (Case c : {Case{256, 0x4000}, Case{640, 0xA000}, Case{1024, 0xA000}}) {
        Settings s;
        s.conventionalKiB = c.kib;
        boot(s);
        EXPECT_EQ(dos->memory().top(), c.top) << c.kib;
        EXPECT_EQ(mem().read16((uint32_t(dos->pspSegment()) << 4) + psp::kTopOfMemory), c.top);
        dos->free(scratch);
        EXPECT_EQ(dos->largestFree(), c.top - memory_map::kDosArenaSeg - 1 - psp::kParagraphs - 1);
    }
}

}  // namespace
}  // namespace vpc::testing
