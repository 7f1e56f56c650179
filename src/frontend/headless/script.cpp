// The headless script parser; see script.h and docs/headless.md.
#include "frontend/headless/script.h"

#include <cctype>
#include <charconv>

#include "frontend/headless/chord_parser.h"
#include "platform/cp437.h"
#include "platform/frontend_interface.h"

namespace headless {

namespace {

// Turns script text into typed commands, or into errors that carry their line number.
// parseScript() cuts the text into lines and hands each to parseLine(), which splits it into
// tokens, finds the command word in kCommands and calls that entry's parser on the arguments. A
// parser gives back either a Command or an error text. Commands that parsed then pass through one
// SequenceCheck in script order, because it remembers what earlier lines held, pressed or
// expected. A line with an error is left out of the script and parsing goes on with the next one.
struct Token {
    std::string text;
    // The quotes are not part of the text, so this flag is what tells "5" from 5.
    bool quoted = false;
};

// Splits a line into words and "quoted strings" (with \" and \\); a word
// starting with '#' begins a comment.  Returns an error text on a broken
// quote.
std::variant<std::vector<Token>, std::string> tokenize(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A '#' begins a comment only where a token would start; in a#b or inside quotes it is
        // ordinary text.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\') {
                    // A backslash at the very end of the line leaves `closed` false and is
                    // reported as an unterminated string.
                    if (i >= line.size()) break;
                    char e = line[i++];
                    if (e != '"' && e != '\\') return std::string("unknown escape \\") + e + " (only \\\" and \\\\)";
                    // The test for a closing quote is already behind us, so an escaped quote is
                    // added to the text and does not end it.
                    q = e;
                }
                t.text += q;
            }
            if (!closed) return std::string("unterminated string");
            // Without this check "a"b would quietly become two tokens.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                return std::string("text right after a closing quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
        }
        // An empty string "" still gives a token, so parsers can count it and name it in an error.
        out.push_back(std::move(t));
    }
    return out;
}

// The number must fill the whole text, so "12x", "+5" and "" are refused, as is a value too large
// for long. Both bounds are inclusive.
std::optional<long> parseInt(const std::string& s, long lo, long hi) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Seconds with up to six decimals ("2", "0.25"), in microseconds.
std::optional<uint64_t> parseSeconds(const std::string& s) {
    size_t dot = s.find('.');
    std::string whole = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    // One side of the dot may be missing: "2." and ".5" pass, a lone "." does not.
    if (whole.empty() && frac.empty()) return std::nullopt;
    if (frac.size() > 6) return std::nullopt;
    for (char c : whole + frac)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // Six digits keep the conversion and the multiplication far from overflow. Leading zeros count
    // too, so "0000002" is refused.
    if (whole.size() > 6) return std::nullopt;
    uint64_t us = whole.empty() ? 0 : std::stoull(whole) * 1000000;
    // Padding to six digits turns the decimals into microseconds: "25" from "0.25" becomes
    // "250000", where the bare digits would give 25.
    if (!frac.empty()) us += std::stoull(frac + std::string(6 - frac.size(), '0'));
    // The limit itself is allowed: 86400 passes and 86400.000001 does not.
    if (us > kMaxWaitUs) return std::nullopt;
    return us;
}

// UTF-8 script text to code page 437; the error names the first character
// the PC cannot show.
std::variant<std::string, std::string> toCp437(const std::string& utf8) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // Decoding moves `pos` past the character, so its start is kept to quote its bytes in the
        // error.
        size_t at = pos;
        auto c = vpc::cp437::decodeUtf8(utf8, pos);
        // Both alternatives are std::string, so the index must be named: 0 is the converted text,
        // 1 the error. Callers test index() for the same reason.
        if (!c) return std::variant<std::string, std::string>(std::in_place_index<1>, "broken UTF-8 in text");
        auto b = vpc::cp437::fromUnicode(*c);
        if (!b)
            return std::variant<std::string, std::string>(
                std::in_place_index<1>, "character '" + utf8.substr(at, pos - at) + "' is not in code page 437");
        out += char(*b);
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, out);
}

