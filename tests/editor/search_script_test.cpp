// Search and replace end to end: the demo itself on a virtual PC driven by
// headless scripts, in its full-screen editor on the demo text, with the
// real mouse library (its check indicators, buttons and clicks).
#include <gtest/gtest.h>

#include "demo_script.h"
#include "platform/bios/keyboard_buffer.h"
#include "script_fixture.h"

namespace editor::test {
namespace {

struct SearchScript : DemoScript {};

const std::string kEditor = kFullScreenEditor;
// The dialog as it opens, centred: its rows 3-9 are screen rows 10-16.
const std::string kDialog =
    "expect 10 19 \"Search  For :\"\n"
    "expect 11 19 \"Replace With:\"\n";

TEST_F(SearchScript, CtrlSAndBothMenusOpenTheDialogAndAHitIsShownAtTheTop) {
    // The hit: "menu" of line 11, column 42, without regard to case.
    const std::string hit =
        "expect 2 1 \"Then cut, copy or paste it from the Edit menu.\"\n"
        "expect-attr 2 42 4 4E\n"
        "expect-attr 2 41 1 1F\n"
        "expect-attr 2 46 1 1F\n"
        "expect 1 59 \"  11  42\"\n"
        "expect-cursor 2 42\n";
    struct Case {
        const char* what;
        std::string open;
    } cases[] = {
        {"Ctrl-S", "key Ctrl-S\n"},
        {"the Edit menu", "click 1 10\nexpect 6 11 \"Search and Replace\"\nkey Down*3 Enter\n"},
        {"the Tools menu", "click 1 16\nexpect 4 17 \"Search and Replace\"\nkey Down Enter\n"},
    };
    for (const Case& c : cases)
        passes(c.what, kEditor + c.open + kDialog +
                           "expect 12 30 \"[ ] Case sensitive\"\n"
                           "expect 13 30 \"[ ] Search backward\"\n"
                           "type \"MENU\"\n"
                           "key Ctrl-Enter\n" +
                           hit +
                           // The settings stay: searching again finds the same hit.
                           "key Ctrl-S\nexpect 10 34 \"MENU \"\nkey Ctrl-Enter\n" + hit);
}

TEST_F(SearchScript, TheTogglesAnswerSpaceAndClicksAndTheButtonsClicks) {
    passes("toggles", kEditor +
                          // Case sensitive, by Space on its field: "MENU" is not in the text.
                          "key Ctrl-S\n" + kDialog +
                          "type \"MENU\"\nkey Down Down Space\n"
                          "expect 12 30 \"[X] Case sensitive\"\n"
                          "click 16 40\n"   // Ok
                          "expect 2 1 \"Welcome to the full-screen editor.\"\n"
                          "expect-attr 2 1 79 1F\n"
                          // Backward by a click on its label, from the end: "Press" of line 21.
                          "key Ctrl-PgDn\n"
                          "key Ctrl-S\n"
                          "type \"Press\"\n"
                          "click 13 36\n"
                          "expect 13 30 \"[X] Search backward\"\n"
                          "click 16 52\n"   // Cancel: what was set stays
                          "key Ctrl-S\n"
                          "expect 10 34 \"Press \"\n"
                          "expect 13 30 \"[X] Search backward\"\n"
                          "key Ctrl-Enter\n"
                          "expect 2 1 \"Press F1 for the editor's help.\"\n"
                          "expect-attr 2 1 5 4E\n"
                          // Space in an entry is a blank again once the toggles are left by Up.
                          "key Ctrl-S Down Down Up\n"
                          "type \"Edit \"\n"
                          "key Up\n"
                          "type \"the Edit\"\n"
                          "expect 10 34 \"the Edit \"\n"
                          "expect 11 34 \"Edit \"\n"
                          // Back from the buttons onto a toggle, Space flips it.
                          "key Down*4 Up Space\n"
                          "expect 13 30 \"[ ] Search backward\"\n"
                          "key Esc\n"
                          "expect 2 1 \"Press F1 for the editor's help.\"\n");
}

TEST_F(SearchScript, ReplaceAsksAtEachHitAndYesReplacesAndReflows) {
    // "menu" by "MENU" from line 1, the first place in each line: Yes on
    // line 11 (typed), No on line 16 (clicked), Yes on line 17 (clicked;
    // its paragraph is laid out anew, the same as "MENU" is as long), any
    // other key on line 18 leaves it, and Yes on line 22 ends the scan.
    const std::string question = "expect 12 29 \"Replace This Occurrence?\"\n";
    passes("replace", kEditor +
                          "key Ctrl-S\n" + kDialog +
                          "type \"menu\"\nkey Down\ntype \"MENU\"\nkey Ctrl-Enter\n" + question +
                          "expect 2 1 \"Then cut, copy or paste it from the Edit menu.\"\n"
                          "expect-attr 2 42 4 4E\n"
                          "key y\n" + question +
                          "expect 2 1 \"Open the menus at the top\"\n"
                          "expect-attr 2 10 4 4E\n"
                          "click 14 46\n" + question +   // No
                          "expect 2 1 \"The File menu reads\"\n"
                          "expect-attr 2 10 4 4E\n"
                          "click 14 32\n" + question +   // Yes
                          "expect 2 1 \"searches and makes bullet paragraphs; the Tools menu checks\"\n"
                          "expect-attr 2 49 4 4E\n"
                          "key n\n" + question +
                          "expect 2 1 \"menu to accept your changes\"\n"
                          "expect-attr 2 1 4 4E\n"
                          "key y\n"
                          // The page of the last hit, the cursor where it was.
                          "expect 2 1 \"MENU to accept your changes, or Exit to drop them.\"\n"
                          "expect 1 59 \"  22   1\"\n"
                          "expect-cursor 2 1\n"
                          "key Ctrl-PgUp\n"
                          "expect 12 1 \"Then cut, copy or paste it from the Edit MENU.\"\n"
                          "expect 17 1 \"Open the menus at the top\"\n"
                          "expect 18 1 \"The File MENU reads, inserts, writes and prints text files; the Edit menu also\"\n"
                          "expect 19 1 \"searches and makes bullet paragraphs; the Tools menu checks\"\n");
}

TEST_F(SearchScript, ALongerReplacementReflowsItsParagraph) {
    passes("re-flow", kEditor +
                          "key Ctrl-S\n"
                          "type \"Shift\"\nkey Down\ntype \"either Shift key\"\nkey Ctrl-Enter\n"
                          "expect 2 1 \"Hold Shift while\"\n"
                          "key Enter\n"
                          "expect 2 1 \"Hold either Shift key while you move to select text, or drag with the left     \"\n"
                          "expect 3 1 \"mouse button.  Then cut, copy or paste it from the Edit menu.   \"\n"
                          "expect 4 1 \"  \"\n"
                          "expect 5 1 \"Press Ins to switch\"\n");
}

TEST_F(SearchScript, EscTypedDuringTheScanStopsItAndIsTakenByIt) {
    // Ok and the keys after it are typed ahead at once while the dialog
    // shows "Press": the scan from line 1 would find "Press Ins" on line 13.
    struct Case {
        const char* what;
        std::vector<uint16_t> typedAhead;
        std::string after;
    } cases[] = {
        {"Ok alone: the hit", {0x1C0A}, "expect 2 1 \"Press Ins to switch\"\nexpect 1 59 \"  13   1\"\n"},
        {"Ok and Esc: the scan stops at once and the editor goes on",
         {0x1C0A, 0x011B},
         "expect 2 1 \"Welcome to the full-screen editor.\"\nexpect-attr 2 1 79 1F\nexpect 1 3 \"File  Edit\"\n"
         "expect 11 34 \"ct text, or drag\"\n"
         "type \"x\"\nexpect 2 1 \"xWelcome\"\n"},
    };
    for (const Case& c : cases) {
        bool typed = false;
        passes(c.what, kEditor + "key Ctrl-S\ntype \"Press\"\nwait 0.2\n" + c.after,
               [&](vpc::Pc& pc, shell::Program& program) {
                   const rt::TextScreen& screen = program.host().runtime().screen();
                   std::string shown;
                   for (int col = 34; col < 39; ++col) shown += char(screen.cell(10, col).ch);
                   if (typed || shown != "Press") return;
                   vpc::KeyboardBuffer buffer(pc.memory());
                   for (uint16_t word : c.typedAhead) buffer.put(word);
                   typed = true;
               });
    }
}

TEST_F(SearchScript, HelpShowsTheSearchHelpAndComesBackToTheDialog) {
    const std::string help = "expect 4 9 \"Ctrl-S asks for the text to search for\"\n";
    struct Case {
        const char* what;
        std::string ask;
    } cases[] = {
        {"a click on Help", "click 16 26\n"},
        {"F1", "key F1\n"},
        {"Enter on Help", "key Down*4 Enter\n"},
    };
    for (const Case& c : cases)
        passes(c.what, kEditor + "key Ctrl-S\n" + c.ask + help + "key Esc\n" + kDialog + "key Esc\n" +
                           "expect 2 1 \"Welcome to the full-screen editor.\"\nexpect 10 19 \"   \"\n");
}

TEST_F(SearchScript, InTheFormsMemoFieldTheHitIsMarkedInsideTheField) {
    // The windowed editor's field starts at row 3, column 3: "Exit" of its
    // line 1, column 64, is screen column 66.
    passes("windowed", "expect 20 9 \"Full Screen Editor Mode\"\n"
                       "key Down Down Right Enter\n"
                       "expect 1 3 \"ABOUT VORPEX ED\"\n"
                       "key Down Ctrl-S\n"
                       "type \"exit\"\n"
                       "key Ctrl-Enter\n"
                       "expect 3 62 \"the Exit and\"\n"
                       "expect-attr 3 65 1 70\n"
                       "expect-attr 3 66 4 4E\n"
                       "expect-attr 3 70 1 70\n"
                       "expect-cursor 3 66\n");
}

}  // namespace
}  // namespace editor::test

namespace editor::test {
namespace {

// The test program's small memo (editor_program.h), full: a replacement
// that needs one more line than the memo has is refused by the re-flow's
// stop box, and its line stays as it was.
TEST_F(EditorScript, AReplacementTheMemoHasNoRoomForLeavesTheLine) {
    std::vector<std::string> text(kMemoLines, "aaaa bbbb cccc" + kMark);
    text[0] = "xxxx bbbb cccc" + kMark;
    passes(text, R"(
key Ctrl-S
type "xxxx"
key Down
type "xxxx xxxx xxxx"
key Ctrl-Enter
expect 2 1 "xxxx bbbb cccc"
key y
expect 12 24 "MEMO TOO SMALL TO COMPLETE FORMAT"
key Enter
expect 2 1 "xxxx bbbb cccc "
key Ctrl-Esc
expect 25 1 "RESULT 1 LINES 30"
key Enter
)");
    EXPECT_EQ(seen.lines[0], "xxxx bbbb cccc" + kMark);
    EXPECT_EQ(seen.lines[1], "aaaa bbbb cccc" + kMark);
}

}  // namespace
}  // namespace editor::test
