// The PC speaker's sound: a square wave at the frequency the timer chip's
// channel 2 is programmed for, as samples for the host's audio device.
//
// Starting, stopping and changing the tone never clicks: the wave keeps
// its phase across a change of frequency, and its loudness moves to the
// new level over a few milliseconds instead of jumping.  Frequencies at
// or above half the sample rate, which cannot be played and are beyond
// hearing anyway, are silence.
#pragma once

#include <cstddef>

namespace window {

class SquareWave {
public:
    static constexpr float kLoudness = 0.2f;   // of full scale
    static constexpr double kRampSeconds = 0.004;

    explicit SquareWave(int sampleRate);

    // 0 fades the tone out.
    void setFrequency(unsigned hz);
    unsigned frequency() const { return hz_; }
    // The next `count` samples, each in [-kLoudness, kLoudness].
    void fill(float* out, size_t count);
    // Faded out completely: the device may stop.
    bool silent() const { return hz_ == 0 && level_ <= 0.0f; }

private:
    int sampleRate_;
    unsigned hz_ = 0;
    unsigned fadingHz_ = 0;   // the last tone, heard while it fades out
    double phase_ = 0;     // 0 to 1 within a period: the first half high
    float level_ = 0;      // 0 to 1, moving towards 1 while a tone sounds
    float rampStep_;       // level change per sample
};

}  // namespace window
