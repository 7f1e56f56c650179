// The demo's full-screen editor keeps the mouse and the mouse library's
// keys after a command that closes a file through DOS (every such close
// takes the library's hooks out until the next MOUSESHOW): the pointer
// still shows, a click still places the cursor, Alt-F still opens the
// File menu, and Shift with Ctrl-C still arrives as the named key CTRL_C,
// which takes the desktop clipboard's way.
#include <gtest/gtest.h>

#include <fstream>

#include "demo_runner.h"

namespace shelltest {
namespace {

TEST(EditorMouse, ClicksAltLettersAndNamedKeysWorkAfterACommandThatClosesAFile) {
    struct Case {
        const char* what;
        const char* command;   // run in the editor; ends back in its text
    };
    const Case cases[] = {
        {"nothing closed", ""},
        {"Write", "key Ctrl-W\nexpect 11 15 \"Filename to Write\"\ntype \"NEW.TXT\"\nkey Enter Enter Right Enter\n"
                  "expect 9 1 \"for words, Ctrl-PgUp\"\n"},
        {"Open", "key Ctrl-O\nexpect 11 15 \"Filename to Read\"\ntype \"IN.TXT\"\nkey Enter Enter Right Enter\n"
                 "expect 2 1 \"first line of the file\"\n"},
        {"a spell check left with Esc", "key Ctrl-Z\nexpect 5 18 \"Incorrect\"\nkey Esc\n"},
        {"the help window", "key F1\nexpect 3 35 \"Memo Editor\"\nkey Esc\n"},
    };
    const std::string intoEditor =
        "expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Enter\nexpect 1 3 \"File  Edit  Tools\"\n";
    // The pointer shows (the cell under it in the pointer's colours), a
    // click places the cursor, Alt-F opens the menu, Shift-Ctrl-C copies
    // to the desktop clipboard.
    const std::string stillWorks =
        "mouse 6 10\nwait 0.2\nexpect-attr 6 10 1 60\n"
        "click 2 5\nexpect-cursor 2 5\n"
        "key Alt-F\nwait 0.5\nexpect 3 5 \"Done\"\nkey Esc\n"
        "key Home Shift-Down\nhold Shift\nkey Ctrl-C\nrelease Shift\n"
        "expect 11 24 \"[ ] Make each line a paragraph\"\n";
    for (const Case& c : cases) {
        DemoDir dir;
        std::ofstream(dir.path / "IN.TXT") << "first line of the file\r\nsecond line\r\n";
        const Outcome o = runDemo(dir, intoEditor + c.command + stillWorks);
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
    }
}

}  // namespace
}  // namespace shelltest
