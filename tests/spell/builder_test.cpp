// The dictionary builder: the worked example byte for byte, the deep-path
// fallback, the small-word list and the refusals, and the round trip over
// the whole system word list.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "dictbuild/block_encoder.h"
#include "dictbuild/dictionary_builder.h"
#include "dictbuild/word_selection.h"
#include "spell/block_reader.h"
#include "spell/dictionary.h"

namespace dictbuild {
namespace {

std::vector<std::string> readBack(const std::vector<uint8_t>& block, const std::string& cell) {
    std::vector<std::string> words;
    spell::BlockReader r(block, cell[0], cell[1]);
    while (r.next()) words.emplace_back(r.word());
    return words;
}

std::optional<spell::Dictionary> readBuilt(const BuiltDictionary& b, std::string& error) {
    return spell::Dictionary::read(
        b.index, b.data, std::span(reinterpret_cast<const uint8_t*>(b.smallWords.data()), b.smallWords.size()), error);
}

TEST(BlockEncoder, WritesTheWorkedExampleExactly) {
    const std::vector<std::string> words{"abbey", "abbot", "about", "above", "abs"};
    const EncodedBlock b = encodeBlock(words);
    EXPECT_EQ(b.bytes, (std::vector<uint8_t>{0xFF, 0x02, 0x21, 0xF9, 0x2B, 0xF4, 0xFF, 0x0F, 0x31, 0xF4, 0x32, 0xE5,
                                             0xFF, 0xF3}));
    EXPECT_EQ(b.breakOffset, 6u);
}

TEST(BlockEncoder, WordsThatArePrefixesOfLaterOnesEndWithTheEndCode) {
    // "abs" then "absa": the s is a branch letter and ends its word with FEh.
    const std::vector<std::string> words{"abs", "absa", "absae", "absb", "abt"};
    const EncodedBlock b = encodeBlock(words);
    EXPECT_EQ(b.bytes, (std::vector<uint8_t>{0xFF, 0x2F, 0xFE, 0x2F, 0x39, 0xFE, 0x39, 0xE5, 0x3A, 0xFE, 0xFF, 0xF4}));
    EXPECT_EQ(readBack(b.bytes, "ab"), words);
    EXPECT_EQ(b.breakOffset, 0u);   // every group lies from 'n' on
}

TEST(BlockEncoder, BreakOffsetIsTheBlockSizeWhenNoGroupLiesFromN) {
    const std::vector<std::string> words{"aba", "abm"};
    const EncodedBlock b = encodeBlock(words);
    EXPECT_EQ(b.breakOffset, b.bytes.size());
}

TEST(BlockEncoder, TheApostropheGroupComesAfterZAndPastTheBreak) {
    std::vector<std::string> words{"ab'c", "abz", "abc", "abn"};
    std::sort(words.begin(), words.end(), wordOrder);
    EXPECT_EQ(words, (std::vector<std::string>{"abc", "abn", "abz", "ab'c"}));
    const EncodedBlock b = encodeBlock(words);
    EXPECT_EQ(readBack(b.bytes, "ab"), words);
    EXPECT_EQ(b.bytes[b.breakOffset], 0xFF);
    EXPECT_EQ(readBack(std::vector<uint8_t>(b.bytes.begin() + b.breakOffset, b.bytes.end()), "ab"),
              (std::vector<std::string>{"abn", "abz", "ab'c"}));
}

TEST(BlockEncoder, APathDeeperThanSevenLevelsFallsBackToWholeWords) {
    // Each word extends the one before it, so every letter is a branch
    // point: past seven levels the letters are plain and the next word is
    // written whole from a letter code.
    std::vector<std::string> words;
    const std::string tail = "abcdefghijklmnopqrstuvw";
    for (size_t n = 1; n <= tail.size(); ++n) words.push_back("xy" + tail.substr(0, n));
    words.push_back("xyabcdefghijz");   // parts inside the fallback region
    words.push_back("xyabz");           // back at a remembered level
    std::sort(words.begin(), words.end(), wordOrder);
    const EncodedBlock b = encodeBlock(words);
    EXPECT_EQ(readBack(b.bytes, "xy"), words);
    // The fallback: a plain letter code (a) right after a word's end, in
    // the block's one group.
    bool restarted = false;
    for (size_t i = 1; i + 1 < b.bytes.size(); ++i) restarted |= b.bytes[i] >= 0xE1 && b.bytes[i + 1] == 0x01;
    EXPECT_TRUE(restarted);
    EXPECT_EQ(std::count(b.bytes.begin(), b.bytes.end(), 0xFF), 1);
    for (uint8_t byte : b.bytes) {
        if (byte >= 29 && byte <= 223) {
            EXPECT_LE((byte - 1) / 28, 7) << int(byte);
        }
    }
}

TEST(DictionaryBuilder, SmallWordsGoToTheListWithLeadingAndTrailingCommas) {
    BuiltDictionary b;
    BuildError e;
    ASSERT_TRUE(buildDictionary({"an", "a", "ad", "abc", "a"}, b, e)) << e.message;
    EXPECT_EQ(b.smallWords, ",a,ad,an,");
    std::string err;
    const auto d = readBuilt(b, err);
    ASSERT_TRUE(d) << err;
    EXPECT_EQ(d->cellWords(), std::vector<std::string>{"abc"});
    EXPECT_TRUE(d->contains("a"));
    EXPECT_TRUE(d->contains("abc"));
    EXPECT_FALSE(d->contains("ab"));
}

TEST(DictionaryBuilder, RefusesWhatTheFilesCannotHold) {
    struct Refusal {
        const char* what;
        std::vector<std::string> words;
    };
    // Many long words in one cell: more than a block can hold.
    std::vector<std::string> oneCell;
    uint32_t k = 1;
    for (int i = 0; i < 6000; ++i) {
        std::string w = "qq";
        while (w.size() < 24) {
            k = k * 1103515245u + 12345u;
            w += char('a' + (k >> 16) % 26);
        }
        oneCell.push_back(w);
    }
    const Refusal refusals[] = {
        {"upper case", {"Abc"}},
        {"a digit", {"ab1"}},
        {"26 characters", {std::string(26, 'a')}},
        {"an empty word", {""}},
        {"a block over 65,535 bytes", oneCell},
    };
    for (const Refusal& r : refusals) {
        BuiltDictionary b;
        BuildError e;
        EXPECT_FALSE(buildDictionary(r.words, b, e)) << r.what;
        EXPECT_FALSE(e.message.empty()) << r.what;
    }
}

TEST(WordSelection, KeepsLowerCaseWordsAndCapitalisedOnesOfThreeLetters) {
    std::istringstream list("abbey\nAaron\nAaron's\nAl\nI\na\nNASA\nMcDonald\n\xC3\xA9tude\nabbey\ndon't\nx-ray\n" +
                            std::string(26, 'z') + "\nPolish\npolish\r\n");
    EXPECT_EQ(selectWords(list),
              (std::vector<std::string>{"abbey", "aaron", "aaron's", "a", "don't", "polish"}));
}

TEST(DictionaryBuilder, TheSystemWordListComesBackWordForWord) {
    std::ifstream list(EDITDEM_WORD_LIST);
    ASSERT_TRUE(list) << EDITDEM_WORD_LIST;
    std::vector<std::string> words = selectWords(list);
    ASSERT_GT(words.size(), 90000u);
    BuiltDictionary b;
    BuildError e;
    ASSERT_TRUE(buildDictionary(words, b, e)) << e.message;
    EXPECT_TRUE(b.largeCells.empty());
    EXPECT_LE(b.largestBlock, spell::kFrameSafeBlock);

    std::string err;
    const auto d = readBuilt(b, err);
    ASSERT_TRUE(d) << err;
    std::vector<std::string> back = d->cellWords();
    const std::vector<std::string> small = d->smallWordList();
    back.insert(back.end(), small.begin(), small.end());
    std::sort(back.begin(), back.end());
    std::sort(words.begin(), words.end());
    EXPECT_EQ(back.size(), words.size());
    EXPECT_TRUE(back == words);
    // Every block is in letter-code order and its break offset marks a group.
    for (int cell = 0; cell < spell::kCells; ++cell) {
        const spell::CellEntry& c = d->cells()[size_t(cell)];
        if (c.size == 0) continue;
        ASSERT_LE(c.breakOffset, c.size) << cell;
        if (c.breakOffset < c.size) {
            EXPECT_EQ(d->block(cell)[c.breakOffset], 0xFF) << cell;
        }
    }
}

}  // namespace
}  // namespace dictbuild
