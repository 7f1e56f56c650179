// Waiting for another program that has a data file locked for a moment:
// its transaction, or its look at the file on opening.
//
// The wait lasts up to kLimit of real time (another program's work takes
// real time, whatever clock the machine runs on), in short naps; between
// naps it calls the context's `whileWaiting`, with which the runtime lets
// the machine deliver input and ticks and present the screen, so the
// program's screen stays alive while it waits.
#pragma once

#include <chrono>
#include <functional>

namespace rt {

class BusyWait {
public:
    static constexpr std::chrono::milliseconds kLimit{5000};

    explicit BusyWait(std::function<void()> whileWaiting = {}) : whileWaiting_(std::move(whileWaiting)) {}

    // A new wait begins.
    void start();
    // Naps once; false (without napping) when the wait has lasted kLimit
    // since start().
    bool keepWaiting();
    // True while `whileWaiting` runs: what it runs (an interrupt handler
    // of the program) must not use the file that is waiting.
    bool inWhileWaiting() const { return inside_; }

private:
    std::function<void()> whileWaiting_;
    bool inside_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    int naps_ = 0;
};

}  // namespace rt
