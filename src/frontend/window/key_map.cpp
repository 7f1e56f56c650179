// The one table from host key positions to PC keys; see key_map.h.
#include "frontend/window/key_map.h"

#include <array>

namespace window {

namespace {

using vpc::Key;

// Turns SDL scan codes into PC keys with one array lookup. The pairs are kept as a readable list,
// which makeTable spreads at compile time into an array indexed by scan code; pcKeyOf then only
// checks the bound and reads it. isKeypadKey works on PC keys, so a host code has to go through
// pcKeyOf first.
struct Pair {
    SDL_Scancode host;
    Key pc;
};

// The order of the pairs does not matter while each host code appears once. Host keys may share a
// PC key: NONUSHASH and BACKSLASH both give Backslash, KP_COMMA gives KpPeriod like KP_PERIOD, and
// MODE gives RAlt.
constexpr Pair kPairs[] = {
    {SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_B, Key::B}, {SDL_SCANCODE_C, Key::C}, {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_E, Key::E}, {SDL_SCANCODE_F, Key::F}, {SDL_SCANCODE_G, Key::G}, {SDL_SCANCODE_H, Key::H},
    {SDL_SCANCODE_I, Key::I}, {SDL_SCANCODE_J, Key::J}, {SDL_SCANCODE_K, Key::K}, {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_M, Key::M}, {SDL_SCANCODE_N, Key::N}, {SDL_SCANCODE_O, Key::O}, {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_Q, Key::Q}, {SDL_SCANCODE_R, Key::R}, {SDL_SCANCODE_S, Key::S}, {SDL_SCANCODE_T, Key::T},
    {SDL_SCANCODE_U, Key::U}, {SDL_SCANCODE_V, Key::V}, {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_X, Key::X},
    {SDL_SCANCODE_Y, Key::Y}, {SDL_SCANCODE_Z, Key::Z},
    {SDL_SCANCODE_1, Key::D1}, {SDL_SCANCODE_2, Key::D2}, {SDL_SCANCODE_3, Key::D3}, {SDL_SCANCODE_4, Key::D4},
    {SDL_SCANCODE_5, Key::D5}, {SDL_SCANCODE_6, Key::D6}, {SDL_SCANCODE_7, Key::D7}, {SDL_SCANCODE_8, Key::D8},
    {SDL_SCANCODE_9, Key::D9}, {SDL_SCANCODE_0, Key::D0},
    {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_ESCAPE, Key::Esc}, {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals}, {SDL_SCANCODE_LEFTBRACKET, Key::LBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RBracket}, {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_NONUSHASH, Key::Backslash}, {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Quote}, {SDL_SCANCODE_GRAVE, Key::Backquote}, {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period}, {SDL_SCANCODE_SLASH, Key::Slash}, {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
    {SDL_SCANCODE_NONUSBACKSLASH, Key::Key102},
    {SDL_SCANCODE_F1, Key::F1}, {SDL_SCANCODE_F2, Key::F2}, {SDL_SCANCODE_F3, Key::F3}, {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5}, {SDL_SCANCODE_F6, Key::F6}, {SDL_SCANCODE_F7, Key::F7}, {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9}, {SDL_SCANCODE_F10, Key::F10}, {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen}, {SDL_SCANCODE_SYSREQ, Key::SysReq},
    {SDL_SCANCODE_SCROLLLOCK, Key::ScrollLock}, {SDL_SCANCODE_PAUSE, Key::Pause},
    {SDL_SCANCODE_INSERT, Key::Insert}, {SDL_SCANCODE_HOME, Key::Home}, {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_DELETE, Key::Delete}, {SDL_SCANCODE_END, Key::End}, {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_NUMLOCKCLEAR, Key::NumLock}, {SDL_SCANCODE_KP_DIVIDE, Key::KpDivide},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KpMultiply}, {SDL_SCANCODE_KP_MINUS, Key::KpMinus},
    {SDL_SCANCODE_KP_PLUS, Key::KpPlus}, {SDL_SCANCODE_KP_ENTER, Key::KpEnter}, {SDL_SCANCODE_KP_1, Key::Kp1},
    {SDL_SCANCODE_KP_2, Key::Kp2}, {SDL_SCANCODE_KP_3, Key::Kp3}, {SDL_SCANCODE_KP_4, Key::Kp4},
    {SDL_SCANCODE_KP_5, Key::Kp5}, {SDL_SCANCODE_KP_6, Key::Kp6}, {SDL_SCANCODE_KP_7, Key::Kp7},
    {SDL_SCANCODE_KP_8, Key::Kp8}, {SDL_SCANCODE_KP_9, Key::Kp9}, {SDL_SCANCODE_KP_0, Key::Kp0},
    {SDL_SCANCODE_KP_PERIOD, Key::KpPeriod}, {SDL_SCANCODE_KP_COMMA, Key::KpPeriod},
    {SDL_SCANCODE_LCTRL, Key::LCtrl}, {SDL_SCANCODE_LSHIFT, Key::LShift}, {SDL_SCANCODE_LALT, Key::LAlt},
    {SDL_SCANCODE_RCTRL, Key::RCtrl}, {SDL_SCANCODE_RSHIFT, Key::RShift}, {SDL_SCANCODE_RALT, Key::RAlt},
    {SDL_SCANCODE_MODE, Key::RAlt},   // AltGr on some layouts
};

constexpr std::array<Key, SDL_NUM_SCANCODES> makeTable() {
    // Codes without a pair keep Key's zero value, so the lookup gives Key::None for them only
    // while that enumerator is zero.
    std::array<Key, SDL_NUM_SCANCODES> table{};
    // A host code listed twice would silently take its later pair.
    for (const Pair& p : kPairs) table[size_t(p.host)] = p.pc;
    return table;
}

// As a constexpr value it is built by the compiler, and a pair whose code lies outside the array
// stops the build.
constexpr std::array<Key, SDL_NUM_SCANCODES> kTable = makeTable();

}  // namespace

vpc::Key pcKeyOf(SDL_Scancode code) {
    // As an unsigned index a negative code becomes a huge number, so the one comparison below
    // covers both ends.
    const auto index = size_t(code);
    // SDL_SCANCODE_A is 4, so it reads kTable[4] and gives Key::A; SDL_NUM_SCANCODES is one past
    // the end and gives Key::None.
    return index < kTable.size() ? kTable[index] : Key::None;
}

// The host's keypad comma arrives here as KpPeriod and so counts as a keypad key too.
bool isKeypadKey(vpc::Key key) {
    switch (key) {
        case Key::Kp0: case Key::Kp1: case Key::Kp2: case Key::Kp3: case Key::Kp4: case Key::Kp5:
        case Key::Kp6: case Key::Kp7: case Key::Kp8: case Key::Kp9: case Key::KpPeriod: case Key::KpPlus:
        case Key::KpMinus: case Key::KpMultiply: case Key::KpDivide: case Key::KpEnter:
            return true;
        // Num Lock ends here, as do Home and the arrows, which have Key values apart from the
        // keypad digits.
        default: return false;
    }
}

}  // namespace window
