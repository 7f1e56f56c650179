// The program's procedure table: its order and bytes, and routines
// without code in this build saying so when called.
#include <gtest/gtest.h>

#include "binding/binder.h"
#include "binding/table_layout.h"
#include "demo_runner.h"
#include "platform/pc/pc.h"
#include "shell/procedure_table.h"
#include "shell/program.h"
#include "support/fake_frontend.h"

namespace shell {
namespace {

namespace L = bind::layout;

// The PC starts in a directory of the test's own: never in the shared
// temporary directory, where another run's files would be its files.
vpc::Settings settingsIn(const shelltest::DemoDir& dir) {
    vpc::Settings s;
    s.startDir = dir.path.string();
    s.dataDir = dir.dataDir().string();
    return s;
}

// The order of the members matters, since each is built from those above it: the settings need the
// directory, the PC keeps to the settings and the binder works on the PC's machine. They are
// destroyed in reverse, so the directory outlasts the PC.
struct TableFixture : ::testing::Test {
    shelltest::DemoDir dir;
    vpc::testing::FakeFrontend fe;
    vpc::Settings settings = settingsIn(dir);
    vpc::Pc pc{fe, settings};
    bind::Binder binder{pc.machine()};
    // The table is joined to an empty Code, so the layout is complete but no routine has a body;
    // the test of routines without code relies on this.
    TableFixture() { binder.build(bind::Code().join(procedureTable()), 0); }
    const vpc::Memory& mem() { return pc.memory(); }
};

TEST_F(TableFixture, ModulesAndRoutinesLieInTableOrder) {
    struct Module { const char* file; int routines; };
    // The first and last modules of each group, and the counts between.
    std::vector<std::string> files;
    std::vector<int> counts;
    uint32_t at = binder.globalData();
    uint32_t end = binder.globalData() + binder.tableBytes();
    std::vector<std::string> routines;
    std::vector<int> kinds;
    uint32_t ref = binder.referenceArea();
    // Two cursors move in step: one over the module and routine records, the other over the
    // reference area, which holds one entry per record in the same order. A module's routines
    // follow it directly, so a wrong count would make the next record be read at the wrong place.
    while (at < end) {
        files.push_back(mem().readString(at, 13));
        ASSERT_EQ(mem().read8(ref), files.back().ends_with(".BIN") ? 6 : 1) << files.back();
        int n = mem().read16(ref + 1);
        counts.push_back(n);
        // A reference holds its record's offset from the start of the table, not an absolute
        // address, in three bytes after the kind byte and the 16-bit count.
        EXPECT_EQ(L::read24(mem(), ref + 3), at - binder.globalData());
        at += L::kModuleRecordSize;
        ref += L::kReferenceSize;
        for (int i = 0; i < n; ++i) {
            routines.push_back(mem().readString(at, 13));
            kinds.push_back(mem().read8(at + L::kRoutineKind));
            EXPECT_EQ(mem().read8(ref), 7);
            EXPECT_EQ(L::read24(mem(), ref + 3), at - binder.globalData());
            at += L::kRoutineRecordSize;
            ref += L::kReferenceSize;
        }
    }
    // The loop also ends if a count carries the cursor past the end, so landing exactly on it
    // shows that the records fill the table.
    EXPECT_EQ(at, end);
    EXPECT_EQ(routines, routineNames());
    // This must stop the test on failure, because fixed indexes up to 60 are read below.
    ASSERT_GE(files.size(), 70u);
    EXPECT_EQ(files.front(), "EDITDEM.PRC");
    EXPECT_EQ(counts.front(), 6);
    EXPECT_EQ(files[1], "EDITD-01.PRC");
    EXPECT_EQ(files[3], "QVSPELL.BIN");
    EXPECT_EQ(files[4], "EDITD-03.PRC");
    // The numbers in the names do not give the position: from EDITD-03 at index 4 to EDITD-18 at
    // index 25 there are 22 modules.
    EXPECT_EQ(files[4 + 21], "EDITD-18.PRC");
    EXPECT_EQ(files[26], "QVSHIFT.BIN");
    EXPECT_EQ(files[27], "EDITD&01.PRC");
    EXPECT_EQ(files[27 + 32], "EDITD&21.PRC");
    EXPECT_EQ(files[60], "EDITDEM1.PRC");
    EXPECT_EQ(files.back(), "WINT.BIN");
    EXPECT_EQ(routines.size(), 6u + 2 + 3 + 22 + 1 + 33 + 4 + 4 + 22 + 2 + 4);

    // Extension functions are kind 2, extension procedures 1, procedures 0.
    auto kindOf = [&](const char* name) {
        // The kinds were collected in step with the names, so one index serves both lists. An
        // unknown name gives -1, which matches no kind and fails the check.
        for (size_t i = 0; i < routines.size(); ++i)
            if (routines[i] == name) return kinds[i];
        return -1;
    };
    EXPECT_EQ(kindOf("QVEDIT"), 0);
    EXPECT_EQ(kindOf("QVSPELLWORD"), 2);
    EXPECT_EQ(kindOf("EXISTFILE"), 2);
    EXPECT_EQ(kindOf("ZULMOUSE_ON"), 2);
    EXPECT_EQ(kindOf("WINTCWD"), 2);
    EXPECT_EQ(kindOf("MOUSERESET"), 1);
}

TEST_F(TableFixture, ExtensionSlotsHaveTheirTypes) {
    struct Case { const char* module; int entry; const char* name; std::vector<int> slots; };
    const Case cases[] = {
        {"QVSPELL.BIN", 0, "QVSPELLINIT", {0, 0, 0}},
        {"QVSHIFT.BIN", 0, "QVSHIFT", {0, 0, 2}},
        {"ML2.BIN", 0, "MOUSERESET", {0, 0, 0, 0, 0}},
        {"ML2.BIN", 5, "SETCLMGROUP", {0, 1, 1}},
        {"ML2.BIN", 8, "SHADOW", {1, 1, 1, 1, 1, 0}},
        {"WINT.BIN", 3, "WINTCWD", {2}},
        {"QVGLBHOT.BIN", 0, "GLOBALHOT", {2}},
    };
    for (const Case& c : cases) {
        // A real-mode segment becomes a linear address when shifted left by four bits, so segment
        // 0x1234 starts at 0x12340. The entry table lies at a fixed offset from there.
        uint32_t e = (uint32_t(binder.moduleSegment(c.module)) << 4) + L::kBioNameTable;
        // Entries vary in length, so the wanted one is reached by stepping over those before it.
        // After MOUSERESET, with five parameters, the next entry starts kEntrySlots + 5 *
        // kSlotSize bytes further on.
        for (int i = 0; i < c.entry; ++i) e += L::kEntrySlots + mem().read8(e + L::kEntryParamCount) * L::kSlotSize;
        EXPECT_EQ(mem().readString(e, 13), c.name);
        ASSERT_EQ(mem().read8(e + L::kEntryParamCount), c.slots.size()) << c.name;
        for (size_t k = 0; k < c.slots.size(); ++k)
            EXPECT_EQ(mem().read8(uint32_t(e + L::kEntrySlots + k * L::kSlotSize)), c.slots[k]) << c.name << k;
    }
}

TEST_F(TableFixture, RoutinesWithoutCodeStopNamingThemselves) {
    for (const char* name : {"EDITDEM", "QVEDIT", "ACCEPT_TEST", "MOUSERESET", "EXISTFILE"}) {
        try {
            // The list starts empty for each name. MOUSERESET then gets five arguments, as many as
            // its entry has slots, and EXISTFILE gets one.
            std::vector<bind::Arg> args;
            if (std::string(name) == "MOUSERESET")
                args.assign(5, bind::Arg::value(""));
            if (std::string(name) == "EXISTFILE") args.push_back(bind::Arg::value("X"));
            binder.call(name, args);
            // Reached only when the call returns normally, which counts as a failure here.
            ADD_FAILURE() << name;
        } catch (const bind::RunTimeError& e) {
            EXPECT_EQ(e.code(), bind::err::NoRoutine) << name;
            EXPECT_EQ(e.detail(), name);
        }
    }
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

TEST(Program, BuildsOnItsTableWithItsGlobals) {
    shelltest::DemoDir dir;
    vpc::testing::FakeFrontend fe;
    vpc::Pc pc(fe, settingsIn(dir));
    Program program(pc);   // every part's code fits the table, or this throws
    EXPECT_EQ(program.globals().HELPFILE.clipped(), "C:\\VELDEMO\\VELDEMO.HLP");
    // The untrimmed text is compared, so the field must start as exactly 30 blanks rather than as
    // an empty string.
    EXPECT_EQ(program.globals().FORMMSG.str(), std::string(30, ' '));
    EXPECT_EQ(program.host().binder().reference(Program::kMain), 1);
}

}  // namespace
}  // namespace shell
