// The desktop clipboard end to end: the demo program (the built editdem)
// run headlessly into its full-screen editor, where Shift with Ctrl-C
// copies the selection to the host's clipboard and Shift with Ctrl-V
// pastes the host's clipboard as memo lines.  The host's clipboard is
// this run's own, a clipboard tool that keeps the clipboard in a file
// (standing in for a desktop's), and a real X clipboard on a virtual X
// display where Xvfb and xclip are installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "window/xvfb_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Into the full-screen editor, where the demo text starts with a
// paragraph of three lines followed by an empty line.
constexpr const char* kIntoEditor = "expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Enter\n";
// The Windows copy of the first paragraph (its three lines and the empty
// line after it); `toggle` switches "Make each line a paragraph" on.
std::string copyParagraph(bool toggle) {
    return std::string(kIntoEditor) + "key Shift-Down*4\nhold Shift\nkey Ctrl-C\nrelease Shift\n" +
           "expect 11 24 \"[ ] Make each line a paragraph\"\n" + (toggle ? "key Space\n" : "") + "key Ctrl-Enter\n";
}
// The Windows paste at the top of the text, "each line" left as it is.
const std::string kPasteAtTop = std::string(kIntoEditor) + "hold Shift\nkey Ctrl-V\nrelease Shift\nkey Ctrl-Enter\n";

const char* kParagraph =
    "Welcome to the full-screen editor.  This text is a memo of the demo file, shown 79 characters wide.  "
    "Type anywhere: words wrap at the right margin, and the rest of the paragraph re-flows as you go.";

struct Outcome {
    std::optional<int> status;
    std::string out, err;
};

struct DesktopClipboard : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "editdem-winclip-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir = name;
        fs::create_directory(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the demo on `script`; `env` changes the environment the run
    // sees (a run sees no display unless it says so).
    Outcome run(const std::string& script, std::vector<std::string> env = {}, std::vector<std::string> options = {}) {
        const char* binary = std::getenv("EDITDEM_BINARY");
        if (binary == nullptr) return Outcome{std::nullopt, "", "EDITDEM_BINARY is not set"};
        std::ofstream((dir / "run.script").string()) << script;
        std::vector<std::string> argv = {binary, "--headless", (dir / "run.script").string(), "--data-dir",
                                         (dir / "data").string()};
        argv.insert(argv.end(), options.begin(), options.end());
        env.insert(env.begin(), {"DISPLAY=", "WAYLAND_DISPLAY="});
        const std::string out = (dir / "run.out").string(), err = (dir / "run.err").string();
        Outcome r;
        {
            xvfb::Child c(argv, env, out, err);
            r.status = c.wait(60s);
        }
        r.out = xvfb::readFile(out);
        r.err = xvfb::readFile(err);
        return r;
    }
    void passes(const std::string& script, std::vector<std::string> env = {}, std::vector<std::string> options = {}) {
        const Outcome r = run(script, std::move(env), std::move(options));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }

    // A clipboard tool on PATH ahead of every other that keeps the
    // clipboard in a file, as a desktop's clipboard keeps it for the
    // programs that copy and paste; the environment that uses it.
    std::vector<std::string> fileClipboard() {
        const fs::path tools = dir / "tools";
        fs::create_directory(tools);
        const fs::path tool = tools / "xclip";
        std::ofstream(tool.string()) << "#!/bin/sh\ncase \"$3\" in\n-i) cat > \"" << clipFile().string()
                                     << "\" ;;\n-o) cat \"" << clipFile().string() << "\" 2>/dev/null ;;\nesac\n";
        ::chmod(tool.c_str(), 0755);
        const char* path = std::getenv("PATH");
        return {"DISPLAY=:fake", "PATH=" + tools.string() + ":" + (path ? path : "/usr/bin:/bin")};
    }
    fs::path clipFile() const { return dir / "clipboard.txt"; }
    void setDesktop(const std::string& text) { std::ofstream(clipFile().string(), std::ios::binary) << text; }
    std::string desktop() const { return xvfb::readFile(clipFile().string()); }
};

TEST_F(DesktopClipboard, ACopyIsPastedBackInTheSameRun) {
    passes(copyParagraph(false) +
           "key Esc Ctrl-PgDn\nhold Shift\nkey Ctrl-V\nrelease Shift\nkey Ctrl-Enter\n"
           "expect 24 1 \"Welcome to the full-screen editor.  This text is a memo of the demo file, shown\"\n"
           "expect 25 1 \"79 characters wide.\"\n");
}