// The arguments without the command word. The token list must not be empty, or size() would wrap
// around; parseLine() returns on an empty list before it builds one. The list is held by reference
// and must outlive this.
struct Args {
    const std::vector<Token>& t;   // t[0] is the command
    size_t size() const { return t.size() - 1; }
    const Token& operator[](size_t i) const { return t[i + 1]; }
};

using Parsed = std::variant<Command, std::string>;

// parseLine() puts the command in front, which gives for example "wait: expects SECONDS".
std::string needs(const char* what) { return std::string("expects ") + what; }

// Rows count from 1 in a script, while ScreenSnapshot counts from 0.
std::optional<int> rowArg(const Token& t) {
    if (t.quoted) return std::nullopt;
    auto v = parseInt(t.text, 1, kRows);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}
std::optional<int> colArg(const Token& t) {
    if (t.quoted) return std::nullopt;
    auto v = parseInt(t.text, 1, kCols);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

// "ROW COL" starting at argument `i`.
std::optional<MousePos> cellArgs(const Args& a, size_t i) {
    // The cell must be the last thing on the line: with `i` = 1, "left 5 10" has three arguments
    // and passes, and a missing or extra word fails.
    if (a.size() != i + 2) return std::nullopt;
    auto r = rowArg(a[i]);
    auto c = colArg(a[i + 1]);
    if (!r || !c) return std::nullopt;
    // x is the column, so the order turns round: "5 10" becomes x = 10, y = 5.
    return MousePos{false, *c, *r};
}

std::optional<uint8_t> buttonArg(const Token& t) {
    if (t.text == "left") return vpc::mouse_button::Left;
    if (t.text == "right") return vpc::mouse_button::Right;
    if (t.text == "middle") return vpc::mouse_button::Middle;
    return std::nullopt;
}

// A plain Shift, Ctrl or Alt is the left key, so `hold Ctrl` can be ended by `release LCtrl`. Case
// matters.
std::optional<uint8_t> modifierArg(const std::string& s) {
    struct Name {
        const char* name;
        uint8_t bit;
    };
    using namespace frontend::modkey;
    static constexpr Name kNames[] = {{"Shift", LShift}, {"LShift", LShift}, {"RShift", RShift},
                                      {"Ctrl", LCtrl},   {"LCtrl", LCtrl},   {"RCtrl", RCtrl},
                                      {"Alt", LAlt},     {"LAlt", LAlt},     {"RAlt", RAlt}};
    for (const Name& n : kNames)
        if (s == n.name) return n.bit;
    return std::nullopt;
}

// The first bad chord fails the whole line, and the chords read before it are dropped.
Parsed parseKey(const Args& a) {
    if (a.size() == 0) return needs("one or more keys");
    KeyCmd k;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].quoted) return "key names are not quoted (use type \"TEXT\" for text)";
        auto c = parseChord(a[i].text);
        if (auto* err = std::get_if<std::string>(&c)) return *err;
        k.chords.push_back(std::get<Chord>(c));
    }
    return k;
}

// Converting here reports a character the PC lacks before anything runs. An empty string is
// accepted and gives a command with no bytes.
Parsed parseType(const Args& a) {
    if (a.size() != 1 || !a[0].quoted) return needs("one \"quoted text\"");
    auto text = toCp437(a[0].text);
    if (text.index() == 1) return std::get<1>(text);
    return TypeCmd{std::get<0>(text)};
}

// Serves `hold` and `release`. It checks the name alone; whether the modifier is held is for
// SequenceCheck. `release` also comes here when its word is no button, so `release lef` is
// reported as an unknown modifier.
Parsed parseHold(const Args& a, bool down) {
    if (a.size() != 1) return needs("one modifier: LShift, RShift, Ctrl, Alt, RCtrl or RAlt");
    auto m = modifierArg(a[0].text);
    if (!m) return "unknown modifier '" + a[0].text + "' (LShift, RShift, Ctrl, Alt, RCtrl or RAlt)";
    return HoldCmd{*m, down};
}

