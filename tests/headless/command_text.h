// A printer of script commands in the language's own words, for tests:
// a failing table case shows the command it got, and the parser's fuzz
// target checks that a command printed this way parses back to itself.
// It is written from docs/headless.md, apart from the parser.
#pragma once

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include "frontend/common/modifier_latch.h"
#include "frontend/headless/script.h"
#include "platform/cp437.h"

namespace headless {

namespace command_text {

namespace modkey = frontend::modkey;

inline std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// For each code page 437 byte, a UTF-8 character the parser reads as it:
// its glyph where that reads back, else the first character that does
// (empty when none does).
inline const std::array<std::string, 256>& writtenForm() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (unsigned b = 0; b < 256; ++b)
            if (vpc::cp437::fromUnicode(vpc::cp437::glyph(uint8_t(b))) == b) t[b] = vpc::cp437::glyphUtf8(uint8_t(b));
        for (char32_t c = 0xFFFF; c > 0; --c) {
            if (c >= 0xD800 && c < 0xE000) continue;
            auto b = vpc::cp437::fromUnicode(c);
            if (b && t[*b].empty()) t[*b] = utf8(c);
        }
        if (auto b = vpc::cp437::fromUnicode(0); b && t[*b].empty()) t[*b] = std::string(1, '\0');
        return t;
    }();
    return table;
}

// Code page 437 text as a quoted string of the language.
inline std::string quotedText(const std::string& cp437, std::string& problem) {
    std::string s = "\"";
    for (unsigned char b : cp437) {
        const std::string& w = writtenForm()[b];
        if (w.empty()) problem = "byte " + std::to_string(b) + " cannot be written in a script";
        if (w == "\"" || w == "\\") s += '\\';
        s += w;
    }
    return s + "\"";
}

struct ModName {
    uint8_t bit;
    const char* name;
};
inline constexpr ModName kModNames[] = {{modkey::LShift, "LShift"}, {modkey::RShift, "RShift"}, {modkey::LCtrl, "Ctrl"},
                                 {modkey::RCtrl, "RCtrl"},   {modkey::LAlt, "Alt"},       {modkey::RAlt, "RAlt"}};

inline std::string modifierName(uint8_t bit) {
    for (const ModName& m : kModNames)
        if (m.bit == bit) return m.name;
    return "?";
}

inline std::string chord(const Chord& c) {
    std::string s;
    for (const ModName& m : kModNames)
        if (c.mods & m.bit) s += std::string(m.name) + "-";
    s += std::string(vpc::keyName(c.key));
    if (c.repeat != 1) s += "*" + std::to_string(c.repeat);
    return s;
}

inline std::string button(uint8_t b) {
    return b == vpc::mouse_button::Left ? "left" : b == vpc::mouse_button::Right ? "right" : "middle";
}

inline std::string cell(const MousePos& p) {
    return p.driverUnits ? "px " + std::to_string(p.x) + " " + std::to_string(p.y)
                         : std::to_string(p.y) + " " + std::to_string(p.x);
}

inline std::string seconds(uint64_t us) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu.%06llu", static_cast<unsigned long long>(us / 1000000),
                  static_cast<unsigned long long>(us % 1000000));
    return buf;
}

}  // namespace command_text

// The command in the language's words; `problem` tells of text that no
// script can write (a byte no character reads as).
inline std::string commandText(const Command& command, std::string& problem) {
    using namespace command_text;
    struct Printer {
        std::string& problem;
        std::string operator()(const KeyCmd& k) const {
            std::string s = "key";
            for (const Chord& c : k.chords) s += " " + chord(c);
            return s;
        }
        std::string operator()(const TypeCmd& t) const { return "type " + quotedText(t.cp437, problem); }
        std::string operator()(const HoldCmd& h) const {
            return std::string(h.down ? "hold " : "release ") + modifierName(h.modifier);
        }
        std::string operator()(const LockCmd& l) const {
            return std::string(l.which == LockCmd::Which::NumLock ? "numlock " : "capslock ") + (l.on ? "on" : "off");
        }
        std::string operator()(const MouseMoveCmd& m) const { return "mouse " + cell(m.to); }
        std::string operator()(const ButtonCmd& b) const {
            return std::string(b.down ? "press " : "release ") + button(b.button) + (b.at ? " " + cell(*b.at) : "");
        }
        std::string operator()(const ClickCmd& c) const {
            return std::string(c.twice ? "dblclick " : "click ") + button(c.button) + " " + cell(c.at);
        }
        std::string operator()(const WaitCmd& w) const { return "wait " + seconds(w.us); }
        std::string operator()(const ScreenCmd& s) const { return s.attributes ? "attrs" : "screen"; }
        std::string operator()(const ExpectTextCmd& e) const {
            return "expect " + std::to_string(e.row) + " " + std::to_string(e.col) + " " + quotedText(e.cp437, problem);
        }
        std::string operator()(const ExpectAttrCmd& e) const {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", e.attr);
            return "expect-attr " + std::to_string(e.row) + " " + std::to_string(e.col) + " " + std::to_string(e.len) +
                   " " + hex;
        }
        std::string operator()(const ExpectCursorCmd& e) const {
            return "expect-cursor " + std::to_string(e.row) + " " + std::to_string(e.col);
        }
        std::string operator()(const ExpectBeepCmd&) const { return "expect-beep"; }
        std::string operator()(const ExpectExitCmd& e) const {
            return e.code ? "expect-exit " + std::to_string(*e.code) : "expect-exit";
        }
        // A file name is kept as written (UTF-8), only quotes and
        // backslashes escaped.
        std::string operator()(const PngCmd& p) const {
            std::string s = "png \"";
            for (char c : p.path) {
                if (c == '"' || c == '\\') s += '\\';
                s += c;
            }
            return s + "\"" + (p.blinkOff ? " blink-off" : "");
        }
    };
    return std::visit(Printer{problem}, command);
}

inline std::string commandText(const Command& command) {
    std::string problem;
    return commandText(command, problem);
}

// GoogleTest prints commands this way: it prints a variant by its
// alternative, so each alternative has the printer.
template <class T, class Variant>
struct IsAlternative;
template <class T, class... Alternatives>
struct IsAlternative<T, std::variant<Alternatives...>> : std::bool_constant<(std::is_same_v<T, Alternatives> || ...)> {};

template <class T>
    requires IsAlternative<T, Command>::value
void PrintTo(const T& command, std::ostream* out) {
    *out << commandText(Command(command));
}

}  // namespace headless
