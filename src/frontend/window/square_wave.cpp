// The speaker's square wave; see square_wave.h.
#include "frontend/window/square_wave.h"

#include <algorithm>
#include <cstdint>

namespace window {

SquareWave::SquareWave(int sampleRate)
    : sampleRate_(std::max(1, sampleRate)), rampStep_(float(1.0 / (kRampSeconds * double(sampleRate_)))) {}

void SquareWave::setFrequency(unsigned hz) {
    hz_ = 2 * uint64_t(hz) < uint64_t(sampleRate_) ? hz : 0;
    if (hz_) fadingHz_ = hz_;
}

void SquareWave::fill(float* out, size_t count) {
    // While fading out the last tone goes on sounding, ever more softly.
    const double step = double(hz_ ? hz_ : fadingHz_) / double(sampleRate_);
    const float target = hz_ ? 1.0f : 0.0f;
    for (size_t i = 0; i < count; ++i) {
        level_ = level_ < target ? std::min(target, level_ + rampStep_) : std::max(target, level_ - rampStep_);
        out[i] = (phase_ < 0.5 ? kLoudness : -kLoudness) * level_;
        phase_ += step;
        if (phase_ >= 1.0) phase_ -= 1.0;
        // Once silent the wave stands still, so the next tone starts at its beginning.
        if (silent()) phase_ = 0;
    }
}

}  // namespace window