Parsed parseLock(const Args& a, LockCmd::Which which) {
    if (a.size() != 1 || (a[0].text != "on" && a[0].text != "off")) return needs("on or off");
    return LockCmd{which, a[0].text == "on"};
}

Parsed parseMouse(const Args& a) {
    // Tested before the cell form, which takes exactly two arguments and would refuse this one.
    // Driver units start at 0, cells at 1.
    if (a.size() == 3 && a[0].text == "px") {
        auto x = parseInt(a[1].text, 0, 32767);
        auto y = parseInt(a[2].text, 0, 32767);
        if (!x || !y) return "driver units are 0 to 32767";
        return MouseMoveCmd{MousePos{true, int(*x), int(*y)}};
    }
    auto at = cellArgs(a, 0);
    if (!at) return needs("ROW COL (1-25, 1-80) or px X Y");
    return MouseMoveCmd{*at};
}

Parsed parseButton(const Args& a, bool down) {
    if (a.size() == 0) return needs("left, right or middle, then optionally ROW COL");
    auto b = buttonArg(a[0]);
    if (!b) return "unknown button '" + a[0].text + "' (left, right or middle)";
    // Once anything follows the button, a full cell is required: `press left 5` is an error.
    if (a.size() == 1) return ButtonCmd{*b, down, std::nullopt};
    auto at = cellArgs(a, 1);
    if (!at) return needs("ROW COL (1-25, 1-80) after the button");
    return ButtonCmd{*b, down, at};
}

// The button word may be left out: `click 5 10` reads the cell from argument 0 with the left
// button, `click right 5 10` from argument 1. A misspelt button leaves `i` at 0, and cellArgs()
// then refuses the count of three.
Parsed parseClick(const Args& a, bool twice) {
    size_t i = 0;
    uint8_t button = vpc::mouse_button::Left;
    if (a.size() > 0) {
        if (auto b = buttonArg(a[0])) {
            button = *b;
            i = 1;
        }
    }
    auto at = cellArgs(a, i);
    if (!at) return needs("[left|right|middle] ROW COL (1-25, 1-80)");
    return ClickCmd{button, *at, twice};
}

Parsed parseWait(const Args& a) {
    if (a.size() != 1) return needs("SECONDS");
    auto us = parseSeconds(a[0].text);
    if (!us) return "SECONDS is a number such as 2 or 0.25, at most 86400, with at most six decimals";
    return WaitCmd{*us};
}

// The caller passes the finished command, which is returned when the line has nothing else on it.
Parsed parseNoArgs(const Args& a, Command c) {
    if (a.size() != 0) return "takes no arguments";
    return c;
}

Parsed parseExpectText(const Args& a) {
    if (a.size() != 3 || !a[2].quoted) return needs("ROW COL \"TEXT\"");
    auto r = rowArg(a[0]);
    auto c = colArg(a[1]);
    if (!r || !c) return "ROW is 1-25 and COL 1-80";
    auto text = toCp437(a[2].text);
    if (text.index() == 1) return std::get<1>(text);
    const std::string& s = std::get<0>(text);
    if (s.empty()) return "the text is empty";
    // After the conversion one byte is one cell, which the UTF-8 length would not give. Three
    // characters at column 78 end at 78 + 3 - 1 = 80 and fit; four do not.
    if (*c + int(s.size()) - 1 > kCols) return "the text runs past column 80";
    return ExpectTextCmd{*r, *c, s};
}

