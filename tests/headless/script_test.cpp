// The script parser: each line to its command or its error, and the
// checks that need the lines before (line numbers, held modifiers).
#include <gtest/gtest.h>

#include "command_text.h"
#include "frontend/headless/script.h"
#include "platform/frontend_interface.h"

namespace headless {
namespace {

using vpc::Key;
namespace M = frontend::modkey;

// Checks the parser at two levels. Tables of single lines go through parseLine, whose result holds
// nothing for a blank line (index 0), a Command (index 1) or an error message (index 2). A whole
// script then goes through parseScript, which adds line numbers and the checks that span lines, so
// a line that parses alone, such as a release, can still be refused there. This helper wraps a
// list of chords as the Command that the key cases expect.
Command keys(std::vector<Chord> chords) { return KeyCmd{std::move(chords)}; }

TEST(ScriptLine, ParsesEachCommand) {
    struct Case {
        const char* line;
        Command want;
    };
    // A chord lists key, modifiers and repeat count, so "**3" is the character * (Shift with 8)
    // three times. Cell positions are written row first but stored x first: "mouse 25 80" gives x
    // 80, y 25, while "px" keeps the written order. Waits are held in microseconds, so "0.25"
    // becomes 250000 and ".000001", the smallest step, becomes 1.
    const Case cases[] = {
        {"key a", keys({{Key::A, 0, 1}})},
        {"key Z", keys({{Key::Z, M::LShift, 1}})},
        {"key ! RShift-!", keys({{Key::D1, M::LShift, 1}, {Key::D1, M::RShift, 1}})},
        {"key Ctrl-Shift-Left Down*5", keys({{Key::Left, M::LCtrl | M::LShift, 1}, {Key::Down, 0, 5}})},
        // A letter under Ctrl or Alt names the key, without Shift.
        {"key Ctrl-A alt-z", keys({{Key::A, M::LCtrl, 1}, {Key::Z, M::LAlt, 1}})},
        // Names that contain '-' and '*' themselves.
        {"key KP- KP* KP**2 - Ctrl-- **3",
         keys({{Key::KpMinus, 0, 1}, {Key::KpMultiply, 0, 1}, {Key::KpMultiply, 0, 2}, {Key::Minus, 0, 1},
               {Key::Minus, M::LCtrl, 1}, {Key::D8, M::LShift, 3}})},
        {"key enter F12 RAlt-KPEnter # trailing comment",
         keys({{Key::Enter, 0, 1}, {Key::F12, 0, 1}, {Key::KpEnter, M::RAlt, 1}})},
        {R"(type "a\"b\\ c")", TypeCmd{"a\"b\\ c"}},
        {"type \"\xC3\xA9\xE2\x94\x80\"", TypeCmd{"\x82\xC4"}},   // é and ─ in code page 437
        {"hold Alt", HoldCmd{M::LAlt, true}},
        {"release RShift", HoldCmd{M::RShift, false}},
        {"numlock on", LockCmd{LockCmd::Which::NumLock, true}},
        {"mouse 25 80", MouseMoveCmd{{false, 80, 25}}},
        {"mouse px 639 199", MouseMoveCmd{{true, 639, 199}}},
        {"press left 3 4", ButtonCmd{vpc::mouse_button::Left, true, MousePos{false, 4, 3}}},
        {"release right", ButtonCmd{vpc::mouse_button::Right, false, std::nullopt}},
        {"click right 1 2", ClickCmd{vpc::mouse_button::Right, {false, 2, 1}, false}},
        {"dblclick 5 6", ClickCmd{vpc::mouse_button::Left, {false, 6, 5}, true}},
        {"dblclick middle 5 6", ClickCmd{vpc::mouse_button::Middle, {false, 6, 5}, true}},
        {"wait 2", WaitCmd{2000000}},
        {"wait 0.25", WaitCmd{250000}},
        {"wait .000001", WaitCmd{1}},
        {"screen", ScreenCmd{false}},
        {"attrs", ScreenCmd{true}},
        {"expect 3 78 \"abc\"", ExpectTextCmd{3, 78, "abc"}},
        {"expect-attr 2 3 4 1f", ExpectAttrCmd{2, 3, 4, 0x1F}},
        {"expect-cursor 25 80", ExpectCursorCmd{25, 80}},
        {"expect-beep", ExpectBeepCmd{}},
        {"expect-exit", ExpectExitCmd{}},
        {"expect-exit 3", ExpectExitCmd{3}},
    };
    for (const Case& c : cases) {
        auto got = parseLine(c.line);
        // This has to stop the test, since std::get below would throw on a blank or an error. The
        // message reads the string only at index 2 for the same reason.
        ASSERT_TRUE(std::holds_alternative<Command>(got))
            << c.line << ": " << (got.index() == 2 ? std::get<std::string>(got) : "blank");
        EXPECT_EQ(std::get<Command>(got), c.want) << c.line;
    }
}

