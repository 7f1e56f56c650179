// Starting the engine: each file fault and each memory shortage with its
// message, everything given back after a failure, and the ways a base
// path names the files.
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"
#include "spell/messages.h"

namespace spell {
namespace {

using testing::EngineFixture;
namespace fs = testing::fs;

// Builds a small dictionary in a scratch directory and boots a PC, then damages files, starves
// memory or makes DOS and expanded-memory calls fail before the spell engine starts. Failures go
// through expectFailure, which notes the free memory and expanded pages, starts the engine and
// demands the exact message with both figures unchanged. An empty string from start means success.
// Damage stays on disk and shortages stay in the PC, so the table-driven tests rebuild the files
// or boot again before each row.
class EngineStart : public EngineFixture {
public:
    void SetUp() override {
        build({"a", "an", "abbey", "abbot", "about", "above", "abs", "bcdef"});
        boot();
    }
    void cut(const char* file, size_t size) { fs::resize_file(dir.path() / file, size); }
    // Starting fails with `message` and leaves the PC as it found it.
    void expectFailure(const std::string& message, const std::string& base = "QVDICT") {
        const uint32_t freeBefore = largestFree();
        const unsigned emsBefore = pc->ems().freePages();
        EXPECT_EQ(start(base), message);
        EXPECT_FALSE(engine->running());
        // Comparing the largest free block rather than a total also catches a small block left
        // behind in the middle of it.
        EXPECT_EQ(largestFree(), freeBefore);
        EXPECT_EQ(pc->ems().freePages(), emsBefore);
        // An engine that did not start must answer false, not look into tables it has given back.
        EXPECT_FALSE(engine->check("abbey"));
    }
};

TEST_F(EngineStart, EachFileFaultHasItsMessage) {
    struct Fault {
        const char* what;
        std::function<void(EngineStart&)> make;
        const char* message;
    };
    // The index cuts fall on the borders of its parts and one byte before the next: offsets fill
    // the first 3,136 bytes, sizes the 1,568 after them, and breaks start at 4,704. A file of
    // 3,135 bytes lacks the last byte of the offsets, while one of 3,136 has them all and no
    // sizes.
    const Fault faults[] = {
        {"no data file", [](EngineStart& t) { fs::remove(t.dir.path() / "QVDICT.D"); }, message::kOpenData},
        {"no index file", [](EngineStart& t) { fs::remove(t.dir.path() / "QVDICT.I"); }, message::kOpenIndex},
        {"an empty index", [](EngineStart& t) { t.cut("QVDICT.I", 0); }, message::kShortOffsets},
        {"index offsets cut", [](EngineStart& t) { t.cut("QVDICT.I", 3135); }, message::kShortOffsets},
        {"index sizes missing", [](EngineStart& t) { t.cut("QVDICT.I", 3136); }, message::kShortSizes},
        {"index sizes cut", [](EngineStart& t) { t.cut("QVDICT.I", 4703); }, message::kShortSizes},
        {"index breaks missing", [](EngineStart& t) { t.cut("QVDICT.I", 4704); }, message::kShortBreaks},
        {"index breaks cut", [](EngineStart& t) { t.cut("QVDICT.I", 6271); }, message::kShortBreaks},
        {"no small-word list", [](EngineStart& t) { fs::remove(t.dir.path() / "QVDICT.s"); }, message::kOpenSmallWords},
        {"a small-word list of 32,001 bytes",
         [](EngineStart& t) {
             // The opening list is 6 characters long, so 31,995 fillers bring the file to 32,001
             // bytes, one more than is taken.
             const std::string text = ",a,an," + std::string(32001 - 6, 'x');
             testing::writeFile(t.dir.path() / "QVDICT.s", text.data(), text.size());
         },
         message::kSmallWordsTooLarge},
        {"a block past the end of the data file", [](EngineStart& t) { t.cut("QVDICT.D", 5); }, message::kShortBlock},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        // Each row needs whole files to start from; a data file removed by an earlier row could
        // hide the fault under test.
        build({"a", "an", "abbey", "abbot", "about", "above", "abs", "bcdef"});
        f.make(*this);
        expectFailure(f.message);
    }
}

TEST_F(EngineStart, ASmallWordListOf32000BytesIsTaken) {
    const std::string text = ",a,an," + std::string(32000 - 6, 'x');
    testing::writeFile(dir.path() / "QVDICT.s", text.data(), text.size());
    ASSERT_EQ(start(), "");
    EXPECT_TRUE(engine->check("an"));
}

TEST_F(EngineStart, ABasePathLongerThanSixtyThreeCharactersNamesNoFile) {
    fs::create_directories(dir.path() / std::string(58, 'd'));
    const std::string base58 = std::string(58, 'd') + "\\QVDICT";   // 65 characters
    build({"abbey"});
    expectFailure(message::kOpenData, base58);
    // A file now exists under the shortened name, so a base cut off at the NUL would open it and
    // no longer give the open error.
    testing::writeFile(dir.path() / "QVDICT", "x", 1);
    // The explicit length of 9 keeps the NUL and the two characters after it; without it the
    // string would end at QVDICT.
    expectFailure(message::kOpenData, std::string("QVDICT\0.X", 9));   // the NUL would end the name
    fs::create_directories(dir.path() / "SUB");
    testing::writeDictionary(dir.path() / "SUB", {"abbey"});
    EXPECT_EQ(start("SUB\\QVDICT"), "");
    EXPECT_TRUE(engine->check("abbey"));
}

TEST_F(EngineStart, TheSmallWordListIsFoundWhateverTheCaseOfItsEnding) {
    fs::rename(dir.path() / "QVDICT.s", dir.path() / "QVDICT.S");
    ASSERT_EQ(start(), "");
    EXPECT_TRUE(engine->check("an"));
}

TEST_F(EngineStart, EachMemoryShortageHasItsMessage) {
    // The engine takes, in turn: the 3,136-byte read buffer, the cell table
    // (7,056 bytes), then, with the read buffer given back, the small words
    // and the block buffer (the largest block), each with a 16-byte DOS
    // header.  Both are made larger than the read buffer's gap.
    build(testing::madeUpWords("ab", 300));
    const std::string small = ",a,an," + std::string(20000 - 6 - 1, 'x');   // 20,000 bytes with its NUL
    testing::writeFile(dir.path() / "QVDICT.s", small.data(), small.size());
    // DOS hands out memory in 16-byte paragraphs, so the block's size is rounded up: 5,000 bytes
    // would count as 5,008.
    const uint32_t block = (testing::cellsOf(dir.path())[size_t(*cellOf('a', 'b'))].size + 15) / 16 * 16;
    ASSERT_GT(block, 3136u);
    constexpr uint32_t kHeader = 16;
    // With headers the read buffer and cell table come to 10,224 bytes, and the small words bring
    // that to 30,240.
    const uint32_t afterTable = 3136 + kHeader + SpellEngine::kCellTableBytes + kHeader;
    const uint32_t afterSmall = afterTable + 20000 + kHeader;
    struct Shortage {
        uint32_t free;
        const char* message;
    };
    // Each failing row is one paragraph short of what its step needs. With 10,192 bytes free, the
    // read buffer and its header leave 7,040 for a table of 7,056. The last row fits exactly.
    const Shortage shortages[] = {
        {3136 - 16, message::kNoReadBuffer},
        {afterTable - kHeader - 16, message::kNoCellTable},
        {afterSmall - kHeader - 16, message::kNoSmallWordMemory},
        {afterSmall + block - 16, message::kNoBlockBuffer},
        {afterSmall + block, ""},
    };
    for (const Shortage& s : shortages) {
        SCOPED_TRACE(s.free);
        // A fresh PC for each row, since memory taken up by leaveFree would otherwise still be
        // missing in the next.
        boot();
        leaveFree(s.free);
        if (*s.message) {
            expectFailure(s.message);
        } else {
            EXPECT_EQ(start(), "");
        }
    }
}

TEST_F(EngineStart, EachRefusalOfDosOrTheExpandedMemoryManagerHasItsMessage) {
    // One block of about 5,000 bytes, and memory for little more than the
    // tables: the block goes to expanded memory.
    std::vector<std::string> words = testing::madeUpWords("ab", 300);
    words.insert(words.end(), {"a", "an"});
    build(words);
    struct Refusal {
        const char* what;
        uint8_t vector, function;
        // Counted per function from 1, so earlier calls pass: the index takes three reads, the
        // small words the fourth, the block the fifth.
        int fromCall;
        const char* message;
    };
    const Refusal refusals[] = {
        {"the small words' read (after the index's three)", 0x21, 0x3F, 4, message::kShortSmallWords},
        {"a seek in the data file (after the small words' two)", 0x21, 0x42, 3, message::kSeekData},
        {"a block's read", 0x21, 0x3F, 5, message::kShortBlock},
        {"the expanded-memory allocation", 0x67, 0x43, 1, message::kEmsAllocation},
        {"a page mapping while copying", 0x67, 0x44, 1, message::kEmsWrite},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        boot();
        leaveFree(16000);
        refuse(r.vector, r.function, r.fromCall);
        expectFailure(r.message);
    }
    boot();
    leaveFree(16000);
    // The same memory with nothing refused must start and place the block in expanded memory; this
    // shows that the last two rows do reach that path.
    ASSERT_EQ(start(), "");
    EXPECT_EQ(engine->placementOf(*cellOf('a', 'b')), Placement::Expanded);
}

TEST_F(EngineStart, StoppingGivesEverythingBackAndTheEngineStartsAgain) {
    const uint32_t freeBefore = largestFree();
    // Several rounds, each held to the first figure, so that a loss in any one start and stop
    // shows.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(start(), "");
        EXPECT_TRUE(engine->running());
        EXPECT_TRUE(engine->check("abbey"));
        engine->stop();
        EXPECT_FALSE(engine->running());
        EXPECT_EQ(largestFree(), freeBefore);
    }
    engine->stop();   // twice does no harm
    ASSERT_EQ(start(), "");
    engine.reset();   // its owner going stops it
    EXPECT_EQ(largestFree(), freeBefore);
}

}  // namespace
}  // namespace spell
