// Scan code bytes of key events; see scan_bytes.h.
#include "platform/bios/scan_bytes.h"

namespace vpc {

ScanBytes scanBytesFor(const KeyEvent& event, bool ctrlHeld, bool altHeld) {
    ScanBytes out;
    const bool release = event.action == KeyAction::Release;
    Key key = event.key;
    if (key == Key::None) return out;

    if (key == Key::Pause) {
        // No break code and no repeat: the whole sequence goes on press.
        if (event.action != KeyAction::Press) return out;
        if (ctrlHeld) {
            for (uint8_t b : {0xE0, 0x46, 0xE0, 0xC6}) out.add(b);
        } else {
            for (uint8_t b : {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}) out.add(b);
        }
        return out;
    }
    if (key == Key::PrintScreen && altHeld) key = Key::SysReq;

    if (isExtended(key)) out.add(scan_byte::Extended);
    out.add(uint8_t(scanCode(key) | (release ? scan_byte::Break : 0)));
    return out;
}

}  // namespace vpc
