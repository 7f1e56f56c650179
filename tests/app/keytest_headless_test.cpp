// The built program end to end: the key test screen driven by scripts
// (--keytest --headless), showing the keystroke words, shift flags and
// mouse positions a PC would see; and the exit statuses of the app.
#include <gtest/gtest.h>

#include "app/run_binary.h"

namespace {

using apptest::Outcome;
using apptest::runEditdem;
using apptest::writeTemp;

// The newest input is on row 21 of the key test screen.
std::string expectNewest(const std::string& text) { return "expect 21 2 \"" + text + "\"\n"; }

TEST(KeytestHeadless, ShowsThePcKeystrokeWordOfEachKey) {
    struct Case {
        const char* keys;
        const char* word;   // as INT 16h function 10h gives it
    };
    const Case cases[] = {
        {"a", "1E61"},         {"A", "1E41"},      {"Ctrl-A", "1E01"},    {"Alt-A", "1E00"},
        {"Ctrl-Left", "73E0"}, {"Left", "4BE0"},   {"KP4", "4B00"},       {"Ctrl-Up", "8DE0"},
        {"Ctrl-Enter", "1C0A"}, {"Shift-Tab", "0F00"}, {"F12", "8600"},  {"Shift-F1", "5400"},
        {"Alt-F4", "6B00"},    {"KPEnter", "E00D"}, {"KP/", "E02F"},      {"Esc", "011B"},
        {"Ctrl-Backspace", "0E7F"}, {"Alt-1", "7800"},
    };
    std::string script = "numlock off\n";
    for (const Case& c : cases) {
        script += std::string("key ") + c.keys + "\n";
        const std::string word = std::string("key   ") + c.word;
        // Alt is let go on an input of its own after the key.
        if (std::string_view(c.keys).starts_with("Alt-"))
            script += "expect 20 2 \"" + word + "\"\n" + expectNewest("shift        flags 00 00");
        else
            script += expectNewest(word);
    }
    // The whole line: the character's glyph and the flags, with Ctrl still
    // down while the key is handled.
    script += "key Ctrl-Left\n" + expectNewest("key   73E0  scan 73  char E0 \xCE\xB1   flags 04 01  Ctrl (left)");
    script += "key Esc Esc\nexpect-exit 0\n";
    Outcome o = runEditdem({"--keytest", "--headless", writeTemp("words.script", script)});
    EXPECT_EQ(o.status, 0) << o.err << o.out;
}

TEST(KeytestHeadless, ShowsModifiersMouseAndTheScreenItself) {
    std::string script =
        "expect 1 2 \"editdem key test\"\n"
        "expect-attr 1 1 80 1F\n"
        "hold Ctrl\n" + expectNewest("shift        flags 04 01  Ctrl (left)") +
        "release Ctrl\n" + expectNewest("shift        flags 00 00") +
        "click 10 20\n" +
        "expect 20 2 \"mouse        CX=152   DX=72    row 10  col 20  buttons left\"\n" +
        expectNewest("mouse        CX=152   DX=72    row 10  col 20  buttons none") +
        "key Esc a Esc\n"          // not twice in a row: still running
        "screen\n"
        "key Esc\n"
        "expect-exit 0\n";
    Outcome o = runEditdem({"--keytest", "--headless", writeTemp("mouse.script", script)});
    EXPECT_EQ(o.status, 0) << o.err << o.out;
    EXPECT_NE(o.out.find("--- screen ---\n editdem key test"), std::string::npos) << o.out;
}

TEST(KeytestHeadless, WithoutAMouseDriverTheScreenSaysSo) {
    Outcome o = runEditdem({"--keytest", "--no-mouse", "--headless",
                            writeTemp("nomouse.script", "expect 3 2 \"Mouse: none (INT 33h points at an IRET)\"\n")});
    EXPECT_EQ(o.status, 0) << o.err << o.out;
}

TEST(App, ExitStatusesSayWhatWentWrong) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;   // part of stderr
    };
    std::string failing = writeTemp("fail.script", "key a\nexpect 21 2 \"key   FFFF\"\n");
    std::string broken = writeTemp("broken.script", "key a\nfrobnicate\nwait soon\n");
    const Case cases[] = {
        {{"--keytest", "--headless", failing}, 1, "fail.script:2: expectation failed: expect 21 2 \"key   FFFF\"\n  found \"key   1E61\""},
        {{"--keytest", "--headless", broken}, 2, "broken.script:2: unknown command 'frobnicate'"},
        {{"--keytest", "--headless", broken}, 2, "broken.script:3: wait: SECONDS"},
        {{"--keytest", "--headless", "/nonexistent/x.script"}, 2, "cannot read the script"},
        {{"--keytest", "--headless", "/"}, 2, "editdem: cannot read the script /: Is a directory"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        Outcome o = runEditdem(c.args);
        std::string args;
        for (const std::string& a : c.args) args += a + " ";
        EXPECT_EQ(o.status, c.status) << args << "\n" << o.err;
        EXPECT_NE(o.err.find(c.err), std::string::npos) << args << "\n" << o.err;
    }
}

}  // namespace
