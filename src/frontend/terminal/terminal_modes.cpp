// The terminal's mode sequences; see terminal_modes.h.
#include "frontend/terminal/terminal_modes.h"

namespace terminal {

std::string keyboardSetup(KeyboardProtocol keyboard) {
    switch (keyboard) {
        // The flags add up to 27, giving "ESC [ > 27 u". This pushes an entry on the terminal's
        // stack, and the teardown pops one, so the two must be sent in pairs.
        case KeyboardProtocol::Kitty: return "\x1b[>" + std::to_string(kKittyFlags) + "u";
        case KeyboardProtocol::ModifyOtherKeys: return "\x1b[>4;2m";
        case KeyboardProtocol::Legacy: break;
    }
    return {};
}

std::string keyboardTeardown(KeyboardProtocol keyboard) {
    switch (keyboard) {
        case KeyboardProtocol::Kitty: return "\x1b[<u";
        case KeyboardProtocol::ModifyOtherKeys: return "\x1b[>4m";
        case KeyboardProtocol::Legacy: break;
    }
    return {};
}

std::string setupSequence(const TerminalModes& modes) {
    std::string s = "\x1b[?1049h\x1b[?7l\x1b[?2004h";
    if (modes.mouse) s += "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
    // Mode 1035 is saved before it is reset; in the other order restoreSequence() would bring back
    // the reset state and not the user's.
    if (modes.applicationKeypad) s += "\x1b=\x1b[?1035s\x1b[?1035l";
    // The keyboard comes last because the kitty flags belong to the current screen, which must
    // already be the alternate one.
    return s + keyboardSetup(modes.keyboard);
}

std::string restoreSequence(const TerminalModes& modes) {
    // The kitty flags are kept per screen: popped before leaving the
    // alternate screen.
    std::string s = keyboardTeardown(modes.keyboard);
    if (modes.mouse) s += "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
    s += "\x1b[?2004l\x1b[?2026l";
    if (modes.applicationKeypad) s += "\x1b[?1035r\x1b>";
    s += "\x1b[0m";
    s += modes.cursor == CursorStyle::LinuxConsole ? "\x1b[?0c" : "\x1b[0 q";
    s += "\x1b[?25h\x1b[?7h\x1b[?1049l";
    return s;
}

}  // namespace terminal
