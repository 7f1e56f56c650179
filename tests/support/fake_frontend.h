// A frontend for unit tests: virtual time, input handed in by the test,
// the last presented screen and every tone kept for inspection.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clocks.h"
#include "platform/frontend_interface.h"

namespace vpc::testing {

class FakeFrontend : public Frontend {
public:
    explicit FakeFrontend(FrontendCaps caps = {}) : caps_(caps), clock_(CivilTime{1994, 6, 1, 12, 0, 0}) {}

    FrontendCaps caps() const override { return caps_; }
    const Clock& clock() const override { return clock_; }
    VirtualClock& virtualClock() { return clock_; }

    // Input the next wait delivers, one event per wait.
    void queue(const InputEvent& e) { pending_.push_back(e); }

    void waitForInput(uint64_t deadlineUs, InputSink& sink) override {
        ++waits;
        if (deadlineUs <= clock_.nowUs()) {
            ++polls;
            return;
        }
        // A test looks at the screen while the program waits.
        if (onWait) onWait();
        if (!pending_.empty()) {
            sink.push(pending_.front());
            pending_.pop_front();
            return;
        }
        lastDeadline = deadlineUs;
        if (deadlineUs == UINT64_MAX) {
            // Nothing would ever wake a real machine: a test bug.
            throw std::runtime_error("wait without deadline and no input queued");
        }
        clock_.advanceTo(deadlineUs);
    }

    void present(const ScreenView& s) override {
        screen = s;
        ++presents;
    }
    void setTone(unsigned hz) override { tones.push_back(hz); }
    bool copyToClipboard(std::string_view utf8) override {
        if (!osc52) return false;
        copied = std::string(utf8);
        return true;
    }

    // Another program takes the terminal and gives it back; `onSuspend`
    // runs as the terminal is handed over (a test's stand-in for what
    // that program does meanwhile).
    void suspend() override {
        ++suspends;
        if (onSuspend) onSuspend();
    }
    void resume() override { ++resumes; }

    std::function<void()> onWait;
    ScreenView screen;
    int presents = 0;
    int suspends = 0;
    int resumes = 0;
    std::function<void()> onSuspend;
    int waits = 0;
    int polls = 0;
    uint64_t lastDeadline = 0;
    std::vector<unsigned> tones;
    bool osc52 = false;
    std::string copied;

private:
    FrontendCaps caps_;
    VirtualClock clock_;
    std::deque<InputEvent> pending_;
};

}  // namespace vpc::testing
