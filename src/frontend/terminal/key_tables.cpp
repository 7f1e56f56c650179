// The key tables of terminal input; see key_tables.h.
#include "frontend/terminal/key_tables.h"

#include <iterator>

#include "frontend/terminal/term_events.h"

namespace terminal {

namespace {

using vpc::Key;
using namespace termmod;

struct ByteKey {
    char final;
    Key key;
    uint8_t mods;
};

// Control bytes.  Ctrl-A to Ctrl-Z are the letters with Ctrl, except the
// ones a terminal sends for keys of their own: 08h and 7Fh for Backspace,
// 09h Tab, 0Dh Enter, 1Bh Esc.  0Ah (Ctrl-J) is what the PC itself gives
// for Ctrl-Enter, and that is the only way a legacy terminal can send it.
constexpr ByteKey kControlBytes[] = {
    {0x00, Key::Space, Ctrl},      {0x08, Key::Backspace, 0},   {0x09, Key::Tab, 0},
    {0x0A, Key::Enter, Ctrl},      {0x0D, Key::Enter, 0},       {0x1B, Key::Esc, 0},
    {0x1C, Key::Backslash, Ctrl},  {0x1D, Key::RBracket, Ctrl}, {0x1E, Key::D6, Ctrl},
    {0x1F, Key::Minus, Ctrl},      {0x7F, Key::Backspace, 0},
};

constexpr Key kLetters[26] = {
    Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
    Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
    Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z,
};

constexpr ByteKey kCsiFinals[] = {
    {'A', Key::Up, 0},    {'B', Key::Down, 0},  {'C', Key::Right, 0}, {'D', Key::Left, 0},
    {'H', Key::Home, 0},  {'F', Key::End, 0},   {'E', Key::Kp5, 0},   {'G', Key::Kp5, 0},
    {'P', Key::F1, 0},    {'Q', Key::F2, 0},    {'R', Key::F3, 0},    {'S', Key::F4, 0},
    {'Z', Key::Tab, Shift},
    // rxvt: Shift with the arrows.
    {'a', Key::Up, Shift}, {'b', Key::Down, Shift}, {'c', Key::Right, Shift}, {'d', Key::Left, Shift},
};

constexpr ByteKey kSs3Finals[] = {
    {'A', Key::Up, 0},    {'B', Key::Down, 0},  {'C', Key::Right, 0}, {'D', Key::Left, 0},
    {'H', Key::Home, 0},  {'F', Key::End, 0},   {'E', Key::Kp5, 0},
    {'P', Key::F1, 0},    {'Q', Key::F2, 0},    {'R', Key::F3, 0},    {'S', Key::F4, 0},
    {'M', Key::KpEnter, 0}, {'j', Key::KpMultiply, 0}, {'k', Key::KpPlus, 0},
    {'m', Key::KpMinus, 0}, {'n', Key::KpPeriod, 0},   {'o', Key::KpDivide, 0},
    {'p', Key::Kp0, 0}, {'q', Key::Kp1, 0}, {'r', Key::Kp2, 0}, {'s', Key::Kp3, 0},
    {'t', Key::Kp4, 0}, {'u', Key::Kp5, 0}, {'v', Key::Kp6, 0}, {'w', Key::Kp7, 0},
    {'x', Key::Kp8, 0}, {'y', Key::Kp9, 0},
    // rxvt: Ctrl with the arrows.
    {'a', Key::Up, Ctrl}, {'b', Key::Down, Ctrl}, {'c', Key::Right, Ctrl}, {'d', Key::Left, Ctrl},
};

struct NumberKey {
    int number;
    Key key;
    uint8_t mods;
};
// rxvt and the Linux console number Shift-F1 to Shift-F10 on from F11
// (23, 24, 25 ... 34), so Shift-F1 and Shift-F2 are F11 and F12 there.
constexpr NumberKey kTildeKeys[] = {
    {1, Key::Home, 0},    {2, Key::Insert, 0}, {3, Key::Delete, 0},  {4, Key::End, 0},
    {5, Key::PageUp, 0},  {6, Key::PageDown, 0}, {7, Key::Home, 0},  {8, Key::End, 0},
    {11, Key::F1, 0},     {12, Key::F2, 0},    {13, Key::F3, 0},     {14, Key::F4, 0},
    {15, Key::F5, 0},     {17, Key::F6, 0},    {18, Key::F7, 0},     {19, Key::F8, 0},
    {20, Key::F9, 0},     {21, Key::F10, 0},   {23, Key::F11, 0},    {24, Key::F12, 0},
    {25, Key::F3, Shift}, {26, Key::F4, Shift}, {28, Key::F5, Shift}, {29, Key::F6, Shift},
    {31, Key::F7, Shift}, {32, Key::F8, Shift}, {33, Key::F9, Shift}, {34, Key::F10, Shift},
};

struct CodeEntry {
    uint32_t code;
    Key key;
};
// Key codes with a PC key.  The kitty protocol gives keys without a
// character codes in the Private Use Area; both it and modifyOtherKeys
// report Enter, Tab, Backspace and Esc by their control characters.
constexpr CodeEntry kCodes[] = {
    {8, Key::Backspace},   {9, Key::Tab},          {13, Key::Enter},       {27, Key::Esc},
    {127, Key::Backspace},
    {57358, Key::CapsLock}, {57359, Key::ScrollLock}, {57360, Key::NumLock},
    {57361, Key::PrintScreen}, {57362, Key::Pause},
    {57399, Key::Kp0}, {57400, Key::Kp1}, {57401, Key::Kp2}, {57402, Key::Kp3},
    {57403, Key::Kp4}, {57404, Key::Kp5}, {57405, Key::Kp6}, {57406, Key::Kp7},
    {57407, Key::Kp8}, {57408, Key::Kp9}, {57409, Key::KpPeriod}, {57410, Key::KpDivide},
    {57411, Key::KpMultiply}, {57412, Key::KpMinus}, {57413, Key::KpPlus}, {57414, Key::KpEnter},
    // The keypad's second functions are the same PC keys; the BIOS reads
    // them by its Num Lock state, which follows the host's.
    {57417, Key::Kp4}, {57418, Key::Kp6}, {57419, Key::Kp8}, {57420, Key::Kp2},
    {57421, Key::Kp9}, {57422, Key::Kp3}, {57423, Key::Kp7}, {57424, Key::Kp1},
    {57425, Key::Kp0}, {57426, Key::KpPeriod}, {57427, Key::Kp5},
    {57441, Key::LShift}, {57442, Key::LCtrl}, {57443, Key::LAlt},
    {57447, Key::RShift}, {57448, Key::RCtrl}, {57449, Key::RAlt},
};

constexpr uint32_t kPrivateUseFirst = 0xE000;
constexpr uint32_t kPrivateUseLast = 0xF8FF;

std::optional<KeyForm> findByte(const ByteKey* begin, const ByteKey* end, char c) {
    for (const ByteKey* k = begin; k != end; ++k)
        if (k->final == c) return KeyForm{k->key, k->mods};
    return std::nullopt;
}

}  // namespace

std::optional<KeyForm> controlByteKey(uint8_t byte) {
    if (auto k = findByte(std::begin(kControlBytes), std::end(kControlBytes), char(byte))) return k;
    if (byte >= 0x01 && byte <= 0x1A) return KeyForm{kLetters[byte - 1], Ctrl};
    return std::nullopt;
}

std::optional<KeyForm> csiFinalKey(char final) {
    return findByte(std::begin(kCsiFinals), std::end(kCsiFinals), final);
}

std::optional<KeyForm> ss3Key(char final) {
    return findByte(std::begin(kSs3Finals), std::end(kSs3Finals), final);
}

std::optional<KeyForm> tildeKey(int number) {
    for (const NumberKey& k : kTildeKeys)
        if (k.number == number) return KeyForm{k.key, k.mods};
    return std::nullopt;
}

std::optional<vpc::Key> linuxConsoleFKey(char final) {
    if (final < 'A' || final > 'E') return std::nullopt;
    constexpr Key keys[] = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5};
    return keys[final - 'A'];
}

CodeKey keyForCode(uint32_t code) {
    for (const CodeEntry& e : kCodes)
        if (e.code == code) return {CodeKind::Key, e.key};
    if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return {CodeKind::Ignored, Key::None};
    if (code < 0x20 || code == 0x7F || code > 0x10FFFF) return {CodeKind::Ignored, Key::None};
    return {CodeKind::Character, Key::None};
}

}  // namespace terminal
