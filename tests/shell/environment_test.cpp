// The start-up's reading of the three installation checks, the idle
// loop's choice of time-slice release, and its once-a-second clock.
#include <gtest/gtest.h>

#include "shell/environment.h"

namespace shell {
namespace {

TEST(Environment, TheChecksNameTheDosBoxAndItsTimeSliceRelease) {
    struct Case {
        const char* what;
        // In these rows 0x1700 is the answer without Windows, a DOS major version of 20 means OS/2
        // while 19 does not, and 0xFF means no DESQview.
        CheckAnswers answers;
        bool windows, os2, desqview;
        TimeSlice slice;
    };
    const Case cases[] = {
        {"plain DOS 5", {0x1700, 5, 0xFF}, false, false, false, TimeSlice::None},
        {"Windows 3.1 enhanced mode", {0x0A03, 5, 0xFF}, true, false, false, TimeSlice::Multiplex},
        {"Windows answering AL only", {0x1780, 6, 0xFF}, true, false, false, TimeSlice::Multiplex},
        {"OS/2 2.0 DOS box", {0x1700, 20, 0xFF}, false, true, false, TimeSlice::Multiplex},
        {"DOS 10 is not OS/2 2", {0x1700, 19, 0xFF}, false, false, false, TimeSlice::None},
        {"DESQview", {0x1700, 5, 0x00}, false, false, true, TimeSlice::Desqview},
        {"Windows inside DESQview: Windows releases", {0x0400, 5, 0x02}, true, false, true, TimeSlice::Multiplex},
    };
    for (const Case& c : cases) {
        const Environment e = environmentFrom(c.answers);
        EXPECT_EQ(e.windows, c.windows) << c.what;
        EXPECT_EQ(e.os2, c.os2) << c.what;
        EXPECT_EQ(e.desqview, c.desqview) << c.what;
        // The release is chosen from the flags, not the raw answers; with both Windows and
        // DESQview set, Windows wins.
        EXPECT_EQ(timeSliceFor(e), c.slice) << c.what;
    }
}

TEST(IdleClock, ASecondTickIsDueAfterMoreThanASecondEitherWay) {
    struct Case {
        const char* what;
        // Both are hundredths of a second since midnight: 9 * 360000 + 1234 is 09:00:12.34. The
        // size of the difference must exceed 100, so 50101 against 50000 is due and 50100 is not.
        int32_t now, kept;
        bool second, minute;
    };
    constexpr int32_t kDay = 24 * 60 * 60 * 100;
    const Case cases[] = {
        {"first pass", 9 * 360000 + 1234, 0, true, true},
        {"exactly a second later is not yet due", 50100, 50000, false, false},
        {"a second and a hundredth later", 50101, 50000, true, false},
        {"on a whole minute", 6000 * 10 + 50, 6000 * 10 - 100, true, true},
        {"the clock went back (midnight)", 50, kDay - 20, true, true},
        {"the clock went back a little", 49950, 50000, false, false},
        {"the clock went back by more than a second", 48800, 50000, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(secondDue(c.now, c.kept), c.second) << c.what;
        // Where no second is due, the row's minute value is only a filler. Elsewhere a minute is
        // expected when the two times lie in different minutes: 60050 is in minute 10 and 59900 in
        // minute 9, but 48800 and 50000 are both in minute 8.
        if (c.second) {
            EXPECT_EQ(minuteDue(c.now, c.kept), c.minute) << c.what;
        }
    }
}

}  // namespace
}  // namespace shell