Parsed parseExpectAttr(const Args& a) {
    if (a.size() != 4) return needs("ROW COL LEN HH");
    auto r = rowArg(a[0]);
    auto c = colArg(a[1]);
    if (!r || !c) return "ROW is 1-25 and COL 1-80";
    auto len = parseInt(a[2].text, 1, kCols);
    // The length is tested first because the sum reads its value. At column 80 only a length of 1
    // is left.
    if (!len || *c + *len - 1 > kCols) return "LEN is at least 1 and stays within the row";
    unsigned attr = 0;
    const std::string& h = a[3].text;
    auto [end, ec] = std::from_chars(h.data(), h.data() + h.size(), attr, 16);
    // Two digits at most keep the value within a byte, so the cast below loses nothing. "7" is
    // read as 07; "0x" fails because from_chars takes no prefix and stops at the x.
    if (h.empty() || h.size() > 2 || ec != std::errc() || end != h.data() + h.size())
        return "HH is an attribute in hex, 00 to FF";
    return ExpectAttrCmd{*r, *c, int(*len), uint8_t(attr)};
}

Parsed parseExpectCursor(const Args& a) {
    if (a.size() != 2) return needs("ROW COL");
    auto r = rowArg(a[0]);
    auto c = colArg(a[1]);
    if (!r || !c) return "ROW is 1-25 and COL 1-80";
    return ExpectCursorCmd{*r, *c};
}

Parsed parseExpectExit(const Args& a) {
    // The code stays empty, which keeps a bare `expect-exit` distinct from `expect-exit 0`.
    if (a.size() == 0) return ExpectExitCmd{};
    if (a.size() != 1) return needs("at most one exit code");
    auto code = parseInt(a[0].text, 0, 255);
    if (!code) return "the exit code is 0 to 255";
    return ExpectExitCmd{int(*code)};
}

Parsed parsePng(const Args& a) {
    // The count comes first because indexing Args checks no bounds.
    if (a.size() < 1 || a.size() > 2 || !a[0].quoted || (a.size() == 2 && a[1].text != "blink-off"))
        return needs("\"FILE.png\", then optionally blink-off");
    if (a[0].text.empty()) return "the file name is empty";
    // A second argument can only be blink-off by now, so the count alone sets the flag.
    return PngCmd{a[0].text, a.size() == 2};
}

using CommandParser = Parsed (*)(const Args&);

// `parse` is a plain function pointer, so a lambda in the table must capture nothing; fixed
// choices such as `down` or `twice` are written in its body.
struct CommandEntry {
    std::string_view name;
    CommandParser parse;
};

// Every command of the language.  `release` takes a mouse button or a
// modifier.
constexpr CommandEntry kCommands[] = {
    {"key", parseKey},
    {"type", parseType},
    {"hold", [](const Args& a) { return parseHold(a, true); }},
    {"release",
     [](const Args& a) { return a.size() >= 1 && buttonArg(a[0]) ? parseButton(a, false) : parseHold(a, false); }},
    {"numlock", [](const Args& a) { return parseLock(a, LockCmd::Which::NumLock); }},
    {"capslock", [](const Args& a) { return parseLock(a, LockCmd::Which::CapsLock); }},
    {"mouse", parseMouse},
    {"press", [](const Args& a) { return parseButton(a, true); }},
    {"click", [](const Args& a) { return parseClick(a, false); }},
    {"dblclick", [](const Args& a) { return parseClick(a, true); }},
    {"wait", parseWait},
    {"screen", [](const Args& a) { return parseNoArgs(a, ScreenCmd{false}); }},
    {"attrs", [](const Args& a) { return parseNoArgs(a, ScreenCmd{true}); }},
    {"expect", parseExpectText},
    {"expect-attr", parseExpectAttr},
    {"expect-cursor", parseExpectCursor},
    {"expect-beep", [](const Args& a) { return parseNoArgs(a, ExpectBeepCmd{}); }},
    {"expect-exit", parseExpectExit},
    {"png", parsePng},
};

