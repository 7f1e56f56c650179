// The modifier latch shared by the frontends.
#include <gtest/gtest.h>

#include "event_notation.h"
#include "frontend/common/modifier_latch.h"

namespace frontend {
namespace {

using terminal::testing::RecordingSink;

TEST(ModifierLatch, PressesBeforeAndReleasesOnlyWhatIsNoLongerHeld) {
    ModifierLatch latch;
    RecordingSink sink;
    // The modifiers stay down after the tap, so the next call starts from this latched set.
    latch.tap(vpc::Key::A, modkey::LCtrl | modkey::LShift, sink);
    EXPECT_EQ(sink.text(), "+Ctrl +LShift +a -a");
    EXPECT_EQ(latch.latched(), modkey::LCtrl | modkey::LShift);

    sink.events.clear();
    // Going from Ctrl+LShift to LShift+RAlt, only the difference is sent: LShift is in both sets
    // and yields no event.
    latch.tap(vpc::Key::B, modkey::LShift | modkey::RAlt, sink);
    EXPECT_EQ(sink.text(), "-Ctrl +RAlt +b -b");

    sink.events.clear();
    // Asking for the set already held must send nothing.
    latch.hold(modkey::LShift | modkey::RAlt, sink);
    EXPECT_EQ(sink.text(), "");

    sink.events.clear();
    latch.releaseAll(sink);
    EXPECT_EQ(sink.text(), "-LShift -RAlt");
    EXPECT_EQ(latch.latched(), 0);
}

TEST(ModifierLatch, KeysAndBitsCorrespond) {
    // RAlt must stay below 0x80: a uint8_t shifted past that becomes 0 and the loop would never
    // end.
    for (uint8_t bit = 1; bit <= modkey::RAlt; bit <<= 1) {
        const vpc::Key key = modifierKeyOf(bit);
        EXPECT_TRUE(vpc::isModifier(key));
        EXPECT_EQ(modifierBitOf(key), bit);
    }
    EXPECT_EQ(modifierBitOf(vpc::Key::A), 0);
}

}  // namespace
}  // namespace frontend
