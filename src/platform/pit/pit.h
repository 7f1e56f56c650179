// The programmable interval timer (ports 40h-43h) and the speaker gate
// (port 61h).
//
// Channel 2 drives the speaker: when port 61h has both its gate bit (0)
// and its speaker-data bit (1) set and channel 2 runs a square wave or
// rate generator (modes 3 or 2), the frontend is told to sound
// 1,193,182 / divisor Hz.  The frontend hears only changes: a tone that
// starts, a new frequency, silence.  While the speaker sounds the device
// holds a TickDemand, so a program that times its beep by the timer tick
// keeps getting ticks while it sleeps.
//
// Channel 0 accepts control words and counts, and reads back a count that
// runs with the clock, but the machine's tick stays at 18.2 Hz whatever
// divisor a program loads: the tick is the machine's, not this device's.
// Channel 1 (memory refresh on a PC) is a plain counter.
//
// Port 61h reads give the low four bits last written, bit 4 the refresh
// toggle (flipping on every read, so loops that wait for it end) and
// bit 5 the output of channel 2.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/machine.h"
#include "platform/core/ports.h"
#include "platform/pit/pit_channel.h"

namespace vpc {

namespace pit_port {
inline constexpr uint16_t kChannel0 = 0x40;   // channels 0-2 at 40h-42h
inline constexpr uint16_t kCommand = 0x43;
inline constexpr uint16_t kSpeaker = 0x61;
}  // namespace pit_port

// Bits of port 61h.
namespace speaker_bit {
inline constexpr uint8_t kGate2 = 0x01;        // channel 2 counts
inline constexpr uint8_t kSpeakerData = 0x02;  // channel 2's output reaches the speaker
inline constexpr uint8_t kWritable = 0x0F;
inline constexpr uint8_t kRefresh = 0x10;      // read only: toggles
inline constexpr uint8_t kOut2 = 0x20;         // read only: channel 2 output
}  // namespace speaker_bit

class Pit : public PortDevice {
public:
    explicit Pit(Machine& machine);
    Pit(const Pit&) = delete;
    Pit& operator=(const Pit&) = delete;

    // Claims ports 40h-43h and 61h.
    void install();

    uint8_t in(uint16_t port) override;
    void out(uint16_t port, uint8_t value) override;

    // The tone the frontend was last told (0: silent).
    unsigned toneHz() const { return toneHz_; }

private:
    uint64_t nowClocks() const;
    void command(uint8_t value);
    void updateTone();

    Machine& machine_;
    std::array<PitChannel, 3> channels_{};
    uint8_t speakerPort_ = 0;
    bool refresh_ = false;
    unsigned toneHz_ = 0;
    TickDemand ticks_;   // held while a tone sounds
};

}  // namespace vpc
