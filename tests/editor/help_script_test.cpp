// The editor's dialogs, end to end on the demo: F1 shows the dialog's
// help window, and Esc there comes back to the dialog; Ctrl-Esc, the
// editor's key to leave at once, cancels a dialog as Esc does.
#include <gtest/gtest.h>

#include "demo_script.h"

namespace editor::test {
namespace {

struct HelpScript : DemoScript {};

TEST_F(HelpScript, F1InADialogShowsItsHelpAndEscComesBackToIt) {
    struct Case {
        const char* what;
        std::string open, title, dialog;   // the keys, the help window's title, a text of the dialog
    } cases[] = {
        {"Set Margins", "key Ctrl-A\n", "expect 3 35 \"Memo Editor\"\n", "expect 11 25 \"Left Margin\"\n"},
        {"Bullet Parameters", "key Ctrl-K\n", "expect 3 35 \"Memo Editor\"\n",
         "expect 10 25 \"Bullet Character\"\n"},
        {"Search and Replace", "key Ctrl-S\n", "expect 3 32 \"Search and replace\"\n",
         "expect 10 19 \"Search  For :\"\n"},
    };
    for (const Case& c : cases)
        passes(c.what, kFullScreenEditor + c.open + c.dialog + "key F1\n" + c.title + "key Esc\n" + c.dialog +
                           "key Esc\nexpect 2 1 \"Welcome to the full-screen editor.\"\n");
}

TEST_F(HelpScript, CtrlEscCancelsADialogAsEscDoes) {
    struct Case {
        const char* what;
        std::string open, dialog;
    } cases[] = {
        {"Set Margins", "key Ctrl-A\n", "expect 11 25 \"Left Margin\"\n"},
        {"Bullet Parameters", "key Ctrl-K\n", "expect 10 25 \"Bullet Character\"\n"},
        {"the clip-control dialog", "key Shift-Down Shift-Ctrl-C\n", "expect 11 28 \"Make each line a paragraph\"\n"},
    };
    for (const Case& c : cases)
        passes(c.what, kFullScreenEditor + c.open + c.dialog + "key Ctrl-Esc\n" +
                           "expect 11 1 \"Hold Shift while you move to select text, or drag\"\n"
                           "expect 2 1 \"Welcome to the full-screen editor.\"\n");
}

}  // namespace
}  // namespace editor::test
