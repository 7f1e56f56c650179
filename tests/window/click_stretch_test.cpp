// Short clicks in the window: a release sooner than the minimum press
// after its press waits until then, the mouse events behind it wait in
// order, and a long enough press passes at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/window/click_stretch.h"

namespace window {
namespace {

constexpr uint64_t kMin = ClickStretch::kMinPressUs;

struct Recorder : vpc::InputSink {
    void push(const vpc::InputEvent& e) override {
        const auto& m = std::get<vpc::MouseEvent>(e);
        log += (log.empty() ? "" : " ") + std::to_string(m.x) + "/" + std::to_string(m.buttons) + "@" +
               std::to_string(at / 1000);
    }
    std::string log;
    uint64_t at = 0;
};

vpc::MouseEvent mouse(int x, uint8_t buttons) {
    return vpc::MouseEvent{vpc::MouseEvent::Space::Cell, int16_t(x), 0, buttons};
}

TEST(ClickStretch, HoldsAShortClicksReleaseUntilThePcHasSeenThePress) {
    struct Step {
        uint64_t us;
        int x;
        uint8_t buttons;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* passed;   // x/buttons@ms as passed on, after every due event
    };
    const Case cases[] = {
        {"a click held long enough", {{0, 1, 1}, {kMin, 1, 0}}, "1/1@0 1/0@110"},
        {"a tap: the release waits", {{0, 1, 1}, {5000, 1, 0}}, "1/1@0 1/0@110"},
        {"a move behind a held release waits too", {{0, 1, 1}, {5000, 1, 0}, {6000, 9, 0}}, "1/1@0 1/0@110 9/0@110"},
        {"moves with the button down pass", {{0, 1, 1}, {1000, 2, 1}, {2000, 3, 1}}, "1/1@0 2/1@1 3/1@2"},
        {"two taps: the second press waits for the first release, then its own time",
         {{0, 1, 1}, {1000, 1, 0}, {2000, 1, 1}, {3000, 1, 0}},
         "1/1@0 1/0@110 1/1@110 1/0@220"},
        {"the right button pressed while the left is held", {{0, 1, 1}, {1000, 1, 3}, {2000, 1, 2}}, "1/1@0 1/3@1 1/2@111"},
    };
    for (const Case& c : cases) {
        ClickStretch stretch;
        Recorder out;
        for (const Step& s : c.steps) {
            out.at = s.us;
            stretch.pass(s.us, out);
            stretch.take(mouse(s.x, s.buttons), s.us, out);
        }
        // Let time run to each due moment until nothing is kept.
        for (int guard = 0; stretch.due() != UINT64_MAX && guard < 10; ++guard) {
            out.at = stretch.due();
            stretch.pass(out.at, out);
        }
        EXPECT_EQ(out.log, c.passed) << c.what;
        EXPECT_EQ(stretch.due(), UINT64_MAX) << c.what;
    }
}

}  // namespace
}  // namespace window
