// What the keyboard itself sends for a key event: scan code set 1 bytes.
// A press (and each typematic repeat) sends the make code, a release the
// break code (make | 80h); the grey keys send E0h first.  Pause sends
// E1 1D 45 E1 9D C5 on its press and nothing on release, or E0 46 E0 C6
// (Break) while Ctrl is held; Print Screen sends SysReq (54h) while Alt
// is held, as the keyboard does.  The fake Shift bytes a real keyboard
// wraps around grey keys are not sent: the BIOS ignores them anyway.
#pragma once

#include <array>
#include <cstdint>

#include "platform/frontend_interface.h"

namespace vpc {

struct ScanBytes {
    std::array<uint8_t, 6> bytes{};
    uint8_t count = 0;

    void add(uint8_t b) { bytes[count++] = b; }
    const uint8_t* begin() const { return bytes.data(); }
    const uint8_t* end() const { return bytes.data() + count; }
};

namespace scan_byte {
inline constexpr uint8_t Extended = 0xE0;
inline constexpr uint8_t PausePrefix = 0xE1;
inline constexpr uint8_t Break = 0x80;   // or'ed into the make code on release
}  // namespace scan_byte

// `ctrlHeld` and `altHeld`: whether the keyboard has either key down.
ScanBytes scanBytesFor(const KeyEvent& event, bool ctrlHeld, bool altHeld);

}  // namespace vpc