TEST(ScriptLine, RejectsBadLinesWithAReason) {
    struct Case {
        const char* line;
        const char* reason;   // a part of the message
    };
    // Several cases sit just past a limit. "abc" from column 79 would need column 81, whereas the
    // accepted case above starts at 78 and ends on 80. The overlong bytes E0 81 81 carry the value
    // 0x41, and ED A0 80 carries U+D800, so both have the shape of UTF-8 and must be refused by
    // value.
    const Case cases[] = {
        {"frobnicate 1", "unknown command 'frobnicate'"},
        {"key", "one or more keys"},
        {"key Foo", "unknown key 'Foo'"},
        {"key Ctrl-", "unknown key 'Ctrl-'"},
        {"key a*0", "repeat count"},
        {"key \"a\"", "not quoted"},
        {"type abc", "quoted text"},
        {"type \"abc", "unterminated"},
        {"type \"a\\n\"", "unknown escape"},
        {"type \"\xE2\x82\xAC\"", "not in code page 437"},   // the euro sign
        {"type \"\xE0\x81\x81\"", "broken UTF-8"},          // an overlong 'A'
        {"type \"\xED\xA0\x80\"", "broken UTF-8"},          // a surrogate
        {"type \"a\"b", "right after a closing quote"},
        {"hold Meta", "unknown modifier"},
        {"numlock maybe", "on or off"},
        {"mouse 26 1", "ROW COL"},
        {"mouse 1 81", "ROW COL"},
        {"mouse px -1 5", "0 to 32767"},
        {"press up", "unknown button"},
        {"click 0 1", "ROW COL"},
        {"wait -1", "SECONDS"},
        {"wait 1.2345678", "SECONDS"},
        {"wait 86401", "SECONDS"},
        {"wait", "SECONDS"},
        {"screen now", "no arguments"},
        {"expect 1 1 Hi", "ROW COL \"TEXT\""},
        {"expect 1 79 \"abc\"", "past column 80"},
        {"expect 1 1 \"\"", "empty"},
        {"expect-attr 1 1 2 1G", "hex"},
        {"expect-attr 1 80 2 07", "within the row"},
        {"expect-cursor 0 1", "ROW is 1-25"},
        {"expect-exit 256", "0 to 255"},
    };
    for (const Case& c : cases) {
        auto got = parseLine(c.line);
        ASSERT_EQ(got.index(), 2u) << c.line << " parsed to "
                                   << (got.index() == 1 ? commandText(std::get<Command>(got)) : "nothing");
        // Matching only a part lets the rest of the message be reworded without touching the
        // table.
        EXPECT_NE(std::get<std::string>(got).find(c.reason), std::string::npos)
            << c.line << " -> " << std::get<std::string>(got);
    }
    // Index 0 is neither command nor error. The carriage return counts as blank, so empty lines of
    // a CRLF file pass too.
    EXPECT_EQ(parseLine("   # a comment").index(), 0u);
    EXPECT_EQ(parseLine(" \t\r").index(), 0u);
}

TEST(Script, ReportsEveryBadLineByNumberAndKeepsTheGoodOnes) {
    const char* text =
        "\xEF\xBB\xBFkey a\r\n"     // a byte-order mark before it
        "\n"
        "frob\n"
        "release Alt\n"          // never held
        "hold Alt\n"
        "hold Alt\n"             // held twice
        "release left\n"         // never pressed
        "press left\n"
        "click 2 2\n"            // left is down already
        "expect-exit\n"
        "key b\n"                // input after the program has ended
        "wait 1";                // no newline at the end
    ParseResult r = parseScript(text);
    std::vector<int> bad;
    for (const ScriptError& e : r.errors) bad.push_back(e.line);
    // Comparing whole lists also pins the order and allows just one error for each bad line.
    EXPECT_EQ(bad, (std::vector<int>{3, 4, 6, 7, 9, 11}));
    std::vector<int> good;
    for (const Line& l : r.script.lines) good.push_back(l.number);
    EXPECT_EQ(good, (std::vector<int>{1, 5, 8, 10, 12}));
    // The stored text has lost both the byte-order mark and the carriage return.
    EXPECT_EQ(r.script.lines[0].text, "key a");
}

}  // namespace
}  // namespace headless
