// The speaker's audio device: opened at the first tone, kept through
// short pauses, closed after two seconds of silence so that an idle
// program wakes nobody; on SDL's silent "dummy" audio output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/window/speaker.h"

namespace window {
namespace {

TEST(Speaker, DeviceLivesFromTheFirstToneToTwoSecondsOfSilence) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Speaker speaker;
    EXPECT_FALSE(speaker.deviceOpen());
    EXPECT_EQ(speaker.idle(0), UINT64_MAX);
    speaker.setTone(440, 0);
    ASSERT_TRUE(speaker.deviceOpen());
    EXPECT_EQ(speaker.idle(5'000'000), UINT64_MAX);   // sounding: stays open
    speaker.setTone(0, 6'000'000);
    EXPECT_EQ(speaker.idle(7'000'000), 6'000'000 + Speaker::kCloseAfterSilenceUs);
    speaker.setTone(1797, 7'500'000);                  // a click before the device closed
    speaker.setTone(0, 7'600'000);
    EXPECT_EQ(speaker.idle(9'000'000), 7'600'000 + Speaker::kCloseAfterSilenceUs);
    EXPECT_TRUE(speaker.deviceOpen());
    EXPECT_EQ(speaker.idle(9'600'000), UINT64_MAX);
    EXPECT_FALSE(speaker.deviceOpen());
    speaker.setTone(440, 10'000'000);                  // and opened again for the next tone
    EXPECT_TRUE(speaker.deviceOpen());
}

}  // namespace
}  // namespace window
