// Marking text with the mouse in the editor inside the demo's information
// form, through the real mouse library: a drag with the left button from
// a press in the memo marks from the press to the pointer, either way, as
// in the full-screen editor; a press outside the memo marks nothing, and
// the scroll bar's thumb is still dragged, not the text.
#include <gtest/gtest.h>

#include <string>

#include "demo_runner.h"

namespace shelltest {
namespace {

// The windowed editor on "ABOUT VORPEX ED": its memo shows from row 3,
// column 3, black on grey; screen row 5 holds "This is ... Exit and Help"
// (columns 3-78), row 6 "buttons is a ... Type," (columns 3-74).
const std::string kForm = "expect 20 47 \"Editor in Windowed Mode\"\nclick 20 50\n"
                          "expect 3 3 \"The Editor in Windowed Mode\"\nkey Down\n";
// The pointer away from the text, so that its cell shows as drawn.
const std::string kPointerAway = "mouse 25 40\n";
const std::string kNothingMarked = "expect-attr 5 3 71 70\nexpect-attr 6 3 70 70\n";

TEST(FormDrag, ADragInTheMemoMarksAsInTheFullScreenEditor) {
    struct Case {
        const char* what;
        std::string script;   // after the editor has started in the form
    };
    const Case cases[] = {
        {"down: from the press to the pointer",
         "press left 5 5\nmouse 6 20\nrelease left 6 20\n" + kPointerAway +
             "expect-attr 5 3 2 70\nexpect-attr 5 5 74 4E\n"
             "expect-attr 6 3 17 4E\nexpect-attr 6 20 1 70\nexpect-cursor 6 20\n"},
        {"up: the same characters from the other end",
         "press left 6 20\nmouse 5 5\nrelease left 5 5\n" + kPointerAway +
             "expect-attr 5 3 2 70\nexpect-attr 5 5 74 4E\nexpect-attr 6 3 17 4E\nexpect-attr 6 20 1 70\n"
             "expect-cursor 5 5\n"},
        {"Esc takes the mark away and stays in the memo",
         "press left 5 5\nmouse 6 20\nrelease left 6 20\n" + kPointerAway + "key Esc\n" + kNothingMarked +
             "expect-cursor 6 20\n"},
        {"a copy of the mark pastes its characters",
         "press left 5 3\nmouse 5 15\nrelease left 5 15\nkey Ctrl-C Ctrl-PgDn Ctrl-V\n"
         "expect 11 3 \"This is the \"\nexpect 10 3 \"back to the demo menu.\"\n"},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const Outcome o = runDemo(dir, kForm + c.script);
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
    }
}

TEST(FormDrag, OnlyAPressInTheMemoStartsAMark) {
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"a press beside the buttons", "press left 1 40\nmouse 5 5\nmouse 6 20\nrelease left 6 20\n" + kPointerAway +
                                           kNothingMarked},
        // The thumb moves and the text follows it on the release.
        {"the scroll bar's thumb", "press left 4 79\nmouse 8 79\nmouse 12 79\nrelease left 12 79\nwait 0.2\n" +
                                       kPointerAway + "expect 3 3 \"buttons is a\"\nexpect-attr 3 3 70 70\n"
                                       "expect-attr 4 3 70 70\n"},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const Outcome o = runDemo(dir, kForm + c.script);
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
    }
}

}  // namespace
}  // namespace shelltest