TEST_F(DesktopClipboard, ACopyGivesTheDesktopTheLinesAsText) {
    struct Case {
        bool eachLine;
        std::string text;
    };
    const Case cases[] = {
        // One line per paragraph, a blank after each line end.
        {false, std::string(kParagraph) + "\n \n "},
        {true,
         "Welcome to the full-screen editor.  This text is a memo of the demo file, shown\n"
         "79 characters wide.  Type anywhere: words wrap at the right margin, and the\n"
         "rest of the paragraph re-flows as you go.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eachLine ? "each line a paragraph" : "paragraphs");
        fs::remove(clipFile());
        passes(copyParagraph(c.eachLine), fileClipboard());
        EXPECT_EQ(desktop(), c.text);
    }
}

TEST_F(DesktopClipboard, TheDialogKeepsItsChoiceShowsHelpAndCancelSendsNothing) {
    const std::string again = "hold Shift\nkey Ctrl-C\nrelease Shift\n";
    for (const char* cancel : {"key Esc\n", "click 14 52\n"}) {
        SCOPED_TRACE(cancel);
        passes(std::string(kIntoEditor) + "key Shift-Down\n" + again + cancel, fileClipboard());
        EXPECT_FALSE(fs::exists(clipFile())) << "a cancelled copy reached the clipboard";
    }
    // Sent with "each line" switched on by a click on its label and Ok
    // clicked; the dialog shows the choice again the next time, and its
    // Help shows the clipboard's window.
    passes(std::string(kIntoEditor) + "key Shift-Down\n" + again +
               "click 11 30\nexpect 11 24 \"[X] Make each line a paragraph\"\nclick 14 40\n" + again +
               "expect 11 24 \"[X] Make each line a paragraph\"\nkey Enter Enter\n"
               "expect 3 30 \"The desktop clipboard\"\nkey Esc\n"
               "expect 11 24 \"[X] Make each line a paragraph\"\nkey Esc\n",
           fileClipboard());
    EXPECT_EQ(desktop(), "Welcome to the full-screen editor.  This text is a memo of the demo file, shown\n");
}

TEST_F(DesktopClipboard, APasteFromTheDesktopArrivesAsMemoLines) {
    setDesktop("Pasted from the desktop\n\nwith an empty line before this one, and a line longer than the memo is "
               "wide, which the editor splits at a blank");
    passes(kPasteAtTop +
               "expect 2 1 \"Pasted from the desktop \"\n"
               "expect 3 1 \"                        \"\n"
               "expect 4 1 \"with an empty line before this one, and a line longer than the memo is wide, \"\n"
               "expect 5 1 \"which the editor splits at a blank \"\n"
               "expect 6 1 \"Welcome to the full-screen editor.\"\n",
           fileClipboard());
}

TEST_F(DesktopClipboard, AClipboardLongerThanTheBufferAndTheMemoFillsTheMemo) {
    // 80,000 bytes without a line end: the buffer takes 65,533 of them,
    // the memo as many lines as it has room for, and the paste beeps for
    // the rest.
    std::string text;
    for (int i = 0; text.size() < 80000; ++i) text += "w" + std::to_string(i % 1000) + " ";
    setDesktop(text);
    passes(kPasteAtTop + "expect-beep\nexpect 2 1 \"w0 w1 w2 w3 \"\n",
           fileClipboard());
}

TEST_F(DesktopClipboard, ACancelledOrEmptyPasteLeavesTheLastClip) {
    // The first line copied to the clip file only, then two Windows
    // pastes that end early: the plain paste after them still has it.
    passes(std::string(kIntoEditor) + "key Shift-Down Ctrl-C Esc Down Down Down Down\n"
               "hold Shift\nkey Ctrl-V\nrelease Shift\nkey Esc\n"
               "hold Shift\nkey Ctrl-V\nrelease Shift\nkey Ctrl-Enter\nexpect-beep\n"
               "key Ctrl-V\nexpect 7 1 \"Welcome to the full-screen editor.\"\n",
           fileClipboard());
}

TEST_F(DesktopClipboard, WithoutARefusalItSaysWhyNothingWasPasted) {
    // Nothing can read a desktop's clipboard, and nothing was copied yet.
    passes(kPasteAtTop + "expect-beep\nexpect 10 20 \"The desktop's clipboard cannot be read\"\n"
                         "expect 11 20 \"here: Paste finds only what was copied\"\n"
                         "key Enter\nexpect 2 1 \"Welcome to the full-screen editor.\"\n");
    // A desktop clipboard that is there but empty only beeps.
    passes(kPasteAtTop + "expect-beep\nexpect 10 20 \"                                      \"\n", fileClipboard());
}

TEST_F(DesktopClipboard, WithoutEnoughExpandedMemoryOrOutsideTheDosBoxItWarns) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--ems", "3"},
                                                    std::vector<std::string>{"--no-host-services"}}) {
        SCOPED_TRACE(options[0]);
        passes(std::string(kIntoEditor) + "key Shift-Down\nhold Shift\nkey Ctrl-C\nrelease Shift\n"
                                          "expect 10 20 \"You do not have enough Expanded Memory\"\n"
                                          "key Enter\n"
                                          "hold Shift\nkey Ctrl-V\nrelease Shift\n"
                                          "expect 10 20 \"You do not have enough Expanded Memory\"\n",
               {}, options);
    }
}

TEST_F(DesktopClipboard, CopyAndPasteGoThroughARealXClipboard) {
    if (!xvfb::onPath("xclip")) GTEST_SKIP() << "xclip is not installed (tools/setup.sh installs it)";
    std::string why;
    std::unique_ptr<xvfb::Display> display = xvfb::Display::start(320, 200, why);
    if (!display) GTEST_SKIP() << why;
    passes(copyParagraph(true), {display->env()});
    EXPECT_EQ(display->run({"xclip", "-selection", "clipboard", "-o"}),
              "Welcome to the full-screen editor.  This text is a memo of the demo file, shown\n"
              "79 characters wide.  Type anywhere: words wrap at the right margin, and the\n"
              "rest of the paragraph re-flows as you go.\n\n");
    std::ofstream((dir / "desktop.txt").string()) << "From the X clipboard\nsecond line\n";
    display->run({"xclip", "-selection", "clipboard", "-i", (dir / "desktop.txt").string()});
    passes(kPasteAtTop + "expect 2 1 \"From the X clipboard \"\nexpect 3 1 \"second line \"\n"
                         "expect 4 1 \"Welcome to the full-screen editor.\"\n",
           {display->env()});
}

}  // namespace
