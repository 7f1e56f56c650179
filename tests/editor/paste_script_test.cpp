// Paste end to end on the demo: a clip copied in the full-screen editor
// (79 columns) pasted into the form's memo (76 columns) keeps every
// character, its wider lines broken at a blank.
#include <gtest/gtest.h>

#include "demo_script.h"

namespace editor::test {
namespace {

struct PasteScript : DemoScript {};

TEST_F(PasteScript, AClipFromAWiderMemoLosesNoCharacter) {
    passes("full screen to the form",
           kFullScreenEditor + "key Shift-Down*3 Ctrl-C Ctrl-Esc\n"
                               "expect 20 9 \"Full Screen Editor Mode\"\n"
                               "key Down Down Right Enter\nexpect 1 3 \"ABOUT VORPEX ED\"\n"
                               "key Down Ctrl-V\n"
                               "expect 3 3 \"Welcome to the full-screen editor.\"\n"
                               "expect 4 3 \"shown 79 characters wide.  Type anywhere: words wrap at the right margin,  \"\n"
                               "expect 5 3 \"and the rest of the paragraph re-flows as you go. \"\n"
                               "expect 6 3 \"The Editor in Windowed Mode\"\n");
}

}  // namespace
}  // namespace editor::test
