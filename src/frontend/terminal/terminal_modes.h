// The modes the frontend switches the terminal into, and the sequences
// that switch them on and back off.  The restore sequence undoes every
// mode the setup sequence sets, whichever of them the terminal knew.
#pragma once

#include <string>

#include "frontend/terminal/screen_renderer.h"

namespace terminal {

enum class KeyboardProtocol : uint8_t { Legacy, ModifyOtherKeys, Kitty };

// The kitty protocol's enhancements asked for: disambiguate escape codes,
// report event types (repeats and releases), report all keys as escape
// codes (so the modifier keys themselves are seen), report associated
// text (what the host's layout types with the key).
inline constexpr unsigned kKittyFlags = 1 | 2 | 8 | 16;

struct TerminalModes {
    bool mouse = true;
    KeyboardProtocol keyboard = KeyboardProtocol::Legacy;
    CursorStyle cursor = CursorStyle::Decscusr;
    // The keypad in application mode, so its keys come as keypad codes
    // rather than as the digits and operators of the main keys.  Not on
    // the Linux console, whose application keypad sends F1-F4's codes for
    // the operators.
    bool applicationKeypad = true;
};

// What switches the keyboard protocol on, and off again (empty for Legacy).
std::string keyboardSetup(KeyboardProtocol keyboard);
std::string keyboardTeardown(KeyboardProtocol keyboard);
// Alternate screen, autowrap off, bracketed paste, mouse reports (button
// presses 1000, motion with a button held 1002, any motion 1003 so the
// PC's pointer follows the mouse without a button, in SGR form 1006), the
// application keypad (DECKPAM, with xterm's mode 1035 saved and reset, so
// that Num Lock on does not turn the keypad back into digits) and the
// keyboard protocol.  A terminal without 1003 still reports drags; one
// without 1035 or without saving modes ignores both.
std::string setupSequence(const TerminalModes& modes);
// Everything back: keyboard protocol popped, mouse and paste off,
// synchronized output ended, mode 1035 as it was, the numeric keypad
// (DECKPNM), colours reset, cursor shape default and visible, autowrap
// on, main screen.
std::string restoreSequence(const TerminalModes& modes);

// Asks for the kitty protocol's flags and then the primary device
// attributes, which every terminal answers: when that answer comes, any
// kitty answer has come before it.  Sent last of the start-up queries.
inline constexpr std::string_view kFeatureQuery = "\x1b[?u\x1b[c";
// Asks whether the terminal takes a direct colour: sets one as the
// background, asks for the colours in force (DECRQSS for SGR, answered
// "DCS 1 $ r ... m ST" with the colour as it was taken) and resets them.
// A terminal that only has a palette answers with a palette colour, or
// not at all.
inline constexpr std::string_view kDirectColourQuery = "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[m";

}  // namespace terminal
