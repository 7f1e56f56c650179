// Reading dictionary blocks byte by byte: every kind of code, group
// markers, branch levels, and malformed blocks that must yield without harm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spell/block_reader.h"

namespace spell {
namespace {

std::vector<std::string> read(const std::vector<uint8_t>& block, const char* cell = "ab") {
    std::vector<std::string> words;
    BlockReader r(block, cell[0], cell[1]);
    while (r.next()) words.emplace_back(r.word());
    return words;
}

std::string show(const std::vector<uint8_t>& bytes) {
    std::string s;
    char buf[4];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

struct Case {
    const char* what;
    std::vector<uint8_t> block;
    std::vector<std::string> words;
};

TEST(BlockReader, CodesYieldTheWordsTheySpell) {
    const Case cases[] = {
        {"the worked example",
         {0xFF, 0x02, 0x21, 0xF9, 0x2B, 0xF4, 0xFF, 0x0F, 0x31, 0xF4, 0x32, 0xE5, 0xFF, 0xF3},
         {"abbey", "abbot", "about", "above", "abs"}},
        {"the first byte is skipped unread", {0x05, 0xE1}, {"aba"}},
        {"an empty block", {}, {}},
        {"a marker alone", {0xFF}, {}},
        {"letters then the end code", {0xFF, 0x01, 0x02, 0xFE}, {"abab"}},
        {"the apostrophe is code 27", {0xFF, 0x1B, 0xF3}, {"ab's"}},
        {"an end at position 0 yields nothing", {0xFF, 0xFE, 0xFF, 0xFE, 0xE1}, {"aba"}},
        {"a letter after a word end starts afresh", {0xFF, 0x03, 0xE4, 0x05, 0xE6}, {"abcd", "abef"}},
        {"a last letter after a word end goes on from its end", {0xFF, 0xE3, 0xE4}, {"abc", "abcd"}},
        {"a branch letter ended by the end code, then rewritten",
         {0xFF, 0x13, 0x1D, 0xFE, 0x1D, 0xE5}, {"absa", "absae"}},
        {"deeper levels, and back to level 1",
         // s, level 1 at 1 (a), level 2 at 2 (b): "absab"; back to 2 with c: "absac";
         // back to 1 with e: "abse"
         {0xFF, 0x13, 0x1D, 0x3A, 0xFE, 0x3B, 0xFE, 0x21, 0xFE},
         {"absab", "absac", "abse"}},
        {"a branch to a level never set goes back to position 0",
         // s, t, then level 2 (39h = a) remembers position 2; level 1 then goes
         // back to the branch position it has from the block start: 0
         {0xFF, 0x13, 0x14, 0x39, 0x1E, 0xE3}, {"abbc"}},
        {"a group marker resets the position and level", {0xFF, 0x13, 0x1D, 0xFF, 0x1D, 0xE2}, {"abab"}},
        {"bytes no code uses do nothing", {0xFF, 0x00, 0x1C, 0xE0, 0xFC, 0xFD, 0x01, 0xE2}, {"abab"}},
        {"branch letters of code 28 read as a stray character", {0xFF, 0x38, 0xE1}, {"ab|a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.block), c.words) << c.what << ": " << show(c.block);
    }
}

TEST(BlockReader, WordsKeepTheirCellsCharacters) {
    EXPECT_EQ(read({0xFF, 0xE1}, "'z"), std::vector<std::string>{"'za"});
}

TEST(BlockReader, LettersPastTheTwentyThirdAreNotStoredAndTheWordYieldsNothing) {
    std::vector<uint8_t> block{0xFF};
    for (int i = 0; i < 22; ++i) block.push_back(0x01);
    block.push_back(0xE2);   // 23 letters: the longest word, 25 characters
    std::vector<uint8_t> longer{0xFF};
    for (int i = 0; i < 300; ++i) longer.push_back(0x01);   // far past the buffer
    longer.push_back(0xE2);
    longer.push_back(0x03);   // a new word afterwards is whole again
    longer.push_back(0xE4);
    const std::vector<std::string> longest = read(block);
    ASSERT_EQ(longest.size(), 1u);
    EXPECT_EQ(longest[0], "ab" + std::string(22, 'a') + "b");
    EXPECT_EQ(read(longer), std::vector<std::string>{"abcd"});
}

TEST(BlockReader, BranchPositionsPastTheBufferStayHarmless) {
    // 30 letters, a level-1 branch remembers position 30; a word end there
    // yields nothing, and going back to it writes nothing.
    std::vector<uint8_t> block{0xFF};
    for (int i = 0; i < 30; ++i) block.push_back(0x01);
    block.insert(block.end(), {0x1E, 0xFE, 0x1F, 0xFE, 0x05, 0xE6});
    EXPECT_EQ(read(block), std::vector<std::string>{"abef"});
}

TEST(BlockReader, EveryByteSequenceReadsWithinItsBuffer) {
    // All 256 values in a few orders: whatever they spell, every word is a
    // cell word of at most 25 characters.
    std::vector<uint8_t> block;
    for (int round = 0; round < 4; ++round)
        for (int v = 0; v < 256; ++v) block.push_back(uint8_t(round % 2 ? 255 - v : (v * 37 + round) & 0xFF));
    BlockReader r(block, 'q', 'u');
    int words = 0;
    while (r.next()) {
        ++words;
        ASSERT_GE(r.word().size(), 3u);
        ASSERT_LE(r.word().size(), 25u);
        EXPECT_EQ(r.word().substr(0, 2), "qu");
    }
    EXPECT_GT(words, 0);
}

}  // namespace
}  // namespace spell
