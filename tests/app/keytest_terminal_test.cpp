// The key test in a real terminal: editdem runs in a tmux pane, keys are
// typed into it, and the pane shows what a person would see (the title,
// the keystroke word of a typed key, colours, the keypad's own keys, a
// paste); two Esc leave it and the terminal is given back (the alternate
// screen is gone, the shell's output shows again, the keypad is numeric
// again).  Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "app/run_binary.h"
#include "app/tmux_pane.h"
#include "platform/host/process.h"

namespace {

using apptest::TmuxPane;

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

TEST(KeytestTerminal, ShowsTypedKeysAndGivesTheTerminalBack) {
    if (!vpc::host::commandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane;
    ASSERT_TRUE(pane.start("echo BEFORE; " + quoted(apptest::binary()) + " --keytest; echo EXITED $?; sleep 60"));
    ASSERT_TRUE(pane.waitFor("editdem key test")) << pane.capture();
    EXPECT_EQ(pane.capture().find("BEFORE"), std::string::npos) << "the key test is on the alternate screen";

    pane.keys({"a"});
    ASSERT_TRUE(pane.waitFor("key   1E61")) << pane.capture();
    // The title bar is drawn in colour: a background colour precedes it.
    std::string coloured = pane.capture(true);
    std::regex titleColour("\x1b\\[[0-9;]*(4[0-7]|48;[25];[0-9;]+)m[^\n]*editdem key test");
    EXPECT_TRUE(std::regex_search(coloured, titleColour)) << coloured;

    pane.keys({"Escape"});
    ASSERT_TRUE(pane.waitFor("key   011B")) << pane.capture();
    pane.keys({"Escape"});
    ASSERT_TRUE(pane.waitFor("EXITED 0")) << pane.capture();
    std::string after = pane.capture();
    EXPECT_NE(after.find("BEFORE"), std::string::npos) << after;
    EXPECT_EQ(after.find("editdem key test"), std::string::npos) << after;
}

TEST(KeytestTerminal, KeypadKeysAndPastesArriveAsTheyWereMeant) {
    if (!vpc::host::commandExists("tmux")) GTEST_SKIP() << "tmux is not installed";
    TmuxPane pane;
    ASSERT_TRUE(pane.start(quoted(apptest::binary()) + " --keytest; echo EXITED $?; sleep 60"));
    ASSERT_TRUE(pane.waitFor("editdem key test")) << pane.capture();
    EXPECT_EQ(pane.format("#{keypad_flag}"), "1\n") << "the keypad is in application mode";

    // The keypad's own keys, not the main keys that type the same: Enter,
    // the operators, and a digit with Num Lock on.
    const std::pair<const char*, const char*> keys[] = {
        {"KPEnter", "key   E00D"}, {"KP+", "key   4E2B"}, {"KP-", "key   4A2D"},
        {"KP*", "key   372A"},    {"KP/", "key   E02F"}, {"KP5", "key   4C35"},
    };
    for (const auto& [key, shown] : keys) {
        pane.keys({key});
        EXPECT_TRUE(pane.waitFor(shown)) << key << "\n" << pane.capture();
    }

    // A paste with an escape sequence inside: only the text is typed.
    pane.paste("q\x1b[31mz");
    ASSERT_TRUE(pane.waitFor("key   2C7A")) << pane.capture();   // the z after the sequence
    const std::string shown = pane.capture();
    EXPECT_NE(shown.find("key   1071"), std::string::npos) << shown;   // q
    // Nothing of the sequence: no '[', '3', '1' or 'm'.
    for (const char* word : {"key   1A5B", "key   0433", "key   0231", "key   326D"})
        EXPECT_EQ(shown.find(word), std::string::npos) << word << "\n" << shown;

    pane.keys({"Escape"});
    ASSERT_TRUE(pane.waitFor("key   011B")) << pane.capture();
    pane.keys({"Escape"});
    ASSERT_TRUE(pane.waitFor("EXITED 0")) << pane.capture();
    EXPECT_EQ(pane.format("#{keypad_flag}"), "0\n") << "the keypad is numeric again";
}

}  // namespace
