// The full-screen editor's scroll bar under a held button: a press on the
// track pages towards the pointer and stops once the thumb reaches or
// passes it or the text ends, and a press on an arrow at an end of the
// text beeps without end; in every case the release comes through and the
// editor takes the next click.  Each run goes in a child process that an
// alarm ends, so a run that spins fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "demo_runner.h"

namespace shelltest {
namespace {

constexpr unsigned kRunSeconds = 20;

// Into the editor, with its text made 5 lines longer (28 lines: a page of
// 24 and 4 more) and the view back at the top.
const std::string kIntoEditor =
    "click 20 15\nwait 0.5\nexpect 1 3 \"File  Edit  Tools\"\n"
    "key Ctrl-PgDn\nkey Enter*5\nkey Ctrl-PgUp\n";

TEST(ScrollBarRepeat, TrackPagesTowardsThePointerAndStopsAndTheReleaseComesThrough) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        const char* steps;   // after kIntoEditor; their expect lines check the line shown at the cursor
    };
    const Case cases[] = {
        {"a click below the thumb pages once",
         "click 20 80\nwait 0.5\nexpect 1 59 \"  25\"\n"},
        {"held below the thumb: one page, the thumb passes the pointer, no paging back",
         "press left 20 80\nwait 1\nrelease left 20 80\nwait 0.5\nexpect 1 59 \"  25\"\n"},
        {"held above the thumb: back to the top, and no paging down again",
         "key PgDn\nexpect 1 59 \"  25\"\npress left 20 80\nwait 1\nrelease left 20 80\nwait 0.5\n"
         "expect 1 59 \"   1\"\n"},
        {"a click above the thumb near the top goes to the top",
         "key Ctrl-PgDn\nclick 3 80\nwait 0.5\nexpect 1 59 \"   1\"\n"},
        {"held below the thumb at the end of the text: nothing moves",
         "key Ctrl-PgDn\nexpect 1 59 \"  28\"\npress left 24 80\nwait 1\nrelease left 24 80\nwait 0.5\n"
         "expect 1 59 \"  28\"\n"},
        {"held below the thumb on a long text: pages until the text ends",
         "key Ctrl-PgDn\nkey Enter*40\nkey Ctrl-PgUp\npress left 24 80\nwait 2\nrelease left 24 80\nwait 0.5\n"
         "expect 1 59 \"  49\"\n"},
        {"held on the top arrow at the top: beeps, and the release still comes through",
         "press left 2 80\nwait 0.5\nrelease left 2 80\nwait 0.5\nexpect-beep\nexpect 1 59 \"   1\"\n"},
        {"held on the bottom arrow at the end: the same",
         "key Ctrl-PgDn\npress left 25 80\nwait 0.5\nrelease left 25 80\nwait 0.5\nexpect-beep\n"
         "expect 1 59 \"  28\"\n"},
    };
    // The next click after the release places the cursor.
    const std::string clickAfter = "click 2 15\nexpect-cursor 2 15\n";
    for (const Case& c : cases) {
        DemoDir dir;
        const std::string script = kIntoEditor + c.steps + clickAfter;
        EXPECT_EXIT(
            {
                alarm(kRunSeconds);
                const Outcome o = runDemo(dir, script);
                if (o.status != 0) std::cerr << o.out << o.err << o.lastError;
                std::_Exit(o.status);
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
    }
}

TEST(ScrollBarRepeat, TrackOfATextThatFitsOnePageMovesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DemoDir dir;
    const std::string script =
        "click 20 15\nwait 0.5\nexpect 1 3 \"File  Edit  Tools\"\n"
        "click 20 80\nwait 0.5\nexpect 1 59 \"   1\"\n"
        "press left 20 80\nwait 1\nrelease left 20 80\nwait 0.5\nexpect 1 59 \"   1\"\n"
        "click 2 15\nexpect-cursor 2 15\n";
    EXPECT_EXIT(
        {
            alarm(kRunSeconds);
            const Outcome o = runDemo(dir, script);
            if (o.status != 0) std::cerr << o.out << o.err << o.lastError;
            std::_Exit(o.status);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace shelltest
