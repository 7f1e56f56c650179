// The key test in a real terminal: editdem runs in a tmux pane, keys are
// typed into it, and the pane shows what a person would see (the title,
// the keystroke word of a typed key, colours); two Esc leave it and the
// terminal is given back (the alternate screen is gone, the shell's output
// shows again).  Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "app/run_binary.h"
#include "platform/host/process.h"

namespace {

class TmuxPane {
public:
    TmuxPane() : socket_("editdem-test-" + std::to_string(getpid())) {}
    ~TmuxPane() { tmux({"kill-server"}); }

    bool start(const std::string& command) {
        return tmux({"-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30", command}).ok();
    }
    void keys(const std::vector<std::string>& keys) {
        std::vector<std::string> args = {"send-keys", "-t", "0"};
        args.insert(args.end(), keys.begin(), keys.end());
        tmux(args);
    }
    std::string capture(bool colours = false) {
        std::vector<std::string> args = {"capture-pane", "-p", "-t", "0"};
        if (colours) args.push_back("-e");
        return tmux(args).output;
    }
    // Waits until the pane shows `text` (a condition, not a time limit: the
    // limit only keeps a broken build from hanging the suite).
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (capture().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    vpc::host::ProcessResult tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        vpc::host::ProcessOptions o;
        o.captureOutput = true;
        o.timeoutMs = 5000;
        return vpc::host::runProcess(args, o);
    }
    std::string socket_;
};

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

}  // namespace
