// Turns the decoder's reports into the PC's input events.
//
// Two kinds of keyboard input arrive.  Legacy input (plain bytes, the
// classic escape sequences, xterm's modifyOtherKeys) says only "this key
// with these modifiers": the modifier latch turns that into presses and
// releases.  The kitty keyboard protocol reports real presses, repeats
// and releases, the modifier keys themselves included, and the lock
// states: those pass straight to the PC, so its shift flags are the
// host's.  Where the host's layout types a character the US layout of the
// PC would not give for that key (a '/' on Shift-7), the character is
// typed instead, with the held modifiers let go around it.
//
// Characters become the US-layout key that types them (Shift added as
// needed); characters without a key become CharEvents; characters code
// page 437 lacks are dropped.  Pasted text is typed the same way, with
// any physically held modifiers let go for its duration.  Mouse reports
// become MouseEvents in cell space at the centre of the cell; the buttons
// held follow presses and releases only, never the button bits of motion
// reports (rxvt-unicode's carry the last button clicked long after its
// release), and every press and release is an event of its own.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "frontend/common/modifier_latch.h"
#include "frontend/terminal/term_events.h"
#include "platform/frontend_interface.h"

namespace terminal {

// Reads which modifier keys are down right now (modkey bits), where the
// terminal can tell (the Linux console); no value where it cannot.
using ShiftStateReader = std::function<std::optional<uint8_t>()>;

class InputTranslator {
public:
    // Key reports that come as sequences have real press and release
    // events (the kitty protocol with event types is on).
    void setKittyEvents(bool on) { kitty_ = on; }
    bool kittyEvents() const { return kitty_; }
    // The PC screen's size in cells: mouse positions are kept inside it.
    void setScreenSize(int cols, int rows);
    void setShiftStateReader(ShiftStateReader reader) { shiftState_ = std::move(reader); }
    // The modifier bits of the terminal's motion reports are the host's
    // (xterm and most others), or stale and made up (rxvt-unicode: those
    // of the last click, or all three on plain motion).  Untrusted, motion
    // leaves the held modifiers alone.  A suspect motion report makes them
    // untrusted for good.
    void setMotionModifiersTrusted(bool trusted) { motionModifiersTrusted_ = trusted; }
    // What a legacy terminal's application keypad codes of the digit keys
    // (SS3 p-y, SS3 n) say about its Num Lock: on (xterm once mode 1035
    // is off, VTE, tmux: with Num Lock off they send the cursor forms
    // instead), or off (rxvt-unicode, which sends the digits themselves
    // with Num Lock on).  The PC's Num Lock is set to match before the
    // key, so the BIOS makes the keystroke the host's keypad meant; the
    // keypad 5 in its cursor role ("CSI E") says Num Lock is off.
    void setKeypadCodesMeanNumLock(bool on) { keypadCodesMeanNumLock_ = on; }

    void translate(const TermEvent& event, vpc::InputSink& sink);

    // A paste was cut short since the last call (the frontend rings the bell).
    bool takePasteTruncated() { return std::exchange(pasteTruncated_, false); }

private:
    void legacyKey(const KeyReport& r, vpc::InputSink& sink);
    void kittyKey(const KeyReport& r, vpc::InputSink& sink);
    void mouse(const MouseReport& m, vpc::InputSink& sink);
    // Types one character through the latch, as a legacy terminal's key.
    void typeChar(char32_t c, uint8_t modkeys, vpc::InputSink& sink);
    // Types `text` with every physically held modifier let go around it.
    void typeMasked(std::u32string_view text, vpc::InputSink& sink);
    void releasePhysical(uint8_t bits, vpc::InputSink& sink);
    void pressPhysical(uint8_t bits, vpc::InputSink& sink);
    // Brings the held modifiers in line with a report's modifier bits
    // (a release the terminal never reported, say after a focus change).
    void reconcile(uint8_t mods, vpc::InputSink& sink);
    void syncLocks(uint8_t mods, vpc::InputSink& sink);
    // A lock key pressed under the kitty protocol: its state toggles now,
    // as a PC's BIOS toggles it on the make code; the terminal's lock bits
    // may say so only with a later key.
    void toggleLock(vpc::Key key, uint8_t mods, vpc::InputSink& sink);
    // The state a legacy keypad report says the host's Num Lock is in.
    void followKeypad(KeypadForm form, vpc::InputSink& sink);
    void setLocks(vpc::LockEvent locks, vpc::InputSink& sink);
    bool capsOn() const { return locks_ && locks_->capsLock; }
    bool textMatchesKey(std::u32string_view text, vpc::Key key) const;

    bool kitty_ = false;
    int cols_ = 80, rows_ = 25;
    ShiftStateReader shiftState_;
    frontend::ModifierLatch latch_;
    uint8_t physical_ = 0;                 // modkey bits held, as kitty reports them
    std::bitset<0x200> down_;              // PC keys pressed through kitty and not released
    std::optional<vpc::LockEvent> locks_;  // the lock states last given to the PC
    bool inPaste_ = false;
    uint8_t maskedForPaste_ = 0;
    bool pasteTruncated_ = false;
    bool motionModifiersTrusted_ = true;
    bool keypadCodesMeanNumLock_ = true;
    uint8_t buttons_ = 0;   // the buttons held, from presses and releases only
    std::optional<vpc::MouseEvent> lastMouse_;
};

}  // namespace terminal
