// The tables that name the keys in what terminals send: control bytes,
// the final bytes of CSI and SS3 sequences, the numbers of "CSI n ~", and
// the key codes of the kitty keyboard protocol.  Each lookup gives the PC
// key and the modifiers the form itself implies (rxvt's Ctrl arrows, the
// Ctrl of a control byte).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc_keys.h"

namespace terminal {

struct KeyForm {
    vpc::Key key;
    uint8_t mods;   // termmod bits implied by the form
};

// A byte below 20h or 7Fh outside any sequence.
std::optional<KeyForm> controlByteKey(uint8_t byte);
// "CSI [params] X" for a letter X (cursor keys, Home, End, F1-F4, back-tab,
// rxvt's shifted arrows).
std::optional<KeyForm> csiFinalKey(char final);
// "SS3 X": cursor keys, F1-F4, the keypad in application mode, rxvt's
// Ctrl arrows.
std::optional<KeyForm> ss3Key(char final);
// "CSI n ~": the editing block and F1-F12, in xterm's and rxvt's numbers,
// and the shifted F3-F10 of rxvt and the Linux console.
std::optional<KeyForm> tildeKey(int number);
// The Linux console's F1-F5: "CSI [ A" to "CSI [ E".
std::optional<vpc::Key> linuxConsoleFKey(char final);

// A key code of the kitty protocol or of xterm's modifyOtherKeys.
enum class CodeKind : uint8_t {
    Key,         // a PC key (Enter, a keypad key, a modifier)
    Ignored,     // a key the PC has not got (Super, media keys, F13...)
    Character,   // a character: the translator finds its key
};
struct CodeKey {
    CodeKind kind;
    vpc::Key key;
};
CodeKey keyForCode(uint32_t code);

}  // namespace terminal
