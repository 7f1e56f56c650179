// What the keyboard check makes of a key: Ctrl letters and function keys
// become named keys (or the key-name table's word for their name), the
// debug key the quit word, Alt letters hot requests (plain letters while
// a pop-up is open); everything else passes unchanged.
#include <array>
#include <string>

#include "mouse/ml2.h"

namespace mouse {

namespace {

// Scan codes of Alt-A to Alt-Z.
constexpr std::array<uint8_t, 26> kAltScans = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                               0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                               0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct FunctionKeys {
    uint8_t first;        // F1-F10
    uint8_t f11;          // F11, F12
    const char* prefix;
    bool unshifted;
};
constexpr std::array<FunctionKeys, 4> kFunctionKeys = {{{0x3B, 0x85, "", true},
                                                        {0x54, 0x87, "SHFT_", false},
                                                        {0x5E, 0x89, "CTRL_", false},
                                                        {0x68, 0x8B, "ALT_", false}}};

// The name of a function key's scan code, or empty.
std::string functionKeyName(uint8_t scan) {
    for (const FunctionKeys& f : kFunctionKeys) {
        int n = 0;
        if (scan >= f.first && scan < f.first + 10)
            n = scan - f.first + 1;
        else if (scan == f.f11 || scan == f.f11 + 1)
            n = scan - f.f11 + 11;
        if (n != 0) return std::string(f.prefix) + "F" + std::to_string(n) + (f.unshifted ? "_KEY" : "");
    }
    return {};
}

}  // namespace

uint16_t mapKey(Ml2& ml2, uint16_t key, bool& swallow) {
    MouseGroup g = ml2.group();
    const uint8_t scan = uint8_t(key >> 8), chr = uint8_t(key);
    swallow = false;
    if (chr != 0) {
        // Ctrl-A .. Ctrl-Z: the character is the letter's number, the
        // scan code the letter's key.
        if (chr >= 1 && chr <= 26 && scan == kAltScans[size_t(chr - 1)]) {
            g.HOTNAME = std::string("CTRL_") + char('A' + chr - 1);
            return word::kNamedKey;
        }
        return key;
    }
    if (g.DEBUGKEY != 0 && key == uint16_t(int16_t(g.DEBUGKEY))) return word::kQuit;
    for (size_t i = 0; i < kAltScans.size(); ++i) {
        if (scan != kAltScans[i]) continue;
        const char letter = char('A' + i);
        if (g.POPUPMODE != 0) return uint16_t(uint8_t(letter));
        ml2.hot().REQUEST = letter;
        ml2.driver().ALTPRESSTICK = 0;
        swallow = true;
        return 0;
    }
    const std::string name = functionKeyName(scan);
    if (!name.empty()) {
        g.HOTNAME = name;
        return ml2.lookup(name).value_or(word::kNamedKey);
    }
    return key;
}

}  // namespace mouse
