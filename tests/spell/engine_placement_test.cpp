// Where the engine puts the blocks: conventional memory while the budget
// lasts, then expanded memory, then disk; the budget's figure; blocks read
// from disk on demand; what is given back on stopping; faults during a
// check (pages taken away, a file cut short).
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "spell/messages.h"

namespace spell {
namespace {

using testing::EngineFixture;
using testing::madeUpWords;

// Six cells of 8,000 to 9,000 bytes each, and a word of each to look for.
std::vector<std::string> sixCells() {
    std::vector<std::string> words;
    const char* cells[] = {"ba", "bc", "bd", "ca", "cd", "ce"};
    for (int i = 0; i < 6; ++i) {
        std::vector<std::string> w = madeUpWords(cells[i], 450, uint32_t(i + 1));
        words.insert(words.end(), w.begin(), w.end());
    }
    words.push_back("an");
    return words;
}

class Placement : public EngineFixture {
protected:
    void SetUp() override {
        words = sixCells();
        build(words);
        cells = testing::cellsOf(dir.path());
        for (const CellEntry& c : cells) {
            total += c.size;
            largest = std::max<uint32_t>(largest, c.size);
        }
    }
    int cellOfWord(const std::string& w) const { return *cellOf(w[0], w[1]); }
    // Every word checks as correct, and a made-up misspelling is not.
    void expectAllFound() {
        for (size_t i = 0; i < words.size(); i += 97) EXPECT_TRUE(engine->check(words[i])) << words[i];
        EXPECT_FALSE(engine->check("bazzzzzzzzzzzzzzzzzzz"));
    }

