// What the terminal says it can do, from its answers to the start-up
// queries (kDirectColourQuery, kFeatureQuery): a kitty protocol answer
// means the protocol is there; a status report of the colours in force
// says whether a direct colour was taken; the device attributes answer,
// which every terminal gives and which comes last, completes the probe.
#pragma once

#include <string>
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
    bool directColour() const { return directColour_; }

private:
    bool kitty_ = false;
    bool directColour_ = false;
    bool complete_ = false;
};

// The terminal is the Linux console, by its name.
bool isLinuxConsoleName(std::string_view term);
// The terminal is rxvt-unicode (or another rxvt), by its name.
bool isRxvtName(std::string_view term);
// The terminal erases (ECH) in the background colour in force, by its
// name: every one but GNU screen (and tmux under its old name), whose
// erasing leaves the default background unless its bce option is set.
bool erasesInBackground(std::string_view term);
// The terminal shows 24-bit colour, by $COLORTERM.
bool isTrueColor(std::string_view colorTerm);
// A status report of the colours in force ("0;48:2::1:2:3m") holds a
// direct background colour (48;2 or 48:2), not a palette one.
bool reportsDirectColour(std::string_view sgr);
// The start-up queries for the terminal `term`: none for the Linux
// console, which knows neither; without the direct colour query for GNU
// screen (and tmux under its old name), which hands a DCS string on to
// the terminal outside as text.
std::string startupQueries(std::string_view term);

}  // namespace terminal
