// The keystroke-word to key-code table, with the shift flags at read time.
#include <gtest/gtest.h>

#include "platform/core/bios_data_area.h"
#include "runtime/key_codes.h"

namespace rt {
namespace {

// Shift flags as passed to keyCodeOf beside the keystroke word. They are separate because the word
// alone can be ambiguous: 011Bh is Esc, Shift-Esc or Ctrl-Esc depending on them.
constexpr uint8_t kNone = 0;
constexpr uint8_t kShift = vpc::bda::shift1::LeftShift;
constexpr uint8_t kCtrl = vpc::bda::shift1::Ctrl;

// The high byte of a word is the scan code, the low byte the character, and both are needed. 0E08h
// is Backspace but 2308h is Ctrl-H; 092Ah is a typed star but 372Ah the keypad's. A low byte of
// E0h marks the grey keys, so 47E0h is Home like 4700h, yet with scan code 0 it is the character
// E0h itself.
TEST(KeyCodes, EveryNamedCodeFromItsKeystrokeWord) {
    struct Case { uint16_t word; uint8_t flags; int code; };
    // Codes can run on where the words do not: F10 is 4400h but F11 is 8500h, so the ends of each
    // range are listed. Ctrl codes follow the control character: 2B1Ch gives 576 + 28 = 604.
    const Case cases[] = {
        {0x0000, kNone, key::None},
        {0x1E61, kNone, 'a'}, {0x1E41, kShift, 'A'}, {0x0231, kNone, '1'}, {0x0920, kNone, ' '},
        {0x00E0, kNone, 0xE0}, {0x0082, kNone, 0x82},             // characters typed without a key
        {0x092A, kShift, '*'}, {0x372A, kNone, key::KeypadStar},  // the keypad keys are named
        {0x4A2D, kNone, key::KeypadMinus}, {0x4E2B, kNone, key::KeypadPlus}, {0x0C2D, kNone, '-'},
        {0x011B, kNone, key::Esc}, {0x011B, kShift, key::ShiftEsc}, {0x011B, kCtrl, key::CtrlEsc},
        {0x1C0D, kNone, key::Enter}, {0x1C0D, kShift, key::ShiftEnter}, {0xE00D, kNone, key::Enter},
        {0x1C0A, kCtrl, key::CtrlEnter}, {0xE00A, kCtrl, key::CtrlEnter},
        {0x0E08, kNone, key::Backspace}, {0x0E08, kShift, key::ShiftBackspace}, {0x0E7F, kCtrl, key::CtrlBackspace},
        {0x0F09, kNone, key::Tab}, {0x0F00, kShift, key::ShiftTab},
        {0x4700, kNone, key::Home}, {0x47E0, kNone, key::Home}, {0x4800, kNone, key::Up}, {0x48E0, kNone, key::Up},
        {0x4900, kNone, key::PgUp}, {0x4B00, kNone, key::Left}, {0x4D00, kNone, key::Right},
        {0x4F00, kNone, key::End}, {0x5000, kNone, key::Down}, {0x5100, kNone, key::PgDn},
        {0x5200, kNone, key::Ins}, {0x5300, kNone, key::Del}, {0x53E0, kNone, key::Del},
        {0x7200, kCtrl, key::CtrlPrtSc}, {0x7700, kCtrl, key::CtrlHome}, {0x8400, kCtrl, key::CtrlPgUp},
        {0x7300, kCtrl, key::CtrlLeft}, {0x7400, kCtrl, key::CtrlRight}, {0x7500, kCtrl, key::CtrlEnd},
        {0x7600, kCtrl, key::CtrlPgDn}, {0x73E0, kCtrl, key::CtrlLeft},
        {0x3920, kShift, key::ShiftSpace}, {0x3920, kCtrl, key::CtrlSpace},
        {0x1E01, kCtrl, key::ctrl('A')}, {0x2C1A, kCtrl, key::ctrl('Z')}, {0x2308, kCtrl, key::ctrl('H')},
        {0x320D, kCtrl, key::ctrl('M')}, {0x1709, kCtrl, key::ctrl('I')}, {0x2B1C, kCtrl, 604},
        {0x1E00, kNone, key::alt('A')}, {0x2C00, kNone, key::alt('Z')}, {0x7800, kNone, key::alt('1')},
        {0x8100, kNone, key::alt('0')},
        {0x3B00, kNone, key::f(1)}, {0x4400, kNone, key::f(10)}, {0x8500, kNone, key::f(11)}, {0x8600, kNone, key::f(12)},
        {0x5E00, kCtrl, key::CtrlF1}, {0x8A00, kCtrl, key::CtrlF1 + 11},
        {0x6800, kNone, key::AltF1}, {0x8C00, kNone, key::AltF1 + 11},
        {0x5400, kShift, key::ShiftF1}, {0x8800, kShift, key::ShiftF1 + 11},
        {0x0003, kNone, key::FieldClick}, {0x0004, kNone, key::Cancel}, {0x0005, kNone, key::LookUp},
        {0x0006, kNone, key::Quit}, {0x0007, kNone, key::Drag}, {0x0009, kNone, key::Add},
        {0x000A, kNone, key::Change}, {0x000B, kNone, key::Delete}, {0x000C, kNone, key::NamedKey},
        {0x0118, kNone, key::Private14},
        {0x8D00, kCtrl, key::None}, {0x1A1B, kCtrl, key::None},   // keys without a code
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyCodeOf(c.word, c.flags), c.code) << std::hex << c.word << " flags " << int(c.flags);
}

// Pins the numbers themselves. The table above mostly compares against the same named constants,
// so a wrong constant could pass there unnoticed. The four kinds of F12 lie 512 apart: 2060 plain,
// 2572 with Ctrl, 3084 with Alt and 3596 with Shift.
TEST(KeyCodes, NamedValuesMatchTheTable) {
    EXPECT_EQ(key::ctrl('A'), 577);
    EXPECT_EQ(key::ctrl('Z'), 602);
    EXPECT_EQ(key::f(12), 2060);
    EXPECT_EQ(key::CtrlF1 + 11, 2572);
    EXPECT_EQ(key::AltF1 + 11, 3084);
    EXPECT_EQ(key::ShiftF1 + 11, 3596);
}

}  // namespace
}  // namespace rt
