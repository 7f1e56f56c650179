// Fuzz target: the headless script parser.  Every line the parser accepts
// must mean what it says however it is written down: the line as the
// script keeps it parses to the same command, and so does the command
// printed back in the language's own words (a printer of each command
// lives here, so the test does not lean on the parser to check the
// parser).  Every error names a line of the script and says something.
#include <array>
#include <cstdio>

#include "frontend/common/modifier_latch.h"
#include "frontend/headless/script.h"
#include "platform/cp437.h"
#include "target.h"

namespace fuzz {

namespace {

using namespace headless;
namespace modkey = frontend::modkey;

std::string utf8(char32_t c) {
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
const std::array<std::string, 256>& writtenForm() {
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
std::string quotedText(const std::string& cp437, std::string& problem) {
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
constexpr ModName kModNames[] = {{modkey::LShift, "LShift"}, {modkey::RShift, "RShift"}, {modkey::LCtrl, "Ctrl"},
                                 {modkey::RCtrl, "RCtrl"},   {modkey::LAlt, "Alt"},       {modkey::RAlt, "RAlt"}};

std::string modifierName(uint8_t bit) {
    for (const ModName& m : kModNames)
        if (m.bit == bit) return m.name;
    return "?";
}

std::string chord(const Chord& c) {
    std::string s;
    for (const ModName& m : kModNames)
        if (c.mods & m.bit) s += std::string(m.name) + "-";
    s += std::string(vpc::keyName(c.key));
    if (c.repeat != 1) s += "*" + std::to_string(c.repeat);
    return s;
}

std::string button(uint8_t b) {
    return b == vpc::mouse_button::Left ? "left" : b == vpc::mouse_button::Right ? "right" : "middle";
}

std::string cell(const MousePos& p) {
    return p.driverUnits ? "px " + std::to_string(p.x) + " " + std::to_string(p.y)
                         : std::to_string(p.y) + " " + std::to_string(p.x);
}

std::string seconds(uint64_t us) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu.%06llu", static_cast<unsigned long long>(us / 1000000),
                  static_cast<unsigned long long>(us % 1000000));
    return buf;
}

// The command in the language's words.
std::string printed(const Command& command, std::string& problem) {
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
    };
    return std::visit(Printer{problem}, command);
}

// What parseLine made of `text`, for a finding.
std::string outcome(const std::variant<std::monostate, Command, std::string>& parsed) {
    if (std::holds_alternative<std::monostate>(parsed)) return "nothing";
    if (const auto* err = std::get_if<std::string>(&parsed)) return "the error \"" + *err + "\"";
    std::string ignored;
    return "the command " + escaped(printed(std::get<Command>(parsed), ignored));
}

}  // namespace

Finding headlessScript(std::string_view input) {
    ParseResult result = parseScript(input);
    int lines = 1;
    for (char c : input) lines += c == '\n';
    for (const ScriptError& e : result.errors)
        if (e.line < 1 || e.line > lines || e.message.empty())
            return "error at line " + std::to_string(e.line) + " of " + std::to_string(lines) + ": \"" + e.message + "\"";

    for (const Line& line : result.script.lines) {
        std::string problem;
        const std::string text = printed(line.command, problem);
        if (!problem.empty()) return "line " + std::to_string(line.number) + " " + escaped(line.text) + ": " + problem;
        for (const std::string& form : {line.text, text}) {
            auto again = parseLine(form);
            const Command* c = std::get_if<Command>(&again);
            if (!c || !(*c == line.command))
                return "line " + std::to_string(line.number) + " " + escaped(line.text) + " is " + escaped(text) +
                       ", but " + escaped(form) + " parses to " + outcome(again);
        }
    }
    return std::nullopt;
}

}  // namespace fuzz
