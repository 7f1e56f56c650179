// One counter of the programmable interval timer: its control word, the
// count the program loads, latches and the count it reads back.
//
// Time is given in timer clocks (1,193,182 per second) by the caller, so
// the counter itself holds no clock.  A count read back is computed from
// the clocks elapsed since the count was loaded (or, for a gated counter,
// since the gate last rose); while the gate is low the counter reads its
// loaded count.
#pragma once

#include <cstdint>

namespace vpc {

class PitChannel {
public:
    // Bits 5-4 of a control word: how the count is read and written.
    enum class Access : uint8_t { Latch = 0, Low = 1, High = 2, LowHigh = 3 };

    // A control word for this counter (not a latch command): access mode,
    // counting mode and BCD bit.  The counter waits for a new count.
    void program(uint8_t control);
    // Counter latch command: the next read returns the count of now.
    void latchCount(uint64_t now);
    // Read-back command with the status bit: the next read returns the
    // status byte (output, null count, access, mode, BCD).
    void latchStatus(uint64_t now);

    // A byte written to the counter's port; true when it completed a count
    // (the counter has started on it).
    bool writeCount(uint8_t value, uint64_t now);
    uint8_t read(uint64_t now);

    // Channel 2's gate comes from port 61h; the others are tied high.
    void setGate(bool high, uint64_t now);

    // 0-5 (6 and 7 are 2 and 3).
    uint8_t mode() const { return mode_; }
    // A count has been loaded since the last control word.
    bool counting() const { return loaded_; }
    // The loaded count as a divisor: 0 means 65536 (10000 in BCD).
    uint32_t divisor() const;
    // The counter's output pin.
    bool output(uint64_t now) const;

private:
    uint64_t elapsed(uint64_t now) const { return now > start_ ? now - start_ : 0; }
    uint16_t currentCount(uint64_t now) const;
    uint8_t nextByte(uint16_t value, bool& highNext);

    uint8_t control_ = 0x30;     // bits 5-0 of the last control word
    Access access_ = Access::LowHigh;
    uint8_t mode_ = 0;
    bool bcd_ = false;
    uint16_t reload_ = 0;        // as written (binary or BCD)
    bool loaded_ = false;
    uint64_t start_ = 0;         // clock at which counting began
    bool gate_ = true;

    uint8_t lowWritten_ = 0;
    bool highWriteNext_ = false; // LowHigh: the low byte came, the high one is due
    bool highReadNext_ = false;

    bool countLatched_ = false;
    uint16_t latchedCount_ = 0;
    bool latchHighNext_ = false;
    bool statusLatched_ = false;
    uint8_t latchedStatus_ = 0;
};

}  // namespace vpc
