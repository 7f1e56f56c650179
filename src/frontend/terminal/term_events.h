// What the input decoder makes of the terminal's bytes: key, mouse and
// paste reports in the terminal's own terms, and the terminal's answers
// to the feature queries.  The input translator turns them into the PC's
// input events; keeping the two steps apart lets the decoder stay a pure
// function of the bytes and the translator hold the keyboard's state.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// How a legacy report of a keypad digit or period key came: as the
// application keypad's code of the key (SS3 p-y, SS3 n), or as the keypad
// 5 in its cursor role ("CSI E", "SS3 E", the Linux console's "CSI G"),
// which terminals send with their Num Lock off.
enum class KeypadForm : uint8_t { None, Application, Begin };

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
    KeypadForm keypad = KeypadForm::None;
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
    // A motion report in a form xterm never sends: SGR "M" with no button
    // and no motion bit, rxvt-unicode's plain motion.  Its modifier bits
    // (all three set) are not the host's, and nor are those of the
    // terminal's later motion reports.
    bool suspect = false;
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
// A status string report ("DCS 1 $ r SETTING ST", or "DCS 0 $ r ST" for
// a request the terminal does not know), the answer to DECRQSS.
// The setting is kept in place, at most kMaxSetting bytes (a longer
// report is no answer to anything asked), so a report is a plain value.
struct StatusReply {
    static constexpr size_t kMaxSetting = 60;
    bool valid = false;
    std::array<char, kMaxSetting> settingChars{};
    uint8_t settingLength = 0;

    std::string_view setting() const { return {settingChars.data(), settingLength}; }
    // A report of `setting`, or none when it is too long to keep.
    static std::optional<StatusReply> of(bool valid, std::string_view setting) {
        if (setting.size() > kMaxSetting) return std::nullopt;
        StatusReply r;
        r.valid = valid;
        std::copy(setting.begin(), setting.end(), r.settingChars.begin());
        r.settingLength = uint8_t(setting.size());
        return r;
    }
    friend bool operator==(const StatusReply&, const StatusReply&) = default;
};

using TermEvent = std::variant<KeyReport, MouseReport, PasteStart, PasteEnd, KittyFlagsReply, DeviceAttributesReply,
                               StatusReply>;

}  // namespace terminal
