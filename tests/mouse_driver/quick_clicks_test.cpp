// Quick clicks through the frontend interface: a program that looks at the
// buttons only from its timer tick (INT 33h function 3 in an INT 08h hook)
// sees every press and every release, at the place it happened, however
// close together the frontend hands them over: a click within one tick, a
// fast double click, a press and a move in one go, a drag.
#include <string>
#include <vector>

#include "mouse_fixture.h"

namespace vpc::testing {
namespace {

constexpr uint8_t L = mouse_button::Left, R = mouse_button::Right;

// What one tick's poll found when it differed from the poll before: the
// buttons and the cell (text units are 8 per column and per row).
struct Seen {
    uint16_t buttons, col, row;
    bool operator==(const Seen&) const = default;
};

std::string describe(const std::vector<Seen>& seen) {
    std::string s;
    for (const Seen& e : seen)
        s += "[" + std::to_string(e.buttons) + " at " + std::to_string(e.col) + "," + std::to_string(e.row) + "]";
    return s;
}

struct QuickClicks : MouseFixture {
    QuickClicks() {
        FarPtr hook = machine.defineNative(FarPtr(machine.allocateSystemSegment(1), 0), [this](Regs&) { poll(); });
        machine.setVector(0x08, hook);
    }

    void poll() {
        Regs r = int33(0x03);
        const Seen now{r.bx, uint16_t(r.cx / 8), uint16_t(r.dx / 8)};
        if (!(now == last)) seen.push_back(now);
        last = now;
    }

    // The machine waits as an idle program does until `n` ticks have passed.
    void run(unsigned n) {
        const uint64_t end = machine.ticksElapsed() + n;
        for (int guard = 0; machine.ticksElapsed() < end && guard < 1000; ++guard)
            machine.waitForInput(WaitKind::TimeSlice);
    }

    std::vector<Seen> seen;
    Seen last{0, 40, 12};   // where a reset puts the pointer
};

TEST_F(QuickClicks, EveryPressAndReleaseReachesAPollingProgramWhereItHappened) {
    struct Step {
        unsigned ticksBefore;   // ticks the machine runs before the frontend hands it over
        int col, row;
        uint8_t buttons;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Seen> seen;
    };
    const Case cases[] = {
        {"press and release in one tick", {{0, 10, 5, L}, {0, 10, 5, 0}}, {{L, 10, 5}, {0, 10, 5}}},
        {"press and release in consecutive ticks", {{0, 11, 5, L}, {1, 11, 5, 0}}, {{L, 11, 5}, {0, 11, 5}}},
        {"a double click given within one tick",
         {{0, 12, 5, L}, {0, 12, 5, 0}, {0, 12, 5, L}, {0, 12, 5, 0}},
         {{L, 12, 5}, {0, 12, 5}, {L, 12, 5}, {0, 12, 5}}},
        {"a press and a move in one go: the press is seen where it happened",
         {{0, 10, 6, L}, {0, 14, 6, L}, {3, 14, 6, 0}},
         {{L, 10, 6}, {L, 14, 6}, {0, 14, 6}}},
        {"a drag a tick per cell", {{0, 10, 7, L}, {1, 11, 7, L}, {1, 12, 7, L}, {1, 12, 7, 0}},
         {{L, 10, 7}, {L, 11, 7}, {L, 12, 7}, {0, 12, 7}}},
        {"both buttons, then both up, in one tick", {{0, 10, 8, L}, {0, 10, 8, L | R}, {0, 10, 8, 0}},
         {{L, 10, 8}, {L | R, 10, 8}, {0, 10, 8}}},
    };
    for (const Case& c : cases) {
        seen.clear();
        for (const Step& s : c.steps) {
            run(s.ticksBefore);
            frontend.queue(MouseEvent{MouseEvent::Space::Cell, int16_t(s.col * 8), int16_t(s.row * 16), s.buttons});
        }
        run(10);
        EXPECT_EQ(seen, c.seen) << c.what << ": seen " << describe(seen) << ", wanted " << describe(c.seen);
        EXPECT_EQ(machine.pendingInput(), 0u) << c.what;
    }
}

TEST_F(QuickClicks, AReportWaitsOnlyUntilATickHasRunAfterTheChange) {
    EXPECT_EQ(mouse.accept(MouseEvent{MouseEvent::Space::Cell, 80, 80, L}), InputDevice::Result::Taken);
    // Neither the release nor a move is taken before a tick, and while one
    // waits the machine is asked for every tick.
    EXPECT_EQ(mouse.accept(MouseEvent{MouseEvent::Space::Cell, 80, 80, 0}), InputDevice::Result::Busy);
    EXPECT_EQ(mouse.accept(MouseEvent{MouseEvent::Space::Cell, 96, 80, L}), InputDevice::Result::Busy);
    EXPECT_TRUE(machine.ticksDemanded());
    passTick();
    EXPECT_EQ(mouse.accept(MouseEvent{MouseEvent::Space::Cell, 96, 80, L}), InputDevice::Result::Taken);
    EXPECT_FALSE(machine.ticksDemanded());
    // Moves with the buttons unchanged never wait.
    EXPECT_EQ(mouse.accept(MouseEvent{MouseEvent::Space::Cell, 104, 80, L}), InputDevice::Result::Taken);
    EXPECT_EQ(mouse.accept(MouseEvent{MouseEvent::Space::Cell, 80, 80, 0}), InputDevice::Result::Taken);
    EXPECT_EQ(int33(0x05, 0).bx, 1);   // one press and one release counted
    EXPECT_EQ(int33(0x06, 0).bx, 1);
}

}  // namespace
}  // namespace vpc::testing
