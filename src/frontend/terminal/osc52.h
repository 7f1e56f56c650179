// Copying to the clipboard of the terminal itself (OSC 52), which also
// reaches the user's own machine over SSH.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

// Longest text sent: terminals and tmux refuse or cut far shorter ones
// anyway, and a huge write would stall the screen.
inline constexpr size_t kMaxClipboardText = 1u << 20;

std::string base64(std::string_view bytes);

// The OSC 52 sequence that sets the clipboard to `utf8`; no value for a
// text longer than kMaxClipboardText.
std::optional<std::string> clipboardSequence(std::string_view utf8);

}  // namespace terminal
