// Both editor modes as the demo opens them: the full-screen editor on the
// demo file's record 2, 79 characters wide under the menu bar, and the
// windowed editor in the information screen's memo area, 76 wide.
#include <gtest/gtest.h>

#include "demo_runner.h"

namespace shelltest {
namespace {

TEST(EditorModes, TheDemoOpensTheEditorFullScreenAndInItsForm) {
    struct Case {
        const char* what;
        std::string script;
    };
    const std::string menu = "expect 20 9 \"Full Screen Editor Mode\"\n";
    const Case cases[] = {
        {"full screen from the keyboard",
         menu + "key Down Down Enter\nexpect 1 3 \"File  Edit  Tools\"\nexpect 1 69 \"Exit  Help\"\n"
                "expect 2 1 \"Welcome to the full-screen editor.  This text is a memo of the demo file,\"\n"
                "expect 5 1 \"                                                                               \"\n"
                "type \"Hi \"\nexpect 2 1 \"Hi Welcome to the full-screen editor.\"\nexpect-cursor 2 4\n"},
        {"full screen by a click", menu + "click 20 12\nexpect 1 3 \"File  Edit  Tools\"\n"},
        {"windowed from the keyboard",
         menu + "key Down Down Right Enter\nexpect 1 3 \"ABOUT VORPEX ED\"\nkey Down\n"
                "type \"Hi \"\nexpect 3 3 \"Hi The Editor in Windowed Mode\"\nexpect 1 69 \"Exit  Help\"\n"},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const Outcome o = runDemo(dir, c.script);
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
    }
}

}  // namespace
}  // namespace shelltest
