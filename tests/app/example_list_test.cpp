// The framework's example data-entry screen end to end (--example-list):
// headless, a script adds the sample records to a missing NAMES.DAT,
// tags with Space and with a click on the Tag button, jumps by type-ahead,
// shows a related record and leaves by the Exit button; in a tmux pane,
// the same screen answers the keyboard and gives the terminal back; a
// damaged data file is reported and left alone
// (skipped where tmux is not installed).  Each run has a directory of its
// own, since the data file lies in the current directory.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/run_binary.h"
#include "app/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

struct ExampleListTest : ::testing::Test {
    fs::path dir, before;
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "editdem-example-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
        before = fs::current_path();
        fs::current_path(dir);   // the run's current directory
    }
    void TearDown() override {
        fs::current_path(before);
        if (!dir.empty()) fs::remove_all(dir);
    }
};

TEST_F(ExampleListTest, AddsTagsJumpsAndLooksUpWithKeysAndClicks) {
    const std::string script = R"s(
expect 9 30 "This table is empty."
key Ins
expect 5 22 "Find:"
expect 7 22 "  ADAMS"
expect 11 22 "  TAYLOR"
key Space
expect 7 22 "  SMALL"
click 13 30
expect 7 22 "  SMITH"
type "A"
wait 1
expect 5 28 "A "
expect 7 22 "√ ADAMS"
expect 8 22 "√ SMALL"
expect 9 22 "  SMITH"
key Enter
expect 12 22 "Related: SMITH"
type "Z"
wait 1
key Enter
expect 12 22 "(no related record)"
click 13 45
expect-exit 0
)s";
    apptest::Outcome o = apptest::runEditdem({"--example-list", "--headless", apptest::writeTemp("list.script", script)});
    EXPECT_EQ(o.status, 0) << o.err << o.out;
    EXPECT_TRUE(fs::exists(dir / "NAMES.DAT"));

    // The records are kept: the next run opens the list at once; tags are not.
    o = apptest::runEditdem({"--example-list", "--headless",
                             apptest::writeTemp("again.script", "expect 7 22 \"  ADAMS\"\nkey Esc\nexpect-exit 0\n")});
    EXPECT_EQ(o.status, 0) << o.err << o.out;
}

TEST_F(ExampleListTest, EscOnTheEmptyTableLeavesWithoutAddingRecords) {
    apptest::Outcome o = apptest::runEditdem(
        {"--example-list", "--headless",
         apptest::writeTemp("empty.script", "expect 9 30 \"This table is empty.\"\nkey Esc\nexpect-exit 0\n")});
    EXPECT_EQ(o.status, 0) << o.err << o.out;
}

TEST_F(ExampleListTest, ADamagedDataFileIsReportedAndLeftAsItWas) {
    const std::string junk(3000, '\x5A');
    std::ofstream(dir / "NAMES.DAT", std::ios::binary) << junk;
    apptest::Outcome o = apptest::runEditdem(
        {"--example-list", "--headless",
         apptest::writeTemp("damaged.script", "expect 12 28 \"Invalid Data File in NAMES\"\nkey Enter\nexpect-exit 0\n")});
    EXPECT_EQ(o.status, 0) << o.err << o.out;
    std::ifstream in(dir / "NAMES.DAT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

TEST_F(ExampleListTest, RunsInATerminalAndGivesItBack) {
    if (!vpc::host::commandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
    apptest::TmuxPane pane("example");
    ASSERT_TRUE(pane.start("cd " + quoted(dir.string()) + " && echo BEFORE && " + quoted(apptest::binary()) +
                           " --example-list; echo EXITED $?; sleep 60"));
    ASSERT_TRUE(pane.waitFor("This table is empty.")) << pane.capture();
    pane.keys({"IC"});   // Insert
    ASSERT_TRUE(pane.waitFor("TAYLOR")) << pane.capture();
    pane.keys({"Space"});
    ASSERT_TRUE(pane.waitFor("Find:")) << pane.capture();
    pane.keys({"S", "M", "Y"});
    ASSERT_TRUE(pane.waitFor("Find: SMY")) << pane.capture();
    pane.keys({"Enter"});
    ASSERT_TRUE(pane.waitFor("Related: ADAMS")) << pane.capture();
    pane.keys({"Escape"});
    ASSERT_TRUE(pane.waitFor("EXITED 0")) << pane.capture();
    const std::string after = pane.capture();
    EXPECT_NE(after.find("BEFORE"), std::string::npos) << after;
    EXPECT_EQ(after.find("Names"), std::string::npos) << after;
}

}  // namespace
