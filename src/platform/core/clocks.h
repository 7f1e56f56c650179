// The two clocks a machine can run on: real time for a person at a
// terminal or window, virtual time for scripted runs, which advances only
// when told to and so makes every run repeatable.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/frontend_interface.h"

namespace vpc {

// Counts from the whole second of startTime(), so that the start time
// plus nowUs() is the host's time of day.
class RealClock : public Clock {
public:
    RealClock();
    uint64_t nowUs() const override;
    CivilTime startTime() const override { return start_; }

private:
    std::chrono::steady_clock::time_point origin_;
    CivilTime start_;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(CivilTime start) : start_(start) {}
    uint64_t nowUs() const override { return now_; }
    CivilTime startTime() const override { return start_; }
    void advanceTo(uint64_t us) {
        if (us > now_) now_ = us;
    }
    void advanceBy(uint64_t us) { now_ += us; }

private:
    CivilTime start_;
    uint64_t now_ = 0;
};

// The PC's timer tick: 65536 clocks of the 1,193,182 Hz timer chip,
// about 18.2 a second.
inline constexpr uint64_t kPitHz = 1193182;
inline constexpr uint64_t kTickDivisor = 65536;
// Whole ticks elapsed at `us` microseconds.
constexpr uint64_t ticksAt(uint64_t us) {
    return uint64_t((unsigned __int128)(us) * kPitHz / (kTickDivisor * 1000000ull));
}
// The first microsecond at which `tick` ticks have elapsed.
constexpr uint64_t tickTimeUs(uint64_t tick) {
    unsigned __int128 num = (unsigned __int128)(tick) * kTickDivisor * 1000000ull;
    return uint64_t((num + kPitHz - 1) / kPitHz);
}

// "YYYY-MM-DDTHH:MM:SS"; no value for anything else or an impossible date.
std::optional<CivilTime> parseCivilTime(std::string_view text);

// The civil time `us` microseconds after `start` (local, no time zones).
CivilTime addMicroseconds(const CivilTime& start, uint64_t us);

}  // namespace vpc
