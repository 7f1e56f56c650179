// What the input decoder makes of the terminal's bytes: key, mouse and
// paste reports in the terminal's own terms, and the terminal's answers
// to the feature queries.  The input translator turns them into the PC's
// input events; keeping the two steps apart lets the decoder stay a pure
// function of the bytes and the translator hold the keyboard's state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/frontend_interface.h"
#include "platform/pc_keys.h"

namespace terminal {

// Modifier bits as terminals report them: xterm's modifier parameter
// minus one, which the kitty protocol extends by the lock states.
namespace termmod {
inline constexpr uint8_t Shift = 0x01;
inline constexpr uint8_t Alt = 0x02;
inline constexpr uint8_t Ctrl = 0x04;
inline constexpr uint8_t Super = 0x08;
inline constexpr uint8_t CapsLock = 0x40;
inline constexpr uint8_t NumLock = 0x80;
}  // namespace termmod

// One key the terminal reported.  Either `key` names a PC key, or it is
// None and `ch` is the character typed (the translator finds the key).
struct KeyReport {
    vpc::Key key = vpc::Key::None;
    char32_t ch = 0;
    uint8_t mods = 0;                               // termmod bits
    vpc::KeyAction action = vpc::KeyAction::Press;
    // Came as an escape sequence.  With the kitty protocol on, such
    // reports have real press and release events; plain bytes never do.
    bool sequence = false;
    // The kitty protocol's associated text: what the key types with the
    // layout and modifiers in force (none reported: length 0).  Kept in
    // place, so a report is a plain value.
    static constexpr size_t kMaxText = 8;
    std::array<char32_t, kMaxText> textChars{};
    uint8_t textLength = 0;

    std::u32string_view text() const { return {textChars.data(), textLength}; }
    void addText(char32_t c) {
        if (textLength < kMaxText) textChars[textLength++] = c;
    }
    friend bool operator==(const KeyReport&, const KeyReport&) = default;
};

struct MouseReport {
    enum class Kind : uint8_t { Press, Release, Motion };
    Kind kind = Kind::Press;
    uint8_t button = 0;   // a vpc::mouse_button bit; 0: none, or unknown (X10 release)
    int col = 0;          // 0-based terminal cell
    int row = 0;
    uint8_t mods = 0;     // termmod bits
    friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// Bracketed paste: the text between comes as KeyReports of plain bytes.
struct PasteStart {
    friend bool operator==(const PasteStart&, const PasteStart&) = default;
};
struct PasteEnd {
    bool truncated = false;   // the paste was longer than the decoder takes
    friend bool operator==(const PasteEnd&, const PasteEnd&) = default;
};

// Answers to the start-up queries.
struct KittyFlagsReply {
    unsigned flags = 0;
    friend bool operator==(const KittyFlagsReply&, const KittyFlagsReply&) = default;
};
struct DeviceAttributesReply {
    friend bool operator==(const DeviceAttributesReply&, const DeviceAttributesReply&) = default;
};

using TermEvent =
    std::variant<KeyReport, MouseReport, PasteStart, PasteEnd, KittyFlagsReply, DeviceAttributesReply>;

}  // namespace terminal
