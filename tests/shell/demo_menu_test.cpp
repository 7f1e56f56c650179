// The demo menu driven as a person drives it: keys, hot letters and
// clicks reach every choice, every button word opens what it names, and
// each way out ends the program.
#include <gtest/gtest.h>

#include "demo_runner.h"

namespace shelltest {
namespace {

// What the menu shows when it is up.
constexpr const char* kMenuUp = "expect 20 9 \"Full Screen Editor Mode\"\nexpect 23 10 \"  Quit  \"\n";

// Each case is one complete run of the demo: a script that starts from the menu, goes one way and
// checks the screen it lands on by row, column and text. Cases closing with expect-exit 0 also
// require the program to have ended; the others stop on the screen reached, and status 0 is still
// expected of them.
TEST(DemoMenu, KeysHotLettersAndClicksReachEveryChoice) {
    struct Case {
        const char* what;
        // An owning string, because most scripts are joined at run time and a pointer into such a
        // temporary would dangle once the table is built.
        std::string script;
    };
    // A std::string so that + can join literals to it; two plain literals cannot be added. Cases
    // that come back with Esc append it again to check that the menu has returned.
    const std::string menu = kMenuUp;
    const Case cases[] = {
        {"the menu's texts", menu + "expect 3 4 \"To select Full screen or Window mode simply click or use arrow keys to\"\n"
                                    "expect 18 15 \"Use Mouse or Keyboard to Select Full or Window Mode\"\n"
                                    "expect 20 47 \"Editor in Windowed Mode\"\nkey Ctrl-Esc\nexpect-exit 0\n"},
        {"a click on Products, Esc back", menu + "click 23 53\nexpect 1 3 \"PRODUCTS\"\nexpect 1 69 \"Exit\"\n"
                                                 "expect 3 3 \"The Vorpex Memo Editor\"\nkey Esc\n" + menu +
                                                 "key Ctrl-Esc\nexpect-exit 0\n"},
        {"a click on Windows", menu + "click 23 25\nexpect 1 3 \"WINDOWS\"\nexpect 3 3 \"Running in a DOS Box\"\n"},
        {"a click on Support", menu + "click 23 40\nexpect 1 3 \"SUPPORT\"\nexpect 3 3 \"Support\"\n"},
        {"Support by its hot letter", menu + "hold Alt\nkey s\nrelease Alt\nexpect 1 3 \"SUPPORT\"\n"},
        {"Quit by its hot letter", menu + "hold Alt\nkey q\nrelease Alt\nexpect-exit 0\n"},
        {"F1 opens the demo's help", menu + "key F1\nexpect 4 9 \"This demo shows the memo editor two ways\"\n"},
        {"item 2 from the keyboard", menu + "key Down Down Right Enter\nexpect 1 3 \"ABOUT VORPEX ED\"\n"
                                            "expect 3 3 \"The Editor in Windowed Mode\"\n"},
        {"Tab moves as Down does", menu + "key Tab Tab Right Enter\nexpect 1 3 \"ABOUT VORPEX ED\"\n"},
        {"item 2 by a click", menu + "click 20 50\nexpect 1 3 \"ABOUT VORPEX ED\"\n"},
        {"Help opens the demo's help", menu + "click 23 67\nexpect 4 9 \"This demo shows the memo editor two ways\"\nkey Esc\n" +
                                           menu},
        {"Quit ends the program", menu + "click 23 12\nexpect-exit 0\n"},
        {"Esc on the first field ends it", menu + "key Esc\nexpect-exit 0\n"},
    };
    for (const Case& c : cases) {
        // Made anew on each pass and removed at its end, so no case sees files left by the one
        // before.
        DemoDir dir;
        const Outcome o = runDemo(dir, c.script);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure.
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
    }
}

}  // namespace
}  // namespace shelltest