    std::vector<std::string> words;
    CellTable cells{};
    uint32_t total = 0, largest = 0;
    static constexpr uint32_t kSmall = 4 + 1;   // ",an," and its NUL
};

TEST_F(Placement, EverythingInConventionalMemoryWhenTheBudgetAllows) {
    boot();
    const uint32_t freeBefore = largestFree();
    const unsigned emsBefore = pc->ems().freePages();
    ASSERT_EQ(start(), "");
    const EngineFigures f = engine->figures();
    EXPECT_EQ(f.blocks[1], 6u);
    EXPECT_TRUE(f.allPlaced);
    EXPECT_TRUE(f.emsPresent);
    EXPECT_FALSE(f.emsAllocated);
    EXPECT_EQ(f.remaining, 0u);
    // The budget was 80 % of the free memory in whole hundredths, as the
    // probe blocks measured it (each with its 16 bytes of DOS header; what
    // stays unmeasured is less than the last probe of 64 bytes and its header).
    const int64_t measured = int64_t(f.budget) + kIndexBytes + kSmall + largest + total;
    EXPECT_EQ(measured % 80, 0);
    EXPECT_LE(measured / 80 * 100, int64_t(freeBefore) + 16);
    EXPECT_GT(measured / 80 * 100, int64_t(freeBefore) + 16 - 80 - 100);
    expectAllFound();

    engine->stop();
    EXPECT_EQ(largestFree(), freeBefore);
    EXPECT_EQ(pc->ems().freePages(), emsBefore);
}

TEST_F(Placement, WhatConventionalMemoryCannotHoldGoesToExpandedMemory) {
    boot();
    // Room for the tables and about two blocks in the budget.
    leaveFree((kIndexBytes + SpellEngine::kCellTableBytes + largest + 2 * 8600) * 10 / 8 / 16 * 16);
    const uint32_t freeBefore = largestFree();
    const unsigned emsBefore = pc->ems().freePages();
    ASSERT_EQ(start(), "");
    const EngineFigures f = engine->figures();
    EXPECT_GE(f.blocks[1], 1u);
    EXPECT_GE(f.blocks[2], 3u);
    EXPECT_EQ(f.blocks[0], 0u);
    EXPECT_TRUE(f.allPlaced);
    EXPECT_TRUE(f.emsAllocated);
    // Allocated once, no larger than the blocks still waiting then.
    uint32_t inEms = 0;
    for (int cell = 0; cell < kCells; ++cell)
        if (cells[size_t(cell)].size && engine->placementOf(cell) == spell::Placement::Expanded) inEms += cells[size_t(cell)].size;
    const unsigned pages = (inEms + 16383) / 16384;
    EXPECT_EQ(emsBefore - pc->ems().freePages(), pages);
    EXPECT_EQ(f.emsNext, inEms);
    EXPECT_EQ(f.emsBudget, 0u);   // lowered to the blocks waiting, all of them placed
    // Conventional blocks come first, in cell order.
    EXPECT_EQ(engine->placementOf(cellOfWord("ba")), spell::Placement::Conventional);
    EXPECT_EQ(engine->placementOf(cellOfWord("ce")), spell::Placement::Expanded);
    expectAllFound();
    EXPECT_EQ(engine->message(), "");

    engine->stop();
    EXPECT_EQ(largestFree(), freeBefore);
    EXPECT_EQ(pc->ems().freePages(), emsBefore);
}

TEST_F(Placement, WithoutExpandedMemoryBlocksStayOnDiskAndAreReadWhenNeeded) {
    boot({.emsPages = 0});
    leaveFree((kIndexBytes + SpellEngine::kCellTableBytes + largest + 2 * 8600) * 10 / 8 / 16 * 16);
    const uint32_t freeBefore = largestFree();
    ASSERT_EQ(start(), "");
    const EngineFigures f = engine->figures();
    EXPECT_FALSE(f.emsPresent);
    EXPECT_GE(f.blocks[0], 3u);
    EXPECT_FALSE(f.allPlaced);
    EXPECT_LT(f.budget, 0);
    EXPECT_GT(f.remaining, 0u);
    const std::string inDisk = words[4 * 450 + 3];   // a "cd" word
    ASSERT_EQ(engine->placementOf(cellOfWord(inDisk)), spell::Placement::Disk);
    expectAllFound();

    // Consonants: their own cell only, read once while it stays the last.
    counting = true;
    dataReads = 0;
    EXPECT_TRUE(engine->check(inDisk));
    EXPECT_TRUE(engine->check(inDisk));
    EXPECT_FALSE(engine->check("cdzzzzzz"));
    EXPECT_EQ(dataReads, 1);
    EXPECT_TRUE(engine->check(words[0]));   // a "ba" word, in memory
    EXPECT_TRUE(engine->check(inDisk));
    EXPECT_EQ(dataReads, 2);

    engine->stop();
    EXPECT_EQ(largestFree(), freeBefore);
}

TEST_F(Placement, ADataFileCutShortEndsACheckOfADiskBlock) {
    boot({.emsPages = 0});
    leaveFree((kIndexBytes + SpellEngine::kCellTableBytes + largest + 2 * 8600) * 10 / 8 / 16 * 16);
    ASSERT_EQ(start(), "");
    ASSERT_EQ(engine->placementOf(cellOfWord("ce")), spell::Placement::Disk);
    testing::fs::resize_file(dir.path() / "QVDICT.D", cells[size_t(cellOfWord("ce"))].offset);
    const std::string inDisk = words[words.size() - 2];
    EXPECT_FALSE(engine->check(inDisk));
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(engine->check(words[0]));   // blocks in memory still answer
    EXPECT_FALSE(engine->check(inDisk));   // and the failed read was not kept
}

TEST_F(Placement, ABlockWhosePagesCannotBeMappedCountsAsEmpty) {
    boot();
    leaveFree((kIndexBytes + SpellEngine::kCellTableBytes + largest + 2 * 8600) * 10 / 8 / 16 * 16);
    ASSERT_EQ(start(), "");
    const std::string inEms = words[words.size() - 2];
    ASSERT_EQ(engine->placementOf(cellOfWord(inEms)), spell::Placement::Expanded);
    // Another program releases the engine's pages.
    vpc::Regs r;
    r.ax = 0x4500;
    r.dx = engine->figures().emsHandle;
    pc->machine().interrupt(0x67, r);
    ASSERT_EQ(r.ah(), 0);
    EXPECT_FALSE(engine->check(inEms));
    EXPECT_EQ(engine->message(), message::kEmsMap);
    EXPECT_TRUE(engine->check(words[0]));
    EXPECT_EQ(engine->message(), "");
}

// A block that would reach past the four pages of the frame from where it
// would start in expanded memory goes to conventional memory if the heap
// has room, else it stays on disk.
class FramePlacement : public EngineFixture {};

TEST_F(FramePlacement, ABlockPastTheFramesFourPagesGoesToTheHeapOrToDisk) {
    std::vector<std::string> words = madeUpWords("ab", 2600, 7);
    const std::vector<std::string> big = madeUpWords("ac", 3300, 9);
    words.insert(words.end(), big.begin(), big.end());
    build(words);
    const CellTable cells = testing::cellsOf(dir.path());
    const uint32_t a = cells[size_t(*cellOf('a', 'b'))].size, q = cells[size_t(*cellOf('a', 'c'))].size;
    ASSERT_GT(a % 16384 + q, 65536u) << a << " " << q;
    for (bool heapHasRoom : {true, false}) {
        SCOPED_TRACE(heapHasRoom);
        boot();
        // "ab" must miss the budget; "ac" then finds the heap with or
        // without room for it beside the block buffer.
        const uint32_t budget = a - 3000;
        const uint32_t wanted = (budget + kIndexBytes + 1 + q) * 10 / 8 + 200;
        leaveFree((heapHasRoom ? wanted : wanted - 30000) / 16 * 16);
        ASSERT_EQ(start(), "");
        EXPECT_EQ(engine->placementOf(*cellOf('a', 'b')), spell::Placement::Expanded);
        EXPECT_EQ(engine->placementOf(*cellOf('a', 'c')),
                  heapHasRoom ? spell::Placement::Conventional : spell::Placement::Disk);
        EXPECT_EQ(engine->figures().allPlaced, heapHasRoom);
        EXPECT_TRUE(engine->check(big[5]));
        EXPECT_TRUE(engine->check(words[5]));
    }
}

}  // namespace
}  // namespace spell
