// The shipped demo texts as the editor opens them: its Format (Ctrl-D)
// over the whole text moves no word, in the full-screen editor and in
// the information form's memo field.
#include <gtest/gtest.h>

#include <vector>

#include "demo_runner.h"

namespace shelltest {
namespace {

// The screens the script printed, in order.
std::vector<std::string> screens(const std::string& out) {
    std::vector<std::string> found;
    const std::string begin = "--- screen ---\n", end = "--- end ---\n";
    for (size_t at = out.find(begin); at != std::string::npos; at = out.find(begin, at)) {
        const size_t stop = out.find(end, at);
        if (stop == std::string::npos) break;
        found.push_back(out.substr(at + begin.size(), stop - at - begin.size()));
        at = stop;
    }
    return found;
}

TEST(DemoTextFormat, FormatOnTheShippedTextLeavesTheScreenAsItWas) {
    struct Case {
        const char* what;
        const char* open;   // from the demo menu into the editor, its cursor on the text's first line
    };
    const Case cases[] = {
        {"the full-screen editor, 79 columns",
         "key Down Down Enter\nexpect 2 1 \"Welcome to the full-screen editor.\"\n"},
        {"the information form's memo, 76 columns",
         "key Down Down Right Enter\nexpect 1 3 \"ABOUT VORPEX ED\"\nkey Down\n"
         "expect 3 3 \"The Editor in Windowed Mode\"\n"},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const Outcome o = runDemo(dir, std::string("expect 20 9 \"Full Screen Editor Mode\"\n") + c.open +
                                           "screen\nkey Ctrl-D\nscreen\n");
        ASSERT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
        const std::vector<std::string> shown = screens(o.out);
        ASSERT_EQ(shown.size(), 2u) << c.what << "\n" << o.out;
        EXPECT_EQ(shown[1], shown[0]) << c.what;
    }
}

}  // namespace
}  // namespace shelltest
