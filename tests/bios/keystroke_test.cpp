// The keystroke words the BIOS delivers for every key the program knows
// by a key code, alone and with Shift, Ctrl and Alt, through the enhanced
// (10h) and classic (00h) read functions, and with the lock keys.
#include <string>

#include "bios_fixture.h"

namespace vpc::bios_test {
namespace {

using mod::Alt;
using mod::Ctrl;
using mod::Shift;
// Checks the 16-bit word that each key leaves in the BIOS keyboard buffer, with the scan code in
// the high byte and the character in the low byte. Tables of cases go through expectAll(), which
// types each key with the fixture's tap() and takes the word back with next(), once per read
// function. Buffer, shift flags and lock state last for a whole test, so each step has to remove
// what it typed before the next one starts. Alt keypad codes and characters without keys do not
// fit the tables and are typed step by step.
constexpr std::optional<uint16_t> kDropped = std::nullopt;

// One key with its modifiers, a sum of the mod bits, and the word expected from each read
// function. The enhanced word is not optional, so a key that types nothing cannot be a case here.
struct Case {
    Key key;
    int mods;
    uint16_t enhanced;                   // what function 10h returns
    // No value means that the classic check must find the buffer empty, as for Ctrl-Up, whose word
    // 8DE0h only the enhanced functions report.
    std::optional<uint16_t> classic;     // what function 00h returns
};

std::string describe(const Case& c) {
    char buf[64];
    // The name is copied into a std::string so that %s gets terminated text; the temporary lives
    // until the call is over. Modifiers print as their sum, so Ctrl with Alt shows as 6.
    std::snprintf(buf, sizeof buf, "%s mods %d", std::string(keyName(c.key)).c_str(), c.mods);
    return buf;
}

class Keystrokes : public BiosFixture {
protected:
    // Types every case twice, because reading a word removes it and each read function needs one
    // of its own.
    void expectAll(const Case* begin, const Case* end) {
        for (const Case* c = begin; c != end; ++c) {
            tap(c->key, c->mods);
            EXPECT_EQ(next(true), c->enhanced) << describe(*c);
            tap(c->key, c->mods);
            EXPECT_EQ(next(false), c->classic) << describe(*c);
            // Asking through the enhanced functions also proves that a word the classic ones do
            // not report is gone: had 8DE0h merely been hidden, it would turn up here.
            EXPECT_FALSE(next(true)) << describe(*c) << ": one keystroke only";
        }
    }
    // N is deduced from the array, so a table can grow without a count to keep in step.
    template <size_t N>
    void expectAll(const Case (&cases)[N]) {
        expectAll(cases, cases + N);
    }
};

TEST_F(Keystrokes, NamedKeysAndTheirShiftAndCtrlForms) {
    // Grey keys show where the two reads differ: Home is 47E0h enhanced and 4700h classic, and
    // keypad Enter turns from E00Dh into 1C0Dh. A zero character does not by itself mean a dropped
    // word: keypad 7 gives 4700h to both reads, while keypad 5 with 4C00h reaches only the
    // enhanced one.
    const Case cases[] = {
        {Key::Esc, 0, 0x011B, 0x011B},          {Key::Enter, 0, 0x1C0D, 0x1C0D},
        {Key::Backspace, 0, 0x0E08, 0x0E08},    {Key::Tab, 0, 0x0F09, 0x0F09},
        {Key::KpMultiply, 0, 0x372A, 0x372A},   {Key::KpMinus, 0, 0x4A2D, 0x4A2D},
        {Key::KpPlus, 0, 0x4E2B, 0x4E2B},
        // The keypad with Num Lock off and the grey cursor block.
        {Key::Kp7, 0, 0x4700, 0x4700},          {Key::Home, 0, 0x47E0, 0x4700},
        {Key::Kp8, 0, 0x4800, 0x4800},          {Key::Up, 0, 0x48E0, 0x4800},
        {Key::Kp9, 0, 0x4900, 0x4900},          {Key::PageUp, 0, 0x49E0, 0x4900},
        {Key::Kp4, 0, 0x4B00, 0x4B00},          {Key::Left, 0, 0x4BE0, 0x4B00},
        {Key::Kp6, 0, 0x4D00, 0x4D00},          {Key::Right, 0, 0x4DE0, 0x4D00},
        {Key::Kp1, 0, 0x4F00, 0x4F00},          {Key::End, 0, 0x4FE0, 0x4F00},
        {Key::Kp2, 0, 0x5000, 0x5000},          {Key::Down, 0, 0x50E0, 0x5000},
        {Key::Kp3, 0, 0x5100, 0x5100},          {Key::PageDown, 0, 0x51E0, 0x5100},
        {Key::Kp0, 0, 0x5200, 0x5200},          {Key::Insert, 0, 0x52E0, 0x5200},
        {Key::KpPeriod, 0, 0x5300, 0x5300},     {Key::Delete, 0, 0x53E0, 0x5300},
        {Key::Kp5, 0, 0x4C00, kDropped},        {Key::KpEnter, 0, 0xE00D, 0x1C0D},
        {Key::KpDivide, 0, 0xE02F, 0x352F},
        // Shift: the same words (the program tells them by the shift flags).
        {Key::Esc, Shift, 0x011B, 0x011B},      {Key::Enter, Shift, 0x1C0D, 0x1C0D},
        {Key::Backspace, Shift, 0x0E08, 0x0E08}, {Key::Tab, Shift, 0x0F00, 0x0F00},
        {Key::Space, Shift, 0x3920, 0x3920},    {Key::Up, Shift, 0x48E0, 0x4800},
        // Ctrl.
        {Key::Esc, Ctrl, 0x011B, 0x011B},       {Key::Enter, Ctrl, 0x1C0A, 0x1C0A},
        {Key::KpEnter, Ctrl, 0xE00A, 0x1C0A},   {Key::Backspace, Ctrl, 0x0E7F, 0x0E7F},
        {Key::PrintScreen, Ctrl, 0x7200, 0x7200}, {Key::Space, Ctrl, 0x3920, 0x3920},
        {Key::Kp7, Ctrl, 0x7700, 0x7700},       {Key::Home, Ctrl, 0x77E0, 0x7700},
        {Key::Kp9, Ctrl, 0x8400, 0x8400},       {Key::PageUp, Ctrl, 0x84E0, 0x8400},
        {Key::Kp4, Ctrl, 0x7300, 0x7300},       {Key::Left, Ctrl, 0x73E0, 0x7300},
        {Key::Kp6, Ctrl, 0x7400, 0x7400},       {Key::Right, Ctrl, 0x74E0, 0x7400},
        {Key::Kp1, Ctrl, 0x7500, 0x7500},       {Key::End, Ctrl, 0x75E0, 0x7500},
        {Key::Kp3, Ctrl, 0x7600, 0x7600},       {Key::PageDown, Ctrl, 0x76E0, 0x7600},
        {Key::Backslash, Ctrl, 0x2B1C, 0x2B1C}, {Key::LBracket, Ctrl, 0x1A1B, 0x1A1B},
        {Key::D2, Ctrl, 0x0300, 0x0300},        {Key::D6, Ctrl, 0x071E, 0x071E},
        {Key::Minus, Ctrl, 0x0C1F, 0x0C1F},
        // Enhanced-only words: the classic read removes them unseen.
        {Key::Up, Ctrl, 0x8DE0, kDropped},      {Key::Kp8, Ctrl, 0x8D00, kDropped},
        {Key::Tab, Ctrl, 0x9400, kDropped},     {Key::KpDivide, Ctrl, 0x9500, kDropped},
        {Key::Tab, Alt, 0xA500, kDropped},      {Key::Up, Alt, 0x9800, kDropped},
        {Key::Esc, Alt, 0x0100, kDropped},      {Key::Backspace, Alt, 0x0E00, kDropped},
        {Key::Enter, Alt, 0x1C00, kDropped},    {Key::LBracket, Alt, 0x1A00, kDropped},
        {Key::Semicolon, Alt, 0x2700, kDropped}, {Key::KpMinus, Alt, 0x4A00, kDropped},
        {Key::KpEnter, Alt, 0xA600, kDropped},
        // Classic Alt words.
        {Key::Minus, Alt, 0x8200, 0x8200},      {Key::Equals, Alt, 0x8300, 0x8300},
        {Key::Space, Alt, 0x3920, 0x3920},
    };
    expectAll(cases);
}

TEST_F(Keystrokes, PrintableCharactersOnTheirKeys) {
    // Codes 32 to 126 are the printable ASCII characters. The locks must be off, since Caps Lock
    // would swap the case of the letters.
    for (unsigned ch = 32; ch < 127; ++ch) {
        auto stroke = keyForChar(uint8_t(ch));
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(stroke) << ch;
        tap(stroke->key, stroke->shift ? Shift : 0);
        // The shift binds tighter than the OR, so the scan code fills the high byte: the A key,
        // 1Eh, gives 1E61h for a and 1E41h for A.
        EXPECT_EQ(next(), uint16_t(scanCode(stroke->key) << 8 | ch)) << ch;
    }
}

TEST_F(Keystrokes, CtrlAndAltWithLettersAndDigits) {
    // Ctrl-A to Ctrl-Z: the letter's scan code with characters 01h-1Ah.
    const uint16_t ctrlWords[26] = {0x1E01, 0x3002, 0x2E03, 0x2004, 0x1205, 0x2106, 0x2207, 0x2308, 0x1709,
                                    0x240A, 0x250B, 0x260C, 0x320D, 0x310E, 0x180F, 0x1910, 0x1011, 0x1312,
                                    0x1F13, 0x1414, 0x1615, 0x2F16, 0x1117, 0x2D18, 0x1519, 0x2C1A};
    for (int i = 0; i < 26; ++i) {
        // Dereferenced unchecked; PrintableCharactersOnTheirKeys asserts that every lowercase
        // letter has a key.
        const Key k = keyForChar(uint8_t('a' + i))->key;
        tap(k, Ctrl);
        EXPECT_EQ(next(false), ctrlWords[i]) << char('A' + i);
        tap(k, Ctrl | Shift);
        // Adding Shift to Ctrl changes nothing in the word.
        EXPECT_EQ(next(), ctrlWords[i]) << "Ctrl-Shift-" << char('A' + i);
        tap(k, Alt);
        // Alt keeps the scan code and clears the character, so 1E01h becomes 1E00h.
        EXPECT_EQ(next(false), ctrlWords[i] & 0xFF00) << "Alt-" << char('A' + i);
        tap(k, Alt | Ctrl);
        // Alt wins over Ctrl: the word is the one Alt gives alone.
        EXPECT_EQ(next(), ctrlWords[i] & 0xFF00) << "Ctrl-Alt-" << char('A' + i);
    }
    // Listed in keyboard order, with 0 after 9, because the expected codes run on along the row.
    const Key digits[10] = {Key::D1, Key::D2, Key::D3, Key::D4, Key::D5,
                            Key::D6, Key::D7, Key::D8, Key::D9, Key::D0};
    for (int i = 0; i < 10; ++i) {
        tap(digits[i], Alt);
        // These are not the digits' own scan codes but a separate run: Alt-1 gives 7800h and
        // Alt-0, at index 9, gives 8100h.
        EXPECT_EQ(next(false), uint16_t((0x78 + i) << 8)) << "Alt-digit " << i;
    }
}

TEST_F(Keystrokes, FunctionKeysWithEveryModifier) {
    const Key keys[12] = {Key::F1, Key::F2, Key::F3, Key::F4,  Key::F5,  Key::F6,
                          Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12};
    // In each row F1 to F10 run on without a gap, while F11 and F12 come from a separate block
    // that starts at 85h and moves up by two per modifier.
    const uint8_t plain[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86};
    const uint8_t shift[12] = {0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x87, 0x88};
    const uint8_t ctrl[12] = {0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x89, 0x8A};
    const uint8_t alt[12] = {0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x8B, 0x8C};
    for (int i = 0; i < 12; ++i) {
        // F11 and F12 exist for the enhanced functions only.
        auto classic = [&](uint8_t scan) { return i < 10 ? std::optional<uint16_t>(scan << 8) : kDropped; };
        // Function keys have no character, so the low byte is zero in all the words.
        const Case cases[] = {
            {keys[i], 0, uint16_t(plain[i] << 8), classic(plain[i])},
            {keys[i], Shift, uint16_t(shift[i] << 8), classic(shift[i])},
            {keys[i], Ctrl, uint16_t(ctrl[i] << 8), classic(ctrl[i])},
            {keys[i], Alt, uint16_t(alt[i] << 8), classic(alt[i])},
        };
        expectAll(cases);
    }
}

TEST_F(Keystrokes, CharactersWithoutKeysAndTheAltKeypadCode) {
    // CharEvent: word 00xxh, reported unchanged by both functions; E0h
    // and F0h stay characters although they mark grey keys and fill-ins.
    for (unsigned ch : {0x80u, 0x82u, 0xE0u, 0xF0u, 0xFFu}) {
        EXPECT_EQ(keyboard.accept(CharEvent{uint8_t(ch)}), InputDevice::Result::Taken);
        // The classic read leaves 00E0h alone, although it turns the E0h of a grey key such as
        // 47E0h into zero.
        EXPECT_EQ(next(false), uint16_t(ch)) << ch;
    }
    // Alt held, keypad 1 3 0, Alt released: character 130 (modulo 256).
    struct AltCode { std::initializer_list<Key> digits; std::optional<uint16_t> word; };
    // The digits are read as a decimal number: 2, 2, 4 is 224, or E0h, and 2, 5, 6 is 256, which
    // wraps to 0.
    const AltCode codes[] = {
        {{Key::Kp1, Key::Kp3, Key::Kp0}, 0x0082},
        {{Key::Kp2, Key::Kp2, Key::Kp4}, 0x00E0},
        {{Key::Kp2, Key::Kp5, Key::Kp6}, std::nullopt},   // 256: code 0 types nothing
        {{Key::Kp6, Key::Kp5}, 0x0041},
    };
    for (const AltCode& c : codes) {
        press(Key::LAlt);
        // Tapped without modifiers because Alt is already down; passing Alt here would also
        // release it after the first digit and end the code early.
        for (Key k : c.digits) tap(k);
        EXPECT_FALSE(next()) << "nothing before Alt comes up";
        release(Key::LAlt);
        EXPECT_EQ(next(false), c.word);
    }
    // A key other than a keypad digit ends the code.
    press(Key::LAlt);
    // The 6 is discarded when A types its own Alt word at once, and the 5 then starts a new code.
    // The result is character 5, not 65.
    tap(Key::Kp6);
    tap(Key::A);
    tap(Key::Kp5);
    release(Key::LAlt);
    EXPECT_EQ(next(), 0x1E00);
    EXPECT_EQ(next(), 0x0005);
}

TEST_F(Keystrokes, NumLockAndCapsLock) {
    // The first flag is Num Lock, the second Caps Lock. The event sets the state without typing a
    // word.
    keyboard.accept(LockEvent{true, false});
    // Shift reverses Num Lock on the keypad, so keypad 7 gives 4737h alone and 4700h with Shift.
    // Ctrl and the grey Home key are unaffected.
    const Case numLock[] = {
        {Key::Kp7, 0, 0x4737, 0x4737},     {Key::Kp5, 0, 0x4C35, 0x4C35},
        {Key::Kp0, 0, 0x5230, 0x5230},     {Key::KpPeriod, 0, 0x532E, 0x532E},
        {Key::Kp7, Shift, 0x4700, 0x4700}, {Key::Kp2, Shift, 0x5000, 0x5000},
        {Key::Home, 0, 0x47E0, 0x4700},    {Key::Kp7, Ctrl, 0x7700, 0x7700},
    };
    expectAll(numLock);
    EXPECT_FALSE(bda8(bda::kShiftFlags1) & bda::shift1::Insert) << "keypad 0 as a digit toggles nothing";

    keyboard.accept(LockEvent{false, true});
    // Caps Lock reverses Shift for letters only: A gives 41h alone and 61h with Shift, while 1 and
    // the semicolon stay as they are. Keypad 7 is back to 4700h, which shows that Num Lock went
    // off.
    const Case capsLock[] = {
        {Key::A, 0, 0x1E41, 0x1E41},       {Key::A, Shift, 0x1E61, 0x1E61},
        {Key::A, Ctrl, 0x1E01, 0x1E01},    {Key::D1, 0, 0x0231, 0x0231},
        {Key::Semicolon, 0, 0x273B, 0x273B}, {Key::Kp7, 0, 0x4700, 0x4700},
    };
    expectAll(capsLock);
}

}  // namespace
}  // namespace vpc::bios_test
