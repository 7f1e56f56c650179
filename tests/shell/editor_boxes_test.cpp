// The editor's question boxes and its file-name dialog in the demo,
// through the real mouse library: "Abandon Changes?" and the overwrite
// question answer a click on their buttons and Alt with their hot letters
// as they answer the keys; the dialog's "Make each line a paragraph" is a
// check toggle switched by Space, a click and Alt-M, and its buttons and
// fields answer clicks; its Help (F1, Alt-H or a click) shows the editor's
// help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "demo_runner.h"

namespace shelltest {
namespace {

const std::string kEditor = "expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Enter\n"
                            "expect 1 3 \"File  Edit  Tools\"\n";
// A change, then Exit on the menu bar: the box asks.
const std::string kAsked = kEditor + "type \"x\"\nclick 1 70\nexpect 11 32 \"Abandon Changes?\"\n";
const std::string kLeft = "expect 20 9 \"Full Screen Editor Mode\"\n";
const std::string kStayed = "expect 1 3 \"File  Edit  Tools\"\nexpect 2 1 \"xWelcome\"\n";

TEST(EditorBoxes, AbandonChangesAnswersClicksAndAltLettersLikeKeys) {
    struct Case {
        const char* answer;
        const std::string& then;
    };
    const Case cases[] = {
        {"click 13 32", kLeft},          // on "Yes"
        {"click 13 43", kStayed},        // on "No"
        {"click 12 40", kStayed},        // inside the box, on no button
        {"key Alt-Y", kLeft},
        {"key Alt-N", kStayed},
        {"key y", kLeft},
        {"key Enter", kLeft},
        {"key Esc", kStayed},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const Outcome o = runDemo(dir, kAsked + c.answer + "\n" + c.then);
        EXPECT_EQ(o.status, 0) << c.answer << "\n" << o.out << o.err << o.lastError;
    }
}

TEST(EditorBoxes, TheButtonsShowTheirHotLettersAndShadows) {
    DemoDir dir;
    const Outcome o = runDemo(dir, kAsked +
                                       "expect 13 30 \"  Yes  ▄\"\nexpect 14 31 \"▀▀▀▀▀▀▀\"\n"
                                       "expect-attr 13 32 1 74\nexpect-attr 13 33 2 70\n"
                                       "expect 13 42 \"   No   ▄\"\nexpect-attr 13 45 1 74\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err << o.lastError;
}

// Write (Ctrl-W) to OLD.TXT, which exists: the dialog, then the question.
const std::string kWrite = kEditor + "key Ctrl-W\nexpect 11 15 \"Filename to Write  :\"\ntype \"OLD.TXT\"\n";
const std::string kOverwrite = "expect 10 20 \"The File OLD.TXT already exists.\"\n";
const std::string kOld = "old text\r\n";
// The dialog has gone: the cursor is back in the text.
const std::string kClosed = "expect-cursor 2 1\n";

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EditorBoxes, WriteAsksBeforeOverwritingAndTheAnswerMayBeAClick) {
    struct Case {
        const char* what;
        std::string script;
        bool written;
    };
    const Case cases[] = {
        {"Ok clicked, Yes clicked", kWrite + "click 15 40\n" + kOverwrite + "click 15 31\n", true},
        {"Ok clicked, No clicked", kWrite + "click 15 40\n" + kOverwrite + "click 15 47\n", false},
        {"Ctrl-Enter, Alt-Y", kWrite + "key Ctrl-Enter\n" + kOverwrite + "key Alt-Y\n", true},
        {"Enter on every field, y", kWrite + "key Enter Enter Right Enter\n" + kOverwrite + "key y\n", true},
        {"Cancel clicked", kWrite + "click 15 52\n" + kClosed, false},
        {"Alt-C", kWrite + "key Alt-C\n" + kClosed, false},
        {"Alt-O, Alt-Y", kWrite + "key Alt-O\n" + kOverwrite + "key Alt-Y\n", true},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        std::ofstream(dir.path / "OLD.TXT", std::ios::binary) << kOld;
        const Outcome o = runDemo(dir, c.script + "expect 1 3 \"File  Edit  Tools\"\n");
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
        const std::string text = fileText(dir.path / "OLD.TXT");
        EXPECT_EQ(text.starts_with("Welcome to the full-screen editor."), c.written) << c.what << ": " << text;
        if (!c.written) {
            EXPECT_EQ(text, kOld) << c.what;
        }
    }
}

TEST(EditorBoxes, MakeEachLineAParagraphIsACheckToggle) {
    const std::string on = "expect 12 15 \"[X] Make each line a paragraph\"\n";
    const std::string off = "expect 12 15 \"[ ] Make each line a paragraph\"\n";
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"Space on the toggle", kWrite + off + "key Enter Space\n" + on + "key Space\n" + off},
        {"a click on the label and on the indicator", kWrite + "click 12 30\n" + on + "click 12 15\n" + off},
        {"Alt-M, its hot letter", kWrite + "key Alt-M\n" + on + "key Alt-M\n" + off},
        // Space in the name is a blank there, not the toggle.
        {"Space in the name", kWrite + "key Space\n" + off + "expect 11 35 \"OLD.TXT \"\n"},
        // Up from the buttons to the toggle and on to the name.
        {"Up and Space", kWrite + "key Enter Enter Up Space\n" + on + "key Up Space\n" + on},
        // Kept from one dialog to the next.
        {"kept", kWrite + "key Enter Space Esc Ctrl-W\n" + on},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const Outcome o = runDemo(dir, c.script);
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
    }
}

TEST(EditorBoxes, TheDialogsHelpShowsTheEditorsHelpAndEscComesBack) {
    const char* const ways[] = {"key F1", "key Alt-H", "click 15 27"};
    for (const char* way : ways) {
        DemoDir dir;
        const Outcome o = runDemo(dir, kWrite + way +
                                           "\nexpect 4 9 \"Type to insert text; words wrap at the right margin and the\"\n"
                                           "key Esc\nexpect 11 15 \"Filename to Write  :OLD.TXT\"\n");
        EXPECT_EQ(o.status, 0) << way << "\n" << o.out << o.err << o.lastError;
    }
}

}  // namespace
}  // namespace shelltest