// Checks that need the lines before: modifiers and buttons are released
// only when held, nothing is held twice, and no input follows expect-exit.
class SequenceCheck {
public:
    // Call this once for each command, in script order, because it updates the state it tests. An
    // error returns before that state changes: after a refused second `hold Shift`, one `release
    // Shift` still matches the first.
    std::optional<std::string> check(const Command& c) {
        // Waits, dumps and further expectations may still follow expect-exit. Releasing a modifier
        // or button counts as input and may not.
        if (exitExpected_ && isInput(c)) return "input after expect-exit: the program has ended by then";
        if (std::holds_alternative<ExpectExitCmd>(c)) exitExpected_ = true;
        if (const auto* h = std::get_if<HoldCmd>(&c)) {
            bool held = (heldMods_ & h->modifier) != 0;
            if (h->down && held) return std::string("that modifier is held already");
            if (!h->down && !held) return std::string("that modifier is not held");
            heldMods_ = h->down ? (heldMods_ | h->modifier) : (heldMods_ & ~h->modifier);
        }
        if (const auto* b = std::get_if<ButtonCmd>(&c)) {
            bool down = (buttons_ & b->button) != 0;
            if (b->down && down) return std::string("that button is pressed already");
            if (!b->down && !down) return std::string("that button is not pressed");
            buttons_ = b->down ? (buttons_ | b->button) : (buttons_ & ~b->button);
        }
        // A click needs its own button up but leaves buttons_ alone. With left pressed, `click
        // right 5 10` is still fine.
        if (const auto* k = std::get_if<ClickCmd>(&c)) {
            if (buttons_ & k->button) return std::string("that button is pressed already");
        }
        return std::nullopt;
    }

private:
    bool exitExpected_ = false;
    uint8_t heldMods_ = 0;
    uint8_t buttons_ = 0;
};

}  // namespace

// A new input command has to be added here, or SequenceCheck would let it through after
// expect-exit.
bool isInput(const Command& c) {
    return std::holds_alternative<KeyCmd>(c) || std::holds_alternative<TypeCmd>(c) ||
           std::holds_alternative<HoldCmd>(c) || std::holds_alternative<LockCmd>(c) ||
           std::holds_alternative<MouseMoveCmd>(c) || std::holds_alternative<ButtonCmd>(c) ||
           std::holds_alternative<ClickCmd>(c);
}

std::variant<std::monostate, Command, std::string> parseLine(std::string_view line) {
    auto tokens = tokenize(line);
    if (auto* err = std::get_if<std::string>(&tokens)) return *err;
    const auto& t = std::get<std::vector<Token>>(tokens);
    if (t.empty()) return std::monostate{};
    if (t[0].quoted) return std::string("a line starts with a command, not a string");
    for (const CommandEntry& e : kCommands) {
        // The whole word must match, so `expect` does not catch `expect-attr` and the order of the
        // table does not matter.
        if (e.name != t[0].text) continue;
        Parsed p = e.parse(Args{t});
        if (auto* err = std::get_if<std::string>(&p)) return t[0].text + ": " + *err;
        return std::get<Command>(p);
    }
    return "unknown command '" + t[0].text + "'";
}

ParseResult parseScript(std::string_view text) {
    ParseResult result;
    SequenceCheck sequence;
    int number = 0;
    // A byte-order mark, as some editors write, is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t pos = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        // Without a final newline this puts `pos` past the end and stops the loop. With one, `pos`
        // equals the size, and the extra empty line that follows meets the break below.
        pos = nl + 1;
        // Counted before any line is skipped, so blank, comment and faulty lines keep the numbers
        // in step with the file.
        ++number;
        if (nl == text.size() && line.empty()) break;
        auto parsed = parseLine(line);
        if (auto* err = std::get_if<std::string>(&parsed)) {
            result.errors.push_back({number, *err});
            continue;
        }
        if (std::holds_alternative<std::monostate>(parsed)) continue;
        Command c = std::get<Command>(parsed);
        // Lines that failed to parse never get here, so a misspelt `hold` leaves nothing held and
        // its later `release` is reported too.
        if (auto err = sequence.check(c)) {
            result.errors.push_back({number, *err});
            continue;
        }
        // An own copy, since `line` only points into the caller's text. The trim drops the '\r' of
        // CRLF files.
        std::string shown(line);
        while (!shown.empty() && (shown.back() == '\r' || shown.back() == ' ')) shown.pop_back();
        result.script.lines.push_back(Line{number, std::move(shown), std::move(c)});
    }
    return result;
}

}  // namespace headless
