// The keystroke table and its reading; see keystroke_table.h.
#include "platform/bios/keystroke_table.h"

#include "platform/core/bios_data_area.h"

namespace vpc::keystroke {

namespace {

constexpr KeyKind P = KeyKind::Plain;
constexpr KeyKind L = KeyKind::Letter;
constexpr KeyKind K = KeyKind::Keypad;
constexpr bool E0 = true;
constexpr bool NP = false;   // no prefix
constexpr uint16_t no = 0;
constexpr uint16_t (*enh)(uint8_t) = enhancedOnly;

// One row per key.  Keypad digit keys have no Alt word: with Alt held
// they add their digit to the Alt code (BIOS byte 0019h).
constexpr Row kRows[] = {
    // scan  E0? kind  normal   Shift    Ctrl     Alt
    {0x01,  NP,  P,    0x011B,  0x011B,  0x011B,  enh(0x01)},   // Esc
    {0x02,  NP,  P,    0x0231,  0x0221,  no,      0x7800},      // 1 !
    {0x03,  NP,  P,    0x0332,  0x0340,  0x0300,  0x7900},      // 2 @
    {0x04,  NP,  P,    0x0433,  0x0423,  no,      0x7A00},      // 3 #
    {0x05,  NP,  P,    0x0534,  0x0524,  no,      0x7B00},      // 4 $
    {0x06,  NP,  P,    0x0635,  0x0625,  no,      0x7C00},      // 5 %
    {0x07,  NP,  P,    0x0736,  0x075E,  0x071E,  0x7D00},      // 6 ^
    {0x08,  NP,  P,    0x0837,  0x0826,  no,      0x7E00},      // 7 &
    {0x09,  NP,  P,    0x0938,  0x092A,  no,      0x7F00},      // 8 *
    {0x0A,  NP,  P,    0x0A39,  0x0A28,  no,      0x8000},      // 9 (
    {0x0B,  NP,  P,    0x0B30,  0x0B29,  no,      0x8100},      // 0 )
    {0x0C,  NP,  P,    0x0C2D,  0x0C5F,  0x0C1F,  0x8200},      // - _
    {0x0D,  NP,  P,    0x0D3D,  0x0D2B,  no,      0x8300},      // = +
    {0x0E,  NP,  P,    0x0E08,  0x0E08,  0x0E7F,  enh(0x0E)},   // Backspace
    {0x0F,  NP,  P,    0x0F09,  0x0F00,  0x9400,  0xA500},      // Tab
    {0x10,  NP,  L,    0x1071,  0x1051,  0x1011,  0x1000},      // Q
    {0x11,  NP,  L,    0x1177,  0x1157,  0x1117,  0x1100},      // W
    {0x12,  NP,  L,    0x1265,  0x1245,  0x1205,  0x1200},      // E
    {0x13,  NP,  L,    0x1372,  0x1352,  0x1312,  0x1300},      // R
    {0x14,  NP,  L,    0x1474,  0x1454,  0x1414,  0x1400},      // T
    {0x15,  NP,  L,    0x1579,  0x1559,  0x1519,  0x1500},      // Y
    {0x16,  NP,  L,    0x1675,  0x1655,  0x1615,  0x1600},      // U
    {0x17,  NP,  L,    0x1769,  0x1749,  0x1709,  0x1700},      // I
    {0x18,  NP,  L,    0x186F,  0x184F,  0x180F,  0x1800},      // O
    {0x19,  NP,  L,    0x1970,  0x1950,  0x1910,  0x1900},      // P
    {0x1A,  NP,  P,    0x1A5B,  0x1A7B,  0x1A1B,  enh(0x1A)},   // [ {
    {0x1B,  NP,  P,    0x1B5D,  0x1B7D,  0x1B1D,  enh(0x1B)},   // ] }
    {0x1C,  NP,  P,    0x1C0D,  0x1C0D,  0x1C0A,  enh(0x1C)},   // Enter
    {0x1E,  NP,  L,    0x1E61,  0x1E41,  0x1E01,  0x1E00},      // A
    {0x1F,  NP,  L,    0x1F73,  0x1F53,  0x1F13,  0x1F00},      // S
    {0x20,  NP,  L,    0x2064,  0x2044,  0x2004,  0x2000},      // D
    {0x21,  NP,  L,    0x2166,  0x2146,  0x2106,  0x2100},      // F
    {0x22,  NP,  L,    0x2267,  0x2247,  0x2207,  0x2200},      // G
    {0x23,  NP,  L,    0x2368,  0x2348,  0x2308,  0x2300},      // H
    {0x24,  NP,  L,    0x246A,  0x244A,  0x240A,  0x2400},      // J
    {0x25,  NP,  L,    0x256B,  0x254B,  0x250B,  0x2500},      // K
    {0x26,  NP,  L,    0x266C,  0x264C,  0x260C,  0x2600},      // L
    {0x27,  NP,  P,    0x273B,  0x273A,  no,      enh(0x27)},   // ; :
    {0x28,  NP,  P,    0x2827,  0x2822,  no,      enh(0x28)},   // ' "
    {0x29,  NP,  P,    0x2960,  0x297E,  no,      enh(0x29)},   // ` ~
    {0x2B,  NP,  P,    0x2B5C,  0x2B7C,  0x2B1C,  enh(0x2B)},   // \ |
    {0x2C,  NP,  L,    0x2C7A,  0x2C5A,  0x2C1A,  0x2C00},      // Z
    {0x2D,  NP,  L,    0x2D78,  0x2D58,  0x2D18,  0x2D00},      // X
    {0x2E,  NP,  L,    0x2E63,  0x2E43,  0x2E03,  0x2E00},      // C
    {0x2F,  NP,  L,    0x2F76,  0x2F56,  0x2F16,  0x2F00},      // V
    {0x30,  NP,  L,    0x3062,  0x3042,  0x3002,  0x3000},      // B
    {0x31,  NP,  L,    0x316E,  0x314E,  0x310E,  0x3100},      // N
    {0x32,  NP,  L,    0x326D,  0x324D,  0x320D,  0x3200},      // M
    {0x33,  NP,  P,    0x332C,  0x333C,  no,      enh(0x33)},   // , <
    {0x34,  NP,  P,    0x342E,  0x343E,  no,      enh(0x34)},   // . >
    {0x35,  NP,  P,    0x352F,  0x353F,  no,      enh(0x35)},   // / ?
    {0x37,  NP,  P,    0x372A,  0x372A,  0x9600,  enh(0x37)},   // keypad *
    {0x39,  NP,  P,    0x3920,  0x3920,  0x3920,  0x3920},      // Space
    {0x3B,  NP,  P,    0x3B00,  0x5400,  0x5E00,  0x6800},      // F1
    {0x3C,  NP,  P,    0x3C00,  0x5500,  0x5F00,  0x6900},      // F2
    {0x3D,  NP,  P,    0x3D00,  0x5600,  0x6000,  0x6A00},      // F3
    {0x3E,  NP,  P,    0x3E00,  0x5700,  0x6100,  0x6B00},      // F4
    {0x3F,  NP,  P,    0x3F00,  0x5800,  0x6200,  0x6C00},      // F5
    {0x40,  NP,  P,    0x4000,  0x5900,  0x6300,  0x6D00},      // F6
    {0x41,  NP,  P,    0x4100,  0x5A00,  0x6400,  0x6E00},      // F7
    {0x42,  NP,  P,    0x4200,  0x5B00,  0x6500,  0x6F00},      // F8
    {0x43,  NP,  P,    0x4300,  0x5C00,  0x6600,  0x7000},      // F9
    {0x44,  NP,  P,    0x4400,  0x5D00,  0x6700,  0x7100},      // F10
    {0x47,  NP,  K,    0x4700,  0x4737,  0x7700,  no},          // keypad 7 Home
    {0x48,  NP,  K,    0x4800,  0x4838,  0x8D00,  no},          // keypad 8 Up
    {0x49,  NP,  K,    0x4900,  0x4939,  0x8400,  no},          // keypad 9 PgUp
    {0x4A,  NP,  P,    0x4A2D,  0x4A2D,  0x8E00,  enh(0x4A)},   // keypad -
    {0x4B,  NP,  K,    0x4B00,  0x4B34,  0x7300,  no},          // keypad 4 Left
    {0x4C,  NP,  K,    enh(0x4C), 0x4C35, 0x8F00, no},          // keypad 5
    {0x4D,  NP,  K,    0x4D00,  0x4D36,  0x7400,  no},          // keypad 6 Right
    {0x4E,  NP,  P,    0x4E2B,  0x4E2B,  0x9000,  enh(0x4E)},   // keypad +
    {0x4F,  NP,  K,    0x4F00,  0x4F31,  0x7500,  no},          // keypad 1 End
    {0x50,  NP,  K,    0x5000,  0x5032,  0x9100,  no},          // keypad 2 Down
    {0x51,  NP,  K,    0x5100,  0x5133,  0x7600,  no},          // keypad 3 PgDn
    {0x52,  NP,  K,    0x5200,  0x5230,  0x9200,  no},          // keypad 0 Ins
    {0x53,  NP,  K,    0x5300,  0x532E,  0x9300,  no},          // keypad . Del
    {0x56,  NP,  P,    0x565C,  0x567C,  no,      no},          // key 102 (\ | on US)
    {0x57,  NP,  P,    0x8500,  0x8700,  0x8900,  0x8B00},      // F11
    {0x58,  NP,  P,    0x8600,  0x8800,  0x8A00,  0x8C00},      // F12
    // The keys sent after E0h: keypad Enter and /, Print Screen (alone or
    // with Shift it prints the screen instead), the grey cursor block.
    {0x1C,  E0,  P,    0xE00D,  0xE00D,  0xE00A,  0xA600},      // keypad Enter
    {0x35,  E0,  P,    0xE02F,  0xE02F,  0x9500,  0xA400},      // keypad /
    {0x37,  E0,  P,    no,      no,      0x7200,  no},          // Print Screen
    {0x47,  E0,  P,    0x47E0,  0x47E0,  0x77E0,  0x9700},      // Home
    {0x48,  E0,  P,    0x48E0,  0x48E0,  0x8DE0,  0x9800},      // Up
    {0x49,  E0,  P,    0x49E0,  0x49E0,  0x84E0,  0x9900},      // PgUp
    {0x4B,  E0,  P,    0x4BE0,  0x4BE0,  0x73E0,  0x9B00},      // Left
    {0x4D,  E0,  P,    0x4DE0,  0x4DE0,  0x74E0,  0x9D00},      // Right
    {0x4F,  E0,  P,    0x4FE0,  0x4FE0,  0x75E0,  0x9F00},      // End
    {0x50,  E0,  P,    0x50E0,  0x50E0,  0x91E0,  0xA000},      // Down
    {0x51,  E0,  P,    0x51E0,  0x51E0,  0x76E0,  0xA100},      // PgDn
    {0x52,  E0,  P,    0x52E0,  0x52E0,  0x92E0,  0xA200},      // Ins
    {0x53,  E0,  P,    0x53E0,  0x53E0,  0x93E0,  0xA300},      // Del
};

}  // namespace

const Row* findRow(uint8_t scan, bool extended) {
    for (const Row& r : kRows)
        if (r.scan == scan && r.extended == extended) return &r;
    return nullptr;
}

uint16_t wordFor(const Row& row, uint8_t flags1) {
    namespace s1 = bda::shift1;
    if (flags1 & s1::Alt) return row.alt;
    if (flags1 & s1::Ctrl) return row.ctrl;
    bool shifted = (flags1 & (s1::LeftShift | s1::RightShift)) != 0;
    if (row.kind == KeyKind::Letter && (flags1 & s1::CapsLock)) shifted = !shifted;
    if (row.kind == KeyKind::Keypad && (flags1 & s1::NumLock)) shifted = !shifted;
    return shifted ? row.shift : row.normal;
}

std::optional<uint8_t> keypadDigit(const Row& row) {
    const uint8_t ch = uint8_t(row.shift);
    if (row.kind != KeyKind::Keypad || ch < '0' || ch > '9') return std::nullopt;
    return uint8_t(ch - '0');
}

uint16_t enhancedForm(uint16_t word) {
    const uint8_t scan = uint8_t(word >> 8);
    if (scan != 0 && uint8_t(word) == kFillIn) return uint16_t(scan << 8);
    return word;
}

std::optional<uint16_t> classicForm(uint16_t word) {
    const uint8_t scan = uint8_t(word >> 8);
    const uint8_t ch = uint8_t(word);
    if (scan == 0xE0) {
        // Keypad Enter (also with Ctrl) and keypad /: their main-block twins.
        const uint8_t twin = (ch == 0x0D || ch == 0x0A) ? 0x1C : 0x35;
        return uint16_t(twin << 8 | ch);
    }
    if (scan > 0x84) return std::nullopt;
    if (scan != 0 && ch == kFillIn) return std::nullopt;
    // Scan code 0 is a character typed with Alt and the keypad: it stays.
    if (scan != 0 && ch == 0xE0) return uint16_t(scan << 8);
    return word;
}

}  // namespace vpc::keystroke
