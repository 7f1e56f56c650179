// The physical keys of a PC/AT enhanced (101/102-key) keyboard.
//
// A key is named by its scan code set 1 make code; keys that the keyboard
// sends with an E0h prefix (the grey cursor block, right Ctrl and Alt,
// keypad Enter and /) carry kExtended.  Frontends report presses and
// releases of these keys; the BIOS keyboard logic turns them into
// keystroke words and shift flags exactly as a PC would.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vpc {

inline constexpr uint16_t kExtended = 0x100;

enum class Key : uint16_t {
    None = 0,
    Esc = 0x01,
    D1 = 0x02, D2, D3, D4, D5, D6, D7, D8, D9, D0,
    Minus = 0x0C, Equals = 0x0D, Backspace = 0x0E, Tab = 0x0F,
    Q = 0x10, W, E, R, T, Y, U, I, O, P,
    LBracket = 0x1A, RBracket = 0x1B, Enter = 0x1C, LCtrl = 0x1D,
    A = 0x1E, S, D, F, G, H, J, K, L,
    Semicolon = 0x27, Quote = 0x28, Backquote = 0x29, LShift = 0x2A, Backslash = 0x2B,
    Z = 0x2C, X, C, V, B, N, M,
    Comma = 0x33, Period = 0x34, Slash = 0x35, RShift = 0x36, KpMultiply = 0x37,
    LAlt = 0x38, Space = 0x39, CapsLock = 0x3A,
    F1 = 0x3B, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    NumLock = 0x45, ScrollLock = 0x46,
    Kp7 = 0x47, Kp8 = 0x48, Kp9 = 0x49, KpMinus = 0x4A,
    Kp4 = 0x4B, Kp5 = 0x4C, Kp6 = 0x4D, KpPlus = 0x4E,
    Kp1 = 0x4F, Kp2 = 0x50, Kp3 = 0x51, Kp0 = 0x52, KpPeriod = 0x53,
    SysReq = 0x54, Key102 = 0x56, F11 = 0x57, F12 = 0x58,

    KpEnter = kExtended | 0x1C,
    RCtrl = kExtended | 0x1D,
    KpDivide = kExtended | 0x35,
    PrintScreen = kExtended | 0x37,
    RAlt = kExtended | 0x38,
    Pause = kExtended | 0x45,   // sent as E1 1D 45 on real hardware
    Home = kExtended | 0x47,
    Up = kExtended | 0x48,
    PageUp = kExtended | 0x49,
    Left = kExtended | 0x4B,
    Right = kExtended | 0x4D,
    End = kExtended | 0x4F,
    Down = kExtended | 0x50,
    PageDown = kExtended | 0x51,
    Insert = kExtended | 0x52,
    Delete = kExtended | 0x53,
};

constexpr uint8_t scanCode(Key k) { return uint8_t(uint16_t(k) & 0xFF); }
constexpr bool isExtended(Key k) { return (uint16_t(k) & kExtended) != 0; }

constexpr bool isModifier(Key k) {
    return k == Key::LShift || k == Key::RShift || k == Key::LCtrl || k == Key::RCtrl ||
           k == Key::LAlt || k == Key::RAlt;
}

// The script and documentation name of a key ("Enter", "KP7", "a", "F12").
std::string_view keyName(Key k);
// The key a name stands for; case matters only for single letters, which
// name the same key in either case.
std::optional<Key> keyFromName(std::string_view name);

// How to type a CP437 character on a US keyboard: the key and whether
// Shift is held.  No value for characters without a key of their own;
// those are typed as a CharEvent (Alt and the keypad, on a real PC).
struct KeyStroke {
    Key key;
    bool shift;
};
std::optional<KeyStroke> keyForChar(uint8_t cp437);

}  // namespace vpc
