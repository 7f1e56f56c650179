// The headless script language: its commands as parsed values and the
// parser that reads a whole script before anything runs.
//
// A script is a list of lines; each non-blank line that does not start
// with '#' is one command (docs/headless.md has the language).  Parsing
// checks everything that can be checked without running the program:
// names, numbers, ranges, that text fits on its row, that only held
// modifiers and pressed buttons are released, and that no input follows
// `expect-exit`.  Every command keeps its line number for messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frontend/common/modifier_latch.h"
#include "platform/pc_keys.h"

namespace headless {

// A key with the modifiers pressed around it, `repeat` times.
struct Chord {
    vpc::Key key = vpc::Key::None;
    uint8_t mods = 0;         // frontend::modkey bits
    unsigned repeat = 1;
    friend bool operator==(const Chord&, const Chord&) = default;
};

struct KeyCmd {
    std::vector<Chord> chords;
    friend bool operator==(const KeyCmd&, const KeyCmd&) = default;
};
// Text in code page 437; each byte is typed as its key or as a character.
struct TypeCmd {
    std::string cp437;
    friend bool operator==(const TypeCmd&, const TypeCmd&) = default;
};
struct HoldCmd {
    uint8_t modifier = 0;   // one frontend::modkey bit
    bool down = true;       // hold (true) or release
    friend bool operator==(const HoldCmd&, const HoldCmd&) = default;
};
struct LockCmd {
    enum class Which : uint8_t { NumLock, CapsLock } which = Which::NumLock;
    bool on = false;
    friend bool operator==(const LockCmd&, const LockCmd&) = default;
};

// A pointer position: a text cell (1-based) or raw driver units.
struct MousePos {
    bool driverUnits = false;
    int x = 0;   // column, or driver x
    int y = 0;   // row, or driver y
    friend bool operator==(const MousePos&, const MousePos&) = default;
};
struct MouseMoveCmd {
    MousePos to;
    friend bool operator==(const MouseMoveCmd&, const MouseMoveCmd&) = default;
};
// A button goes down or up, optionally after moving to a cell.
struct ButtonCmd {
    uint8_t button = 0;   // vpc::mouse_button bit
    bool down = true;
    std::optional<MousePos> at;
    friend bool operator==(const ButtonCmd&, const ButtonCmd&) = default;
};
struct ClickCmd {
    uint8_t button = 0;
    MousePos at;
    bool twice = false;   // a double click
    friend bool operator==(const ClickCmd&, const ClickCmd&) = default;
};
struct WaitCmd {
    uint64_t us = 0;
    friend bool operator==(const WaitCmd&, const WaitCmd&) = default;
};
struct ScreenCmd {
    bool attributes = false;   // `attrs` rather than `screen`
    friend bool operator==(const ScreenCmd&, const ScreenCmd&) = default;
};
struct ExpectTextCmd {
    int row = 1, col = 1;      // 1-based
    std::string cp437;
    friend bool operator==(const ExpectTextCmd&, const ExpectTextCmd&) = default;
};
struct ExpectAttrCmd {
    int row = 1, col = 1, len = 1;
    uint8_t attr = 0;
    friend bool operator==(const ExpectAttrCmd&, const ExpectAttrCmd&) = default;
};
struct ExpectCursorCmd {
    int row = 1, col = 1;
    friend bool operator==(const ExpectCursorCmd&, const ExpectCursorCmd&) = default;
};
struct ExpectBeepCmd {
    friend bool operator==(const ExpectBeepCmd&, const ExpectBeepCmd&) = default;
};
struct ExpectExitCmd {
    std::optional<int> code;
    friend bool operator==(const ExpectExitCmd&, const ExpectExitCmd&) = default;
};

// Writes the screen as a PNG picture, drawn as the window draws it.
struct PngCmd {
    std::string path;        // as written: relative to the current directory
    bool blinkOff = false;   // the blink phase with blinking text and the cursor hidden
    friend bool operator==(const PngCmd&, const PngCmd&) = default;
};

using Command = std::variant<KeyCmd, TypeCmd, HoldCmd, LockCmd, MouseMoveCmd, ButtonCmd, ClickCmd,
                             WaitCmd, ScreenCmd, ExpectTextCmd, ExpectAttrCmd, ExpectCursorCmd,
                             ExpectBeepCmd, ExpectExitCmd, PngCmd>;

// Commands that hand input to the program (the others look or wait).
bool isInput(const Command& c);

struct Line {
    int number = 0;   // 1-based line of the script
    std::string text; // as written, for messages
    Command command;
};

struct ScriptError {
    int line = 0;
    std::string message;
    friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

struct Script {
    std::vector<Line> lines;
};

struct ParseResult {
    Script script;
    std::vector<ScriptError> errors;   // empty: the script is good
};

// Parses a whole script (UTF-8).
ParseResult parseScript(std::string_view text);

// One line on its own, without the checks that need the lines before it;
// for tests and messages.  No value and no error for a blank or comment line.
std::variant<std::monostate, Command, std::string> parseLine(std::string_view line);

// The screen geometry expectations are checked against.
inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
// Limits that keep a script's size reasonable.
inline constexpr unsigned kMaxRepeat = 10000;
inline constexpr uint64_t kMaxWaitUs = 24ull * 3600 * 1000000;

}  // namespace headless
