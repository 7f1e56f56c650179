// The editor's pull-down menus with the mouse, end to end on the demo
// with the real mouse library: a click on an item chooses it, a click
// outside an open menu closes it and reaches what it was on.
#include <gtest/gtest.h>

#include "demo_script.h"

namespace editor::test {
namespace {

struct MenuScript : DemoScript {};

TEST_F(MenuScript, AClickOnAnItemChoosesIt) {
    // Search and Replace is the fourth item of the Edit menu, Set Margins
    // the fourth of the Tools menu.
    passes("Edit", kFullScreenEditor +
                       "click 1 10\nexpect 6 11 \"Search and Replace\"\n"
                       "click 6 14\nexpect 10 19 \"Search  For :\"\nkey Esc\n"
                       "expect 6 1 \"Try these:                 \"\n");
    passes("Tools", kFullScreenEditor +
                        "click 1 16\nexpect 6 17 \"Set Margins\"\n"
                        "click 6 20\nexpect 11 25 \"Left Margin\"\nkey Esc\n");
}

TEST_F(MenuScript, AClickOutsideAnOpenMenuClosesItAndReachesTheScreenBelow) {
    passes("another bar word", kFullScreenEditor +
                                   "click 1 4\nexpect 3 5 \"Done\"\n"
                                   "click 1 16\nexpect 3 17 \"Spell Check\"\nexpect 3 1 \"79 characters \"\n"
                                   "key Esc\nexpect 3 1 \"79 characters wide.\"\n");
    passes("the text", kFullScreenEditor +
                           "click 1 10\nexpect 3 11 \"Cut\"\n"
                           "click 15 40\nexpect 3 1 \"79 characters wide.\"\nexpect-cursor 15 40\n"
                           "expect 1 59 \"  14  40\"\n");
}

}  // namespace
}  // namespace editor::test
