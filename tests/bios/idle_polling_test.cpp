// A program that polls the keyboard with nothing to do sleeps as a
// time-slice release does; a program that works between its checks
// does not.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "bios_fixture.h"
#include "platform/core/idle_polling.h"

namespace vpc::bios_test {
namespace {

// A screen the test draws on itself.
class TestScreen : public ScreenSource {
public:
    ScreenView view() override {
        ScreenView v;
        v.cells = cells.data();
        return v;
    }
    std::array<uint8_t, 80 * 25 * 2> cells{};
};

struct IdlePollingTest : BiosFixture {
    TestScreen screen;
    IdlePollingTest() { pc.setScreenSource(&screen); }

    // Waits the fake frontend made that could sleep (not mere polls).
    int sleeps() const { return fe.waits - fe.polls; }

    // One pass of a polling loop: the keyboard, the clock and the mouse,
    // then `between`.  Returns the keyboard check's registers.
    Regs pass(const std::function<void()>& between = {}) {
        Regs key = int16(0x0100);
        Regs clock;
        pc.interrupt(0x1A, clock);
        Regs mouse;
        mouse.ax = 0x0003;
        pc.interrupt(0x33, mouse);
        if (between) between();
        return key;
    }
};

TEST_F(IdlePollingTest, ARunOfEmptyChecksSleepsUntilInputOrTheNextEvent) {
    const uint64_t start = pc.nowUs();
    unsigned passes = 0;
    while (pc.nowUs() == start && passes < 100000) {
        pass();
        ++passes;
    }
    EXPECT_EQ(passes, IdlePolling::kRunChecks);
    EXPECT_EQ(sleeps(), 1);
    EXPECT_EQ(fe.lastDeadline, start + Machine::kTimeSliceNapUs) << "no timer hook: the nap of a time-slice release";

    // A key typed meanwhile ends the sleep, and the check that slept
    // reports it.
    fe.queue(KeyEvent{Key::A, KeyAction::Press});
    passes = 0;
    Regs found;
    do {
        found = pass();
        ++passes;
    } while (found.zero() && passes < 100000);
    EXPECT_EQ(passes, IdlePolling::kRunChecks);
    EXPECT_EQ(found.ax, 0x1E61);
}

TEST_F(IdlePollingTest, WorkBetweenTheChecksKeepsTheProgramAwake) {
    struct Case {
        const char* what;
        std::function<void(IdlePollingTest&, unsigned)> work;
    };
    const Case cases[] = {
        {"a port write", [](IdlePollingTest& t, unsigned) { t.pc.out(0x80, 0); }},
        {"a service that does something",
         [](IdlePollingTest& t, unsigned) {
             Regs r;
             r.ax = 0x0E41;   // teletype output
             t.pc.interrupt(0x10, r);
         }},
        {"a screen that changes", [](IdlePollingTest& t, unsigned i) { t.screen.cells[160] = uint8_t(i); }},
        {"a timer tick", [](IdlePollingTest& t, unsigned) {
             t.fe.virtualClock().advanceTo(t.pc.tickTimeUs(t.pc.ticksElapsed() + 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = sleeps();
        for (unsigned i = 0; i < 10 * IdlePolling::kRunChecks; ++i) pass([&] { c.work(*this, i); });
        EXPECT_EQ(sleeps(), before);
    }
}

}  // namespace
}  // namespace vpc::bios_test
