// The interval timer and the speaker gate; see pit.h.
#include "platform/pit/pit.h"

namespace vpc {

namespace {

constexpr unsigned kSpeakerChannel = 2;

// Control word fields (port 43h).
constexpr uint8_t kSelectShift = 6;        // bits 7-6: channel, 3 = read-back
constexpr uint8_t kReadBack = 3;
constexpr uint8_t kAccessMask = 0x30;      // bits 5-4: 0 = counter latch
// Read-back command: bit 5 clear latches counts, bit 4 clear latches
// status, bits 3-1 select channels 2-0.
constexpr uint8_t kReadBackNoCount = 0x20;
constexpr uint8_t kReadBackNoStatus = 0x10;

// What the BIOS leaves at start: channel 0 in mode 3 with count 0
// (65536, the 18.2 Hz tick), channel 1 in mode 2 with 18 (refresh).
constexpr uint8_t kBootChannel0 = 0x36;
constexpr uint8_t kBootChannel1 = 0x54;
constexpr uint8_t kBootRefreshCount = 18;

}  // namespace

Pit::Pit(Machine& machine) : machine_(machine), ticks_(machine) {
    channels_[0].program(kBootChannel0);
    channels_[0].writeCount(0, 0);
    channels_[0].writeCount(0, 0);
    channels_[1].program(kBootChannel1);
    channels_[1].writeCount(kBootRefreshCount, 0);
    channels_[kSpeakerChannel].setGate(false, 0);
}

void Pit::install() {
    machine_.ports().attach(pit_port::kChannel0, 4, this);
    machine_.ports().attach(pit_port::kSpeaker, 1, this);
}

uint64_t Pit::nowClocks() const {
    unsigned __int128 us = machine_.nowUs();
    return uint64_t(us * Machine::kPitHz / 1000000u);
}

uint8_t Pit::in(uint16_t port) {
    if (port == pit_port::kSpeaker) {
        refresh_ = !refresh_;
        uint8_t v = speakerPort_ & speaker_bit::kWritable;
        if (refresh_) v |= speaker_bit::kRefresh;
        if (channels_[kSpeakerChannel].output(nowClocks())) v |= speaker_bit::kOut2;
        return v;
    }
    if (port >= pit_port::kChannel0 && port < pit_port::kCommand)
        return channels_[port - pit_port::kChannel0].read(nowClocks());
    return 0xFF;   // the command register cannot be read
}

void Pit::out(uint16_t port, uint8_t value) {
    if (port == pit_port::kSpeaker) {
        speakerPort_ = value;
        channels_[kSpeakerChannel].setGate((value & speaker_bit::kGate2) != 0, nowClocks());
        updateTone();
        return;
    }
    if (port == pit_port::kCommand) {
        command(value);
        return;
    }
    if (port >= pit_port::kChannel0 && port < pit_port::kCommand) {
        unsigned ch = port - pit_port::kChannel0;
        // A new count on channel 2 changes the tone; a control word alone
        // does not: the old tone stays until the count that follows it.
        if (channels_[ch].writeCount(value, nowClocks()) && ch == kSpeakerChannel) updateTone();
    }
}

void Pit::command(uint8_t value) {
    unsigned select = value >> kSelectShift;
    if (select == kReadBack) {
        for (unsigned ch = 0; ch < channels_.size(); ++ch) {
            if (!(value & (2u << ch))) continue;
            if (!(value & kReadBackNoStatus)) channels_[ch].latchStatus(nowClocks());
            if (!(value & kReadBackNoCount)) channels_[ch].latchCount(nowClocks());
        }
        return;
    }
    if ((value & kAccessMask) == 0) {
        channels_[select].latchCount(nowClocks());
    } else {
        channels_[select].program(value);
    }
}

void Pit::updateTone() {
    const PitChannel& ch = channels_[kSpeakerChannel];
    const uint8_t both = speaker_bit::kGate2 | speaker_bit::kSpeakerData;
    const bool periodic = ch.mode() == 2 || ch.mode() == 3;
    unsigned hz = 0;
    if ((speakerPort_ & both) == both && ch.counting() && periodic) {
        uint32_t d = ch.divisor();
        hz = unsigned((Machine::kPitHz + d / 2) / d);
    }
    if (hz == toneHz_) return;
    if (hz != 0)
        ticks_.hold();
    else
        ticks_.release();
    toneHz_ = hz;
    machine_.frontend().setTone(hz);
}

}  // namespace vpc
