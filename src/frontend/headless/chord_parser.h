// Key chords as the script language writes them: "a", "Z", "Enter",
// "Ctrl-Shift-Left", "Down*5".  A character that needs Shift on a US
// keyboard implies Shift, except that a letter under Ctrl- or Alt- names
// the key as keyboards label it (Ctrl-A is Ctrl and the A key).
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "frontend/headless/script.h"

namespace headless {

// The chord `text` stands for, or an error text.
std::variant<Chord, std::string> parseChord(std::string_view text);

}  // namespace headless
