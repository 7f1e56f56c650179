// A copy of the screen as last presented, and its text forms for the
// script's `screen` and `attrs` commands and for failure reports.
//
// The frontend copies what it is shown, because a ScreenView points into
// the machine's memory, which changes as the program runs and is gone
// once the machine is: expectations checked after the program ended still
// see the last screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend_interface.h"

namespace headless {

struct ScreenSnapshot {
    int rows = 25;
    int cols = 80;
    std::vector<uint8_t> cells;   // character, attribute pairs; blank until shown
    bool cursorVisible = false;
    int cursorRow = 0;            // 0-based
    int cursorCol = 0;
    bool presented = false;       // false: nothing was shown yet

    ScreenSnapshot();
    void take(const vpc::ScreenView& view);

    uint8_t charAt(int row, int col) const;   // 0-based; 0 outside the screen
    uint8_t attrAt(int row, int col) const;

    // `rows` lines of `cols` UTF-8 glyphs between "--- screen ---" and "--- end ---".
    std::string text() const;
    // `rows` lines of `cols` two-digit hex attributes between "--- attrs ---" and "--- end ---".
    std::string attributes() const;
};

}  // namespace headless
