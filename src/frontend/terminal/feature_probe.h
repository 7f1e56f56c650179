// What the terminal says it can do, from its answers to kFeatureQuery:
// a kitty protocol answer means the protocol is there; the device
// attributes answer, which every terminal gives, ends the wait.
#pragma once

#include <string_view>

#include "frontend/terminal/term_events.h"
#include "frontend/terminal/terminal_modes.h"

namespace terminal {

class FeatureProbe {
public:
    // Takes a decoded event; true when it was an answer (not input).
    bool take(const TermEvent& event);
    bool complete() const { return complete_; }
    // The keyboard protocol to switch on, from what was answered so far.
    KeyboardProtocol keyboard() const {
        return kitty_ ? KeyboardProtocol::Kitty : KeyboardProtocol::ModifyOtherKeys;
    }

private:
    bool kitty_ = false;
    bool complete_ = false;
};

// The terminal is the Linux console, by its name.
bool isLinuxConsoleName(std::string_view term);
// The terminal is rxvt-unicode (or another rxvt), by its name.
bool isRxvtName(std::string_view term);
// The terminal shows 24-bit colour, by $COLORTERM.
bool isTrueColor(std::string_view colorTerm);

}  // namespace terminal
