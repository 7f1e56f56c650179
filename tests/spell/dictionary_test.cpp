// Reading a dictionary's files as bytes: index tables cut short, empty
// cells, the small-word list's limit and its commas, blocks outside the
// data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spell/dictionary.h"
#include "spell/messages.h"

namespace spell {
namespace {

// The span points into the string's own storage, so the string must outlive it and keep its size
// while the span is in use.
std::span<const uint8_t> bytesOf(const std::string& s) {
    return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// An index whose cell "ab" holds the worked example at offset 3 of the data.
struct Files {
    std::vector<uint8_t> index;
    // Three filler bytes come first, so a reader that ignored a cell's offset would fail. The 14
    // bytes of the block then end exactly at the file's end: 3 + 14 = 17.
    std::vector<uint8_t> data{0, 0, 0, 0xFF, 0x02, 0x21, 0xF9, 0x2B, 0xF4, 0xFF, 0x0F, 0x31, 0xF4, 0x32, 0xE5, 0xFF, 0xF3};
    std::string small = ",a,an,";
    Files() {
        CellTable cells{};
        cells[size_t(*cellOf('a', 'b'))] = {3, 14, 6};
        cells[size_t(*cellOf('z', 'z'))] = {0xFFFFFFF0u, 0, 0};   // empty: its offset is never used
        auto b = indexBytes(cells);
        index.assign(b.begin(), b.end());
    }
    // Reads from the fields as they are now, so a test first alters the index or the small words
    // and then calls this.
    std::optional<Dictionary> read(std::string& error) const { return Dictionary::read(index, data, bytesOf(small), error); }
};

TEST(Dictionary, ReadsTheCellsAndTheSmallWords) {
    Files f;
    std::string error;
    const auto d = f.read(error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->cellWords(), (std::vector<std::string>{"abbey", "abbot", "about", "above", "abs"}));
    EXPECT_EQ(d->cells()[size_t(*cellOf('a', 'b'))].breakOffset, 6);
    // A size of 0 must give an empty block before the offset counts, since 0xFFFFFFF0 lies far
    // outside the 17 data bytes.
    EXPECT_TRUE(d->block(*cellOf('z', 'z')).empty());
    EXPECT_TRUE(d->contains("above"));
    EXPECT_FALSE(d->contains("abov"));
    EXPECT_TRUE(d->contains("an"));
    EXPECT_EQ(d->smallWordList(), (std::vector<std::string>{"a", "an"}));
}

TEST(Dictionary, AnIndexCutShortFailsAtTheTableItCuts) {
    struct Cut {
        size_t bytes;
        const char* message;
    };
    // The tables end at 3136, 4704 and 6272 bytes. Each pair holds the shortest and the longest
    // index that is cut within one table, so 3135 still lacks offsets while 3136 has them all and
    // lacks sizes.
    const Cut cuts[] = {
        {0, message::kShortOffsets},    {3135, message::kShortOffsets}, {3136, message::kShortSizes},
        {4703, message::kShortSizes},   {4704, message::kShortBreaks},  {6271, message::kShortBreaks},
    };
    for (const Cut& c : cuts) {
        Files f;
        f.index.resize(c.bytes);
        std::string error;
        EXPECT_FALSE(f.read(error)) << c.bytes;
        EXPECT_EQ(error, c.message) << c.bytes;
    }
    Files longer;
    longer.index.resize(7000, 0xEE);   // bytes past 6272 are not read
    std::string error;
    EXPECT_TRUE(longer.read(error)) << error;
}

TEST(Dictionary, ABlockReachingPastTheDataFileIsRefused) {
    // Offset 4 ends one byte too far, 4 + 14 = 18 against 17. With 0xFFFFFFFF a 32-bit sum would
    // wrap to 13 and seem to fit.
    for (uint32_t offset : {4u, 0xFFFFFFFFu}) {
        Files f;
        CellTable cells{};
        cells[size_t(*cellOf('a', 'b'))] = {offset, 14, 6};
        auto b = indexBytes(cells);
        f.index.assign(b.begin(), b.end());
        std::string error;
        EXPECT_FALSE(f.read(error)) << offset;
        EXPECT_EQ(error, message::kShortBlock) << offset;
    }
}

TEST(Dictionary, TheSmallWordListHoldsAtMost32000Bytes) {
    for (size_t size : {32000u, 32001u}) {
        Files f;
        // The prefix is 6 bytes long, so the filler brings the list to exactly the size under
        // test.
        f.small = ",a,an," + std::string(size - 6, 'x');
        std::string error;
        const auto d = f.read(error);
        EXPECT_EQ(bool(d), size == 32000) << size;
        if (!d) {
            EXPECT_EQ(error, message::kSmallWordsTooLarge);
        }
    }
}

TEST(SmallWords, AWordNeedsACommaOnEachSide) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        const char* word;
        bool in;
    };
    // The last text needs its s suffix: made from a plain literal, the string would already stop
    // at the NUL, and the case would pass without testing it.
    const Case cases[] = {
        {",a,an,", "a", true},  {"a,an,", "a", false},   {"a,an,", "an", true},
        {",a,an", "an", false}, {",a,an,", "A", false},  {",ad,", "a", false},
        {",a,an,", "", false},  {",a,\0,b,"s, "b", false},   // the text ends at its first NUL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmallWords(c.text).contains(c.word), c.in) << "\"" << c.text << "\" holding \"" << c.word << "\"";
    }
}

}  // namespace
}  // namespace spell
