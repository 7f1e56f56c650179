// The interval timer and the speaker gate: the tones the frontend hears
// for each way of programming channel 2 and port 61h, the tick demand
// while the speaker sounds, and counts and status read back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/machine.h"
#include "platform/pit/pit.h"
#include "support/fake_frontend.h"

namespace vpc {
namespace {

using Writes = std::vector<std::pair<uint16_t, uint8_t>>;

// Channel 2, low then high byte, mode 3, and the divisor.
Writes divisor(uint16_t d, uint8_t command = 0xB6) {
    return {{0x43, command}, {0x42, uint8_t(d)}, {0x42, uint8_t(d >> 8)}};
}
Writes speaker(uint8_t bits) { return {{0x61, bits}}; }
Writes operator+(Writes a, const Writes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PitFixture : ::testing::Test {
    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
    Pit pit{pc};

    void SetUp() override { pit.install(); }
    void run(const Writes& writes) {
        for (auto [port, value] : writes) pc.out(port, value);
    }
};

TEST(PitSpeaker, TonesFollowTheDivisorAndBothGateBits) {
    struct Case { const char* what; Writes writes; std::vector<unsigned> tones; };
    const Case cases[] = {
        {"chirp on and off", divisor(2712) + speaker(0x03) + speaker(0x00), {440, 0}},
        {"speaker first, divisor after", speaker(0x03) + divisor(2712), {440}},
        {"new frequency while sounding", divisor(2712) + speaker(0x03) + divisor(664), {440, 1797}},
        {"same tone again is no change",
         divisor(2712) + speaker(0x03) + divisor(2712) + speaker(0x03) + speaker(0x0B), {440}},
        {"gate alone", divisor(2712) + speaker(0x01), {}},
        {"speaker data alone", divisor(2712) + speaker(0x02), {}},
        {"gate dropped", divisor(2712) + speaker(0x03) + speaker(0x02), {440, 0}},
        {"data dropped", divisor(2712) + speaker(0x03) + speaker(0x01), {440, 0}},
        {"divisor 0 is 65536", divisor(0) + speaker(0x03), {18}},
        {"low byte only", Writes{{0x43, 0x96}, {0x42, 100}} + speaker(0x03), {11932}},
        {"BCD count 1000", divisor(0x1000, 0xB7) + speaker(0x03), {1193}},
        {"rate generator", divisor(1000, 0xB4) + speaker(0x03), {1193}},
        {"one-shot mode gives no tone", divisor(1000, 0xB0) + speaker(0x03), {}},
        {"half a divisor keeps the old tone",
         divisor(2712) + speaker(0x03) + Writes{{0x43, 0xB6}, {0x42, 0x98}}, {440}},
        {"channel 0 does not sound", divisor(1000, 0x36) + speaker(0x03), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeFrontend f;
        Machine m{f, Settings{}};
        Pit p{m};
        p.install();
        for (auto [port, value] : c.writes) m.out(port, value);
        EXPECT_EQ(f.tones, c.tones);
    }
}

TEST_F(PitFixture, TicksAreWantedExactlyWhileTheSpeakerSounds) {
    pc.setDefaultTimerHandlers(pc.vector(0x08), pc.vector(0x1C));
    // With the BIOS's own timer handlers a silent machine naps a whole time
    // slice; one that wants ticks wakes at the next tick.
    auto napped = [&] {
        uint64_t before = pc.nowUs();
        pc.waitForInput(WaitKind::TimeSlice);
        return fe.lastDeadline == before + Machine::kTimeSliceNapUs;
    };
    EXPECT_TRUE(napped());
    run(divisor(2712) + speaker(0x03));
    EXPECT_FALSE(napped());
    EXPECT_EQ(fe.lastDeadline, pc.tickTimeUs(pc.ticksElapsed()));   // woke at the next tick
    run(divisor(664));                        // a new tone holds no second demand
    EXPECT_FALSE(napped());
    run(speaker(0x00));
    EXPECT_TRUE(napped());
}

TEST_F(PitFixture, CountsAndStatusReadBack) {
    // Channel 2, low/high, rate generator, count 1000, gate on at time 0.
    pc.out(0x43, 0xB4);
    pc.out(0x43, 0xE8);                       // read-back: status of channel 2
    EXPECT_EQ(pc.in(0x42), 0xF4);             // output high, no count yet, 34h
    run(Writes{{0x42, 0xE8}, {0x42, 0x03}} + speaker(0x01));
    fe.virtualClock().advanceTo(1000);        // 1193 clocks
    pc.out(0x43, 0x80);                       // latch channel 2
    fe.virtualClock().advanceTo(2000);        // the latch holds the old count
    uint16_t lo = pc.in(0x42);
    EXPECT_EQ(lo | pc.in(0x42) << 8, 1000 - 193);
    pc.out(0x43, 0xE8);
    EXPECT_EQ(pc.in(0x42), 0xB4);

    // Channel 0 runs the BIOS's 18.2 Hz square wave: by twos from 65536.
    pc.out(0x43, 0x00);
    lo = pc.in(0x40);
    EXPECT_EQ(lo | pc.in(0x40) << 8, 65536 - 2 * 2386);

    // Port 61h: the bits written, and the refresh bit turning over.
    pc.out(0x61, 0x0D);
    uint8_t a = pc.in(0x61), b = pc.in(0x61);
    EXPECT_EQ(a & 0x0F, 0x0D);
    EXPECT_EQ(b & 0x0F, 0x0D);
    EXPECT_EQ((a ^ b) & 0x10, 0x10);
}

}  // namespace
}  // namespace vpc
