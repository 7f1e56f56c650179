// One counter of the interval timer; see pit_channel.h.
#include "platform/pit/pit_channel.h"

namespace vpc {

namespace {

constexpr uint8_t kStatusOutput = 0x80;
constexpr uint8_t kStatusNullCount = 0x40;

// Each nibble is weighted by its decimal place, so 1234h gives 1234.
uint32_t fromBcd(uint16_t v) {
    return ((v >> 12) & 0xF) * 1000u + ((v >> 8) & 0xF) * 100u + ((v >> 4) & 0xF) * 10u + (v & 0xF);
}

uint16_t toBcd(uint32_t v) {
    // A full BCD count of 10000 reads back as 0000, and the modulo keeps the thousands within one
    // nibble.
    v %= 10000;
    return uint16_t(((v / 1000) << 12) | ((v / 100 % 10) << 8) | ((v / 10 % 10) << 4) | (v % 10));
}

}  // namespace

// Forgets half-written, half-read and latched bytes, so the next byte written begins a new count.
// The old reload_ stays in place, but loaded_ is false until writeCount completes a count.
void PitChannel::program(uint8_t control) {
    control_ = control & 0x3F;
    access_ = Access((control >> 4) & 3);
    mode_ = (control >> 1) & 7;
    // control_ keeps the mode bits as written, so a status byte still shows 6 where mode() gives
    // 2.
    if (mode_ >= 6) mode_ = uint8_t(mode_ - 4);
    bcd_ = (control & 1) != 0;
    loaded_ = false;
    highWriteNext_ = false;
    highReadNext_ = false;
    countLatched_ = false;
    latchHighNext_ = false;
    statusLatched_ = false;
}

void PitChannel::latchCount(uint64_t now) {
    if (countLatched_) return;   // the first latch holds until it is read
    latchedCount_ = currentCount(now);
    countLatched_ = true;
    latchHighNext_ = false;
}

void PitChannel::latchStatus(uint64_t now) {
    if (statusLatched_) return;
    latchedStatus_ = uint8_t((output(now) ? kStatusOutput : 0) | (loaded_ ? 0 : kStatusNullCount) | control_);
    statusLatched_ = true;
}

bool PitChannel::writeCount(uint8_t value, uint64_t now) {
    switch (access_) {
    case Access::Low: reload_ = value; break;
    case Access::High: reload_ = uint16_t(value << 8); break;
    default:
        // The low byte waits in lowWritten_ while the old reload_ goes on counting; 34h then 12h
        // loads 1234h. False tells the caller that the count has not changed yet.
        if (!highWriteNext_) {
            lowWritten_ = value;
            highWriteNext_ = true;
            return false;
        }
        reload_ = uint16_t(lowWritten_ | (value << 8));
        highWriteNext_ = false;
        break;
    }
    loaded_ = true;
    start_ = now;
    return true;
}

uint8_t PitChannel::nextByte(uint16_t value, bool& highNext) {
    switch (access_) {
    case Access::Low: return uint8_t(value);
    case Access::High: return uint8_t(value >> 8);
    default:
        // The flag flips before it is tested: the first call returns the low byte and leaves it
        // true, the second returns the high byte and leaves it false. Single-byte access never
        // touches it.
        highNext = !highNext;
        return highNext ? uint8_t(value) : uint8_t(value >> 8);
    }
}

uint8_t PitChannel::read(uint64_t now) {
    // A latched status goes out before a latched count when both are waiting.
    if (statusLatched_) {
        statusLatched_ = false;
        return latchedStatus_;
    }
    if (countLatched_) {
        uint8_t b = nextByte(latchedCount_, latchHighNext_);
        // The flag is false after the high byte, and also after the one byte of Low or High
        // access, so either way the latch is released at the right time.
        if (!latchHighNext_) countLatched_ = false;   // the whole latched count has been read
        return b;
    }
    // Without a latch, the two bytes of a LowHigh read are each taken from the count at their own
    // moment.
    return nextByte(currentCount(now), highReadNext_);
}

void PitChannel::setGate(bool high, uint64_t now) {
    if (high && !gate_) start_ = now;   // a rising gate restarts the count
    gate_ = high;
}

uint32_t PitChannel::divisor() const {
    if (bcd_) {
        uint32_t v = fromBcd(reload_);
        return v == 0 ? 10000 : v;
    }
    return reload_ == 0 ? 65536 : reload_;
}

uint16_t PitChannel::currentCount(uint64_t now) const {
    if (!loaded_ || !gate_) return reload_;
    const uint64_t n = divisor();
    const uint64_t t = elapsed(now);
    const uint64_t modulus = bcd_ ? 10000 : 65536;
    uint64_t value;
    switch (mode_) {
    case 2: value = n - t % n; break;                    // n down to 1, then reload
    // With n = 4 the clocks read 4, 2, 4, 2: the count runs through twice per output period.
    case 3: value = n - (2 * (t % n)) % n; break;        // by twos, each half period
    // Adding the modulus keeps the unsigned difference from going below zero: n = 3 after 5 clocks
    // gives 65534 in binary, 9998 in BCD.
    default: value = (n + modulus - t % modulus) % modulus; break;   // runs down and wraps
    }
    return bcd_ ? toBcd(uint32_t(value)) : uint16_t(value);
}

bool PitChannel::output(uint64_t now) const {
    if (!loaded_) return mode_ != 0;
    if (!gate_) return mode_ != 0 || elapsed(now) >= divisor();
    const uint64_t n = divisor();
    const uint64_t t = elapsed(now);
    switch (mode_) {
    case 0:
    case 1: return t >= n;                 // low until the count runs out
    case 2: return t % n != n - 1;         // one low clock per period
    // An odd count gives its extra clock to the high half: n = 5 is high for 3 clocks and low for
    // 2.
    case 3: return t % n < (n + 1) / 2;    // square wave, high half first
    default: return t != n;                // modes 4, 5: one low clock at the end
    }
}

}  // namespace vpc
