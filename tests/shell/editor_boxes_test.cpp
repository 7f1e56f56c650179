// The editor's question box in the demo, through the real mouse library:
// "Abandon Changes?" answers a click on its buttons and Alt with their hot
// letters as it answers the keys, and its buttons show their hot letters
// and shadows.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace shelltest
