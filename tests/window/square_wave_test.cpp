// The speaker's sound: a divisor programmed into the timer chip's channel
// 2, with the speaker gate open, becomes a tone whose square wave has
// that frequency; tones start and stop without a click, and a tone too
// high to play is silence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/window/square_wave.h"
#include "platform/pc/pc.h"
#include "support/fake_frontend.h"

namespace window {
namespace {

constexpr int kRate = 48000;

// The tone the machine asks the frontend for after a program sets up
// channel 2 in mode 3 with `divisor` and opens the speaker gate.
unsigned toneFromDivisor(uint16_t divisor) {
    vpc::testing::FakeFrontend fe;
    vpc::Pc pc(fe, vpc::Settings{});
    vpc::Machine& m = pc.machine();
    m.out(0x43, 0xB6);
    m.out(0x42, uint8_t(divisor));
    m.out(0x42, uint8_t(divisor >> 8));
    m.out(0x61, uint8_t(m.in(0x61) | 0x03));
    return fe.tones.empty() ? 0 : fe.tones.back();
}

// Rising edges in one second of the wave: its frequency.
unsigned risingEdges(const std::vector<float>& samples) {
    unsigned edges = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] > 0) ++edges;
    return edges;
}

TEST(SquareWave, FrequencyFollowsTheDivisor) {
    struct Case {
        uint16_t divisor;
        unsigned hz;
    };
    // The mouse library's chirp and click, 1 kHz, and the lowest tone (65536).
    const Case cases[] = {{2712, 440}, {664, 1797}, {1193, 1000}, {0, 18}};
    for (const Case& c : cases) {
        const unsigned hz = toneFromDivisor(c.divisor);
        EXPECT_EQ(hz, c.hz) << "divisor " << c.divisor;
        SquareWave wave(kRate);
        wave.setFrequency(hz);
        std::vector<float> second(kRate);
        wave.fill(second.data(), second.size());
        EXPECT_NEAR(double(risingEdges(second)), double(c.hz), 1.0) << "divisor " << c.divisor;
    }
}

TEST(SquareWave, StartsAndStopsWithoutAClick) {
    SquareWave wave(kRate);
    const size_t ramp = size_t(SquareWave::kRampSeconds * kRate);
    wave.setFrequency(440);
    std::vector<float> start(ramp * 2);
    wave.fill(start.data(), start.size());
    // The loudness grows sample by sample to the full level.
    for (size_t i = 0; i < ramp; ++i)
        EXPECT_LE(std::fabs(start[i]), SquareWave::kLoudness * float(i + 1) / float(ramp) + 1e-6f) << i;
    EXPECT_FLOAT_EQ(std::fabs(start.back()), SquareWave::kLoudness);

    wave.setFrequency(0);
    EXPECT_FALSE(wave.silent());
    std::vector<float> stop(ramp * 2);
    wave.fill(stop.data(), stop.size());
    for (size_t i = 0; i + 1 < ramp; ++i) EXPECT_GT(std::fabs(stop[i]), 0.0f) << "faded out too soon at " << i;
    EXPECT_FLOAT_EQ(stop.back(), 0.0f);
    EXPECT_TRUE(wave.silent());
}

TEST(SquareWave, ToneAboveHalfTheSampleRateIsSilence) {
    SquareWave wave(kRate);
    wave.setFrequency(toneFromDivisor(40));   // 29.8 kHz
    EXPECT_EQ(wave.frequency(), 0u);
    std::vector<float> samples(1000, 1.0f);
    wave.fill(samples.data(), samples.size());
    for (float s : samples) EXPECT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace window
