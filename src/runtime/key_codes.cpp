// The conversion from keystroke words to key codes; see key_codes.h.
#include "runtime/key_codes.h"

#include "platform/core/bios_data_area.h"

namespace rt {

namespace {

namespace sf = vpc::bda::shift1;

// Keys named by their scan code alone (the character byte is 0 or E0h for
// the grey duplicates): cursor block, Ins/Del, Ctrl forms, Shift-Tab.
struct ScanCode {
    uint8_t scan;
    int code;
};

constexpr ScanCode kByScan[] = {
    {0x47, key::Home},      {0x48, key::Up},        {0x49, key::PgUp},     {0x4B, key::Left},
    {0x4D, key::Right},     {0x4F, key::End},       {0x50, key::Down},     {0x51, key::PgDn},
    {0x52, key::Ins},       {0x53, key::Del},       {0x0F, key::ShiftTab}, {0x72, key::CtrlPrtSc},
    {0x77, key::CtrlHome},  {0x84, key::CtrlPgUp},  {0x73, key::CtrlLeft}, {0x74, key::CtrlRight},
    {0x75, key::CtrlEnd},   {0x76, key::CtrlPgDn},
    // F1-F10 and their Shift, Ctrl and Alt forms; F11 and F12 below.
    {0x3B, key::F1 + 0},    {0x3C, key::F1 + 1},    {0x3D, key::F1 + 2},   {0x3E, key::F1 + 3},
    {0x3F, key::F1 + 4},    {0x40, key::F1 + 5},    {0x41, key::F1 + 6},   {0x42, key::F1 + 7},
    {0x43, key::F1 + 8},    {0x44, key::F1 + 9},    {0x85, key::F1 + 10},  {0x86, key::F1 + 11},
    {0x54, key::ShiftF1 + 0}, {0x55, key::ShiftF1 + 1}, {0x56, key::ShiftF1 + 2}, {0x57, key::ShiftF1 + 3},
    {0x58, key::ShiftF1 + 4}, {0x59, key::ShiftF1 + 5}, {0x5A, key::ShiftF1 + 6}, {0x5B, key::ShiftF1 + 7},
    {0x5C, key::ShiftF1 + 8}, {0x5D, key::ShiftF1 + 9}, {0x87, key::ShiftF1 + 10}, {0x88, key::ShiftF1 + 11},
    {0x5E, key::CtrlF1 + 0}, {0x5F, key::CtrlF1 + 1}, {0x60, key::CtrlF1 + 2}, {0x61, key::CtrlF1 + 3},
    {0x62, key::CtrlF1 + 4}, {0x63, key::CtrlF1 + 5}, {0x64, key::CtrlF1 + 6}, {0x65, key::CtrlF1 + 7},
    {0x66, key::CtrlF1 + 8}, {0x67, key::CtrlF1 + 9}, {0x89, key::CtrlF1 + 10}, {0x8A, key::CtrlF1 + 11},
    {0x68, key::AltF1 + 0}, {0x69, key::AltF1 + 1}, {0x6A, key::AltF1 + 2}, {0x6B, key::AltF1 + 3},
    {0x6C, key::AltF1 + 4}, {0x6D, key::AltF1 + 5}, {0x6E, key::AltF1 + 6}, {0x6F, key::AltF1 + 7},
    {0x70, key::AltF1 + 8}, {0x71, key::AltF1 + 9}, {0x8B, key::AltF1 + 10}, {0x8C, key::AltF1 + 11},
    // Alt with a letter: the letter key's scan code, character 0.
    {0x10, key::alt('Q')}, {0x11, key::alt('W')}, {0x12, key::alt('E')}, {0x13, key::alt('R')},
    {0x14, key::alt('T')}, {0x15, key::alt('Y')}, {0x16, key::alt('U')}, {0x17, key::alt('I')},
    {0x18, key::alt('O')}, {0x19, key::alt('P')}, {0x1E, key::alt('A')}, {0x1F, key::alt('S')},
    {0x20, key::alt('D')}, {0x21, key::alt('F')}, {0x22, key::alt('G')}, {0x23, key::alt('H')},
    {0x24, key::alt('J')}, {0x25, key::alt('K')}, {0x26, key::alt('L')}, {0x2C, key::alt('Z')},
    {0x2D, key::alt('X')}, {0x2E, key::alt('C')}, {0x2F, key::alt('V')}, {0x30, key::alt('B')},
    {0x31, key::alt('N')}, {0x32, key::alt('M')},
    // Alt with a digit: scan codes 78h-81h for 1-9, 0.
    {0x78, key::alt('1')}, {0x79, key::alt('2')}, {0x7A, key::alt('3')}, {0x7B, key::alt('4')},
    {0x7C, key::alt('5')}, {0x7D, key::alt('6')}, {0x7E, key::alt('7')}, {0x7F, key::alt('8')},
    {0x80, key::alt('9')}, {0x81, key::alt('0')},
};

// Keys whose character is a control character or a keypad sign: named by
// the whole word, with Shift and Ctrl forms taken from the shift flags.
struct WordCode {
    uint16_t word;
    int plain, shifted, ctrl;
};

constexpr WordCode kByWord[] = {
    {0x011B, key::Esc, key::ShiftEsc, key::CtrlEsc},
    {0x1C0D, key::Enter, key::ShiftEnter, key::CtrlEnter},
    {0xE00D, key::Enter, key::ShiftEnter, key::CtrlEnter},        // keypad Enter
    {0x1C0A, key::CtrlEnter, key::CtrlEnter, key::CtrlEnter},
    {0xE00A, key::CtrlEnter, key::CtrlEnter, key::CtrlEnter},
    {0x0E08, key::Backspace, key::ShiftBackspace, key::CtrlBackspace},
    {0x0E7F, key::CtrlBackspace, key::CtrlBackspace, key::CtrlBackspace},
    {0x0F09, key::Tab, key::ShiftTab, key::Tab},
    {0x372A, key::KeypadStar, key::KeypadStar, key::KeypadStar},
    {0x4A2D, key::KeypadMinus, key::KeypadMinus, key::KeypadMinus},
    {0x4E2B, key::KeypadPlus, key::KeypadPlus, key::KeypadPlus},
    {0x3920, ' ', key::ShiftSpace, key::CtrlSpace},
    {0x2B1C, key::CtrlBackslash, key::CtrlBackslash, key::CtrlBackslash},
    {0x0118, key::Private14, key::Private14, key::Private14},
};

}  // namespace

int keyCodeOf(uint16_t word, uint8_t shiftFlags) {
    if (word == 0) return key::None;
    const uint8_t scan = uint8_t(word >> 8);
    const uint8_t ch = uint8_t(word);
    const bool shift = (shiftFlags & (sf::LeftShift | sf::RightShift)) != 0;
    const bool ctrl = (shiftFlags & sf::Ctrl) != 0;

    for (const WordCode& w : kByWord)
        if (w.word == word) return ctrl ? w.ctrl : shift ? w.shifted : w.plain;

    // The mouse library's private keys: scan code 0, a control character.
    if (scan == 0 && ch < 32) return ch;

    // Extended keys: character 0, or E0h with a scan code (grey keys).
    if (ch == 0 || (ch == 0xE0 && scan != 0)) {
        for (const ScanCode& s : kByScan)
            if (s.scan == scan) return s.code;
        return key::None;
    }

    // Ctrl with a letter: character 1-26 on the letter's key.
    if (ch >= 1 && ch <= 26 && scan != 0) return key::CtrlBase + 'A' + ch - 1;
    if (ch < 32) return key::None;
    return ch;
}

}  // namespace rt
