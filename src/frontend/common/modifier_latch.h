// Modifier keys for input that reports no key releases.
//
// A legacy terminal says "Ctrl+Right" in one report: there is no moment
// at which Ctrl went down or came up.  The PC, and the program on it, see
// modifiers as keys held down (the BIOS shift flags), so the latch turns
// such a report into presses: the modifiers reported with a key are
// pressed before the key is pressed and released, and they stay down
// until the next input event.  Before delivering that event the latch
// releases the modifiers it no longer carries, so a program that reads
// the shift flags while handling a key sees the modifiers of that key.
//
// Input with real press and release events (a graphical window, the
// kitty keyboard protocol) does not use the latch.
#pragma once

#include <cstdint>

#include "platform/frontend_interface.h"

namespace frontend {

// The physical modifier keys as bits of a set.
namespace modkey {
inline constexpr uint8_t LShift = 0x01;
inline constexpr uint8_t RShift = 0x02;
inline constexpr uint8_t LCtrl = 0x04;
inline constexpr uint8_t RCtrl = 0x08;
inline constexpr uint8_t LAlt = 0x10;
inline constexpr uint8_t RAlt = 0x20;
inline constexpr uint8_t AnyShift = LShift | RShift;
inline constexpr uint8_t AnyCtrl = LCtrl | RCtrl;
inline constexpr uint8_t AnyAlt = LAlt | RAlt;
}  // namespace modkey

// The key of one modkey bit, and the bit of a modifier key (0 for others).
vpc::Key modifierKeyOf(uint8_t bit);
uint8_t modifierBitOf(vpc::Key key);

class ModifierLatch {
public:
    // Makes exactly `held` (modkey bits) be down: releases the latched
    // modifiers not in it, then presses the missing ones.
    void hold(uint8_t held, vpc::InputSink& sink);
    // A key reported with modifiers `held`: hold(held), then the key's
    // press and release.  The modifiers stay latched.
    void tap(vpc::Key key, uint8_t held, vpc::InputSink& sink);
    // Releases everything latched.
    void releaseAll(vpc::InputSink& sink) { hold(0, sink); }

    uint8_t latched() const { return latched_; }

private:
    uint8_t latched_ = 0;
};

}  // namespace frontend
