// Waiting for another program; see busy_wait.h.
#include "runtime/datafile/busy_wait.h"

#include <algorithm>
#include <thread>

namespace rt {

void BusyWait::start() {
    deadline_ = std::chrono::steady_clock::now() + kLimit;
    naps_ = 0;
}

bool BusyWait::keepWaiting() {
    if (std::chrono::steady_clock::now() >= deadline_) return false;
    // Short naps first (most transactions end within a millisecond or
    // two), then 20 ms: often enough for the screen and the keyboard.
    static constexpr int kNapMs[] = {1, 2, 5, 10, 20};
    const int ms = kNapMs[std::min<size_t>(size_t(naps_), std::size(kNapMs) - 1)];
    ++naps_;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (whileWaiting_ && !inside_) {
        inside_ = true;
        try {
            whileWaiting_();
        } catch (...) {
            inside_ = false;
            throw;
        }
        inside_ = false;
    }
    return true;
}

}  // namespace rt
