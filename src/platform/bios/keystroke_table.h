// The keystroke words of the PC keyboard: for every key, the word the BIOS
// puts into the keyboard buffer when it is pressed alone, with Shift, with
// Ctrl and with Alt (scan code in the high byte, character in the low
// byte), as an enhanced (101/102-key) keyboard BIOS makes them.
//
// Words that only the enhanced read functions (INT 16h 10h/11h) report
// and that have scan code 84h or below are held in the buffer with the
// fill-in character F0h; 10h/11h turn it into 00h and the classic
// functions 00h/01h drop such words, as they drop every word whose scan
// code lies above 84h.  The grey keys carry E0h as their character;
// the classic functions report them with 00h.
#pragma once

#include <cstdint>
#include <optional>

namespace vpc::keystroke {

// Which toggle changes what a key types.
enum class KeyKind : uint8_t {
    Plain,    // neither
    Letter,   // Caps Lock swaps its normal and Shift words
    Keypad,   // Num Lock swaps them; with Alt a digit key adds to the Alt code
};

struct Row {
    uint8_t scan;       // make code
    bool extended;      // sent after an E0h prefix
    KeyKind kind;
    uint16_t normal, shift, ctrl, alt;   // 0: that combination types nothing
};

// The character byte that marks a word only the enhanced functions give.
inline constexpr uint8_t kFillIn = 0xF0;
constexpr uint16_t enhancedOnly(uint8_t scan) { return uint16_t(scan << 8 | kFillIn); }

// The row of a key, or nullptr for a key that types nothing by itself
// (the shift and lock keys, Pause, SysReq).
const Row* findRow(uint8_t scan, bool extended);

// The word `row` types with the shift flags (BIOS byte 0017h) `flags1`:
// Alt before Ctrl before Shift; Caps Lock and Num Lock as `row.kind`
// says.  0 when the combination types nothing.  The keypad digits with
// Alt are not words: the caller builds the Alt code from them.
uint16_t wordFor(const Row& row, uint8_t flags1);

// The digit a keypad key stands for with Alt held (Kp7 -> 7), if any.
std::optional<uint8_t> keypadDigit(const Row& row);

// A buffered word as INT 16h functions 10h/11h report it.
uint16_t enhancedForm(uint16_t word);
// A buffered word as functions 00h/01h report it; no value for a word
// they drop.
std::optional<uint16_t> classicForm(uint16_t word);

}  // namespace vpc::keystroke
