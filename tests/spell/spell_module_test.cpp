// QVSPELL.BIN through the procedure table, as the spell-check dialog calls
// it: starting with the runtime's error code and text, checking into the
// program's suggestion string, stopping, and a failed start.
#include <gtest/gtest.h>

#include "binding/error_codes.h"
#include "binding/routine.h"
#include "engine_fixture.h"
#include "runtime/program_host.h"
#include "shell/procedure_table.h"
#include "spell/messages.h"
#include "spell/spell_module.h"

namespace spell {
namespace {

// The dialog's globals: the 300-character suggestion string is a group
// (a string holds at most 255), seen as twelve strings of 25.
struct Globals : bind::Group<Globals> {
    using Group::Group;
    bind::Bytes<300> SUGGESTIONS{this};
    // Lies over the same 300 bytes (12 times 25) and takes no room of its own, so a write through
    // either name shows in the other.
    bind::Array<bind::Str<25>, 12> SUGGESTION{over(SUGGESTIONS)};
    // Room for two suggestions of 25 and the first 10 characters of a third.
    bind::Str<60> SHORTSTRING{this};
    // Declared straight after the short string, to catch a write that runs past its end.
    bind::Str<20> AFTER{this};
};

class SpellModuleTest : public ::testing::Test {
public:
    // The order matters: the spell routines must be registered in the code table before the host
    // is built from it, and the globals and the callable routines can be taken only from a built
    // host.
    SpellModuleTest() {
        testing::writeDictionary(dir.path(), {"a", "an", "abbey", "abbot", "about", "above", "abs"});
        vpc::Settings s;
        s.startDir = dir.path().string();
        s.dataDir = (dir.path() / "data").string();
        pc = std::make_unique<vpc::Pc>(fe, s);
        host = std::make_unique<rt::ProgramHost>(*pc);
        bind::Code code;
        registerSpellModule(code);
        host->build(shell::procedureTable(), code, bind::layoutOf<Globals>());
        g = std::make_unique<Globals>(host->globals<Globals>());
        bind::Binder& b = host->binder();
        init = std::make_unique<bind::Routine>(b, "QVSPELLINIT");
        word = std::make_unique<bind::Function<int64_t>>(b, "QVSPELLWORD");
        exit = std::make_unique<bind::Routine>(b, "QVSPELLEXIT");
    }
    uint32_t largestFree() { return bind::FarHeap(pc->machine()).largestFree(); }

    // Members go in reverse order, so the routines and globals go before the host they came from,
    // the host before its PC, and the directory last of all.
    testing::TempDir dir;
    vpc::testing::FakeFrontend fe;
    std::unique_ptr<vpc::Pc> pc;
    std::unique_ptr<rt::ProgramHost> host;
    std::unique_ptr<Globals> g;
    std::unique_ptr<bind::Routine> init, exit;
    std::unique_ptr<bind::Function<int64_t>> word;
};

TEST_F(SpellModuleTest, ChecksIntoTheProgramsSuggestionString) {
    const uint32_t freeBefore = largestFree();
    // A leftover error is planted so that the zero below proves a good start clears it.
    host->runtime().setError(5, "stale");
    (*init)("QVDICT", "", g->SUGGESTIONS);
    EXPECT_EQ(host->runtime().errorCode(), 0);
    // Marks in the first and last entries show that a word found blanks the whole string, not just
    // its start.
    g->SUGGESTION[1] = "left by the caller";
    g->SUGGESTION[12] = "and here";
    EXPECT_EQ((*word)("abbey"), 1);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(g->SUGGESTION[i].str(), std::string(25, ' ')) << i;
    EXPECT_EQ((*word)("abbez"), 0);
    // The sixth, empty entry shows that the list ends after five; the short words a and an are not
    // offered.
    const char* expected[] = {"abbey", "abbot", "about", "above", "abs", ""};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(g->SUGGESTION[i].clipped(), expected[i - 1]) << i;
    EXPECT_EQ((*word)("an"), 1);
    // Case is not folded: the capital makes this a different word from the abbey found above.
    EXPECT_EQ((*word)("Abbey"), 0);
    (*exit)();
    EXPECT_EQ(largestFree(), freeBefore);
    (*exit)();   // once more: nothing to stop
    EXPECT_EQ(largestFree(), freeBefore);
}

TEST_F(SpellModuleTest, AFailedStartSetsTheErrorCodeAndText) {
    const uint32_t freeBefore = largestFree();
    (*init)("NOWHERE\\QVDICT", "", g->SUGGESTIONS);
    EXPECT_EQ(host->runtime().errorCode(), bind::err::ModuleStartFailed);
    EXPECT_EQ(host->runtime().errorText(), message::kOpenData);
    EXPECT_EQ(largestFree(), freeBefore);
    // Checking after a failed start is allowed and simply finds nothing.
    EXPECT_EQ((*word)("abbey"), 0);
}

TEST_F(SpellModuleTest, AShorterSuggestionStringIsWrittenOnlyAsFarAsItGoes) {
    (*init)("QVDICT", "", g->SHORTSTRING);
    ASSERT_EQ(host->runtime().errorCode(), 0);
    g->AFTER = "untouched";
    EXPECT_EQ((*word)("abbez"), 0);
    // 25 + 25 + 10 characters: the third entry keeps its word and 5 of its 20 blanks.
    EXPECT_EQ(g->SHORTSTRING.str(), "abbey                    abbot                    about     ");
    EXPECT_EQ(g->AFTER.clipped(), "untouched");
    (*exit)();
}

}  // namespace
}  // namespace spell
