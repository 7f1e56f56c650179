// Marking text with the mouse in the demo's full-screen editor, end to end
// with the real mouse library: a drag with the left button from a press in
// the text marks from where the cursor was put to the pointer.  The
// pointer, shown while the editor waits for a key, is moved off the cells
// looked at before their colours are.
#include <gtest/gtest.h>

#include "demo_script.h"

namespace editor::test {
namespace {

struct DragScript : DemoScript {};

TEST_F(DragScript, ADragInTheTextMarksFromThePressToThePointer) {
    // From column 7 of line 2 to column 10 of line 3; a copy of it pastes
    // those characters.
    passes("drag", kFullScreenEditor +
                       "press left 3 7\nmouse 3 20\nmouse 4 10\nrelease left 4 10\nmouse 20 40\n"
                       "expect-attr 3 6 1 1F\nexpect-attr 3 7 69 4E\nexpect-attr 3 76 3 1F\nexpect-attr 4 1 9 4E\nexpect-attr 4 10 1 1F\n"
                       "expect-cursor 4 10\n"
                       "key Ctrl-C Ctrl-PgDn Ctrl-V\nexpect 24 1 \"racters wide.\"\n");
}

TEST_F(DragScript, MovingWithoutAPressInTheTextMarksNothing) {
    // The press on the menu bar's empty part: the moves that follow with
    // the button down are no drag of the text.
    passes("bar", kFullScreenEditor + "press left 1 40\nmouse 3 20\nmouse 4 10\nrelease left 4 10\nmouse 20 40\n"
                                      "expect-attr 3 1 79 1F\nexpect-attr 4 1 79 1F\n");
}

}  // namespace
}  // namespace editor::test
