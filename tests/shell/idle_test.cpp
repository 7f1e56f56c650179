// The idle procedure on the running demo: both Shift keys held for three
// one-second checks report the least free memory seen, Enter goes on and
// the count starts again; one Shift key alone reports nothing.
#include <gtest/gtest.h>

#include "demo_runner.h"

namespace shelltest {
namespace {

constexpr const char* kMenuUp = "expect 20 9 \"Full Screen Editor Mode\"\n";
constexpr const char* kReport = "Minimum Memory = ";

TEST(Idle, BothShiftKeysHeldReportTheLeastFreeMemory) {
    struct Case {
        const char* what;
        std::string script;
    };
    const std::string menu = kMenuUp;
    const Case cases[] = {
        {"three seconds with both held", menu + "hold LShift\nhold RShift\nwait 4\nexpect 12 29 \"" + kReport +
                                             "\"\nrelease RShift\nrelease LShift\nkey Enter\n" + menu},
        {"Esc at the report ends the program",
         menu + "hold LShift\nhold RShift\nwait 4\nexpect 12 29 \"" + kReport + "\"\nrelease RShift\nrelease LShift\nkey Esc\nexpect-exit\n"},
        {"one Shift key alone", menu + "hold LShift\nwait 5\n" + menu + "release LShift\n"},
        {"released in between: the count starts again",
         menu + "hold LShift\nhold RShift\nwait 2.5\nrelease RShift\nwait 1.5\nhold RShift\nwait 2.5\n" + menu},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const Outcome o = runDemo(dir, c.script);
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
    }
}

}  // namespace
}  // namespace shelltest
