// Legacy terminal input: characters, control bytes, the classic escape
// sequences with xterm's and rxvt's modifiers, modifyOtherKeys, Alt as an
// ESC prefix, and how the latch holds the reported modifiers.
#include <gtest/gtest.h>

#include "event_notation.h"

namespace terminal {
namespace {

using testing::Pipeline;

using Case = testing::InputCase;

TEST(LegacyInput, CharactersAndControlBytes) {
    const Case cases[] = {
        {"a", "+a -a"},
        {"A", "+LShift +a -a"},
        {"!", "+LShift +1 -1"},
        {" ", "+Space -Space"},
        {"\x01", "+Ctrl +a -a"},
        {"\x1a", "+Ctrl +z -z"},
        {"\r", "+Enter -Enter"},
        {"\n", "+Ctrl +Enter -Enter"},   // LF is the PC's own Ctrl-Enter character
        {"\t", "+Tab -Tab"},
        {"\x7f", "+Backspace -Backspace"},
        {"\x08", "+Backspace -Backspace"},
        {"\x00", "+Ctrl +Space -Space"},
        {"\x1f", "+Ctrl +- --"},
        {"\x1c", "+Ctrl +\\ -\\"},
        {"\x1d", "+Ctrl +] -]"},
        // UTF-8 through code page 437: a key where the US layout has one,
        // else a character; characters the code page lacks are dropped.
        {"\xc3\xa9", "c82"},             // é
        {"\xe2\x98\xba", "c01"},         // ☺, the PC's glyph for 01h
        {"\xc2\xbd", "cAB"},             // ½
        {"\xe2\x82\xac", ""},            // €
        {"\xff" "a", "+a -a"},           // a broken byte is dropped, the next kept
    };
    // "\x00" needs its length spelt out.
    for (const Case& c : cases) {
        Pipeline p;
        std::string bytes = c.bytes[0] ? std::string(c.bytes) : std::string(1, '\0');
        EXPECT_EQ(p.feed(bytes), c.events) << ::testing::PrintToString(bytes);
    }
}

TEST(LegacyInput, CursorEditingAndFunctionKeys) {
    const Case cases[] = {
        {"\x1b[A", "+Up -Up"},             {"\x1bOB", "+Down -Down"},
        {"\x1b[H", "+Home -Home"},         {"\x1bOF", "+End -End"},
        {"\x1b[1~", "+Home -Home"},        {"\x1b[4~", "+End -End"},
        {"\x1b[7~", "+Home -Home"},        {"\x1b[8~", "+End -End"},
        {"\x1b[2~", "+Ins -Ins"},          {"\x1b[3~", "+Del -Del"},
        {"\x1b[5~", "+PgUp -PgUp"},        {"\x1b[6~", "+PgDn -PgDn"},
        {"\x1bOP", "+F1 -F1"},             {"\x1bOS", "+F4 -F4"},
        {"\x1b[11~", "+F1 -F1"},           {"\x1b[15~", "+F5 -F5"},
        {"\x1b[17~", "+F6 -F6"},           {"\x1b[21~", "+F10 -F10"},
        {"\x1b[23~", "+F11 -F11"},         {"\x1b[24~", "+F12 -F12"},
        {"\x1b[[A", "+F1 -F1"},            {"\x1b[[E", "+F5 -F5"},   // the Linux console
        {"\x1b[Z", "+LShift +Tab -Tab"},
        {"\x1b[E", "+KP5 -KP5"},          {"\x1bOE", "+KP5 -KP5"},
        {"\x1b[G", "+KP5 -KP5"},   // the Linux console
        // rxvt and the Linux console: Shift-F3 to Shift-F10 numbered on from F12.
        {"\x1b[25~", "+LShift +F3 -F3"},  {"\x1b[28~", "+LShift +F5 -F5"},
        {"\x1b[34~", "+LShift +F10 -F10"}, {"\x1b[27~", ""},
    };
    testing::expectEvents(cases, false, true);
}

TEST(LegacyInput, ApplicationKeypadCodesAreKeypadKeys) {
    // The keypad in application mode: its keys, not the main keys with
    // the same characters, and its digits with Num Lock on as the codes
    // say (xterm with mode 1035 off, VTE, tmux); its 5 as "CSI E" with
    // Num Lock off.
    const Case cases[] = {
        {"\x1bOk", "+KP+ -KP+"},     {"\x1bOm", "+KP- -KP-"},
        {"\x1bOj", "+KP* -KP*"},     {"\x1bOo", "+KP/ -KP/"},
        {"\x1bOM", "+KPEnter -KPEnter"},
        {"\x1bO5M", "+Ctrl +KPEnter -KPEnter"},
        {"\x1bOu", "lock:N +KP5 -KP5"},
        {"\x1bOp", "lock:N +KP0 -KP0"},   {"\x1bOy", "lock:N +KP9 -KP9"},
        {"\x1bOn", "lock:N +KP. -KP."},
        {"\x1bOx\x1bOt", "lock:N +KP8 -KP8 +KP4 -KP4"},   // said once
        {"\x1bOu\x1b[E\x1bOu", "lock:N +KP5 -KP5 lock:- +KP5 -KP5 lock:N +KP5 -KP5"},
        {"\x1bOu\x1bOk", "lock:N +KP5 -KP5 +KP+ -KP+"},   // the operators say nothing of it
    };
    testing::expectEvents(cases, false, true);

    // rxvt-unicode sends the codes with Num Lock off (the digits themselves
    // with it on).
    const Case rxvt[] = {
        {"\x1bOu\x1bOx", "+KP5 -KP5 +KP8 -KP8"},
        {"\x1bOk", "+KP+ -KP+"},
    };
    for (const Case& c : rxvt) {
        Pipeline p;
        p.translator.setKeypadCodesMeanNumLock(false);
        EXPECT_EQ(p.feed(c.bytes), c.events) << ::testing::PrintToString(std::string(c.bytes));
    }
}

TEST(LegacyInput, ModifiersOfXtermAndRxvt) {
    const Case cases[] = {
        {"\x1b[1;2A", "+LShift +Up -Up"},
        {"\x1b[1;3D", "+Alt +Left -Left"},
        {"\x1b[1;5C", "+Ctrl +Right -Right"},
        {"\x1b[1;6H", "+Ctrl +LShift +Home -Home"},
        {"\x1b[1;8F", "+Ctrl +Alt +LShift +End -End"},
        {"\x1b[3;5~", "+Ctrl +Del -Del"},
        {"\x1b[24;2~", "+LShift +F12 -F12"},
        {"\x1b[1;5P", "+Ctrl +F1 -F1"},
        {"\x1b[1;2R", "+LShift +F3 -F3"},
        {"\x1b[12;40R", ""},                    // a cursor position report, not F3
        {"\x1b[1;1R", ""},
        {"\x1bO5A", "+Ctrl +Up -Up"},          // old xterm: modifier inside SS3
        {"\x1b[3$", "+LShift +Del -Del"},      // rxvt
        {"\x1b[5^", "+Ctrl +PgUp -PgUp"},
        {"\x1b[2@", "+Ctrl +LShift +Ins -Ins"},
        {"\x1b[11^", "+Ctrl +F1 -F1"},
        {"\x1b[25^", "+Ctrl +LShift +F3 -F3"},  // rxvt's Ctrl-Shift-F3
        {"\x1b[24$", "+LShift +F12 -F12"},
        {"\x1bO2P", "+LShift +F1 -F1"},        // old Konsole: modifier inside SS3
        {"\x1b[15;3~", "+Alt +F5 -F5"},
        {"\x1b[c", "+LShift +Right -Right"},
        {"\x1bOd", "+Ctrl +Left -Left"},
        {"\x1b\x1b[A", "+Alt +Up -Up"},        // rxvt's Alt: ESC before the sequence
    };
    testing::expectEvents(cases, false, true);
}

TEST(LegacyInput, AltPrefixAndModifyOtherKeys) {
    const Case cases[] = {
        {"\x1bx", "+Alt +x -x"},
        {"\x1bX", "+Alt +LShift +x -x"},
        {"\x1b\x7f", "+Alt +Backspace -Backspace"},
        {"\x1b\r", "+Alt +Enter -Enter"},
        {"\x1b\xc3\xa9", "+Alt c82"},
        // modifyOtherKeys: the keys a legacy terminal sends as plain bytes.
        {"\x1b[27;5;13~", "+Ctrl +Enter -Enter"},
        {"\x1b[27;2;13~", "+LShift +Enter -Enter"},
        {"\x1b[27;5;9~", "+Ctrl +Tab -Tab"},
        {"\x1b[27;5;32~", "+Ctrl +Space -Space"},
        {"\x1b[27;5;127~", "+Ctrl +Backspace -Backspace"},
        {"\x1b[27;5;105~", "+Ctrl +i -i"},
        {"\x1b[27;6;65~", "+Ctrl +LShift +a -a"},
        {"\x1b[27;3;49~", "+Alt +1 -1"},
        // The same as "CSI code ; mods u" (tmux's extended keys); without
        // the kitty protocol a release is no event.
        {"\x1b[13;5u", "+Ctrl +Enter -Enter"},
        {"\x1b[97;5:3u", ""},
    };
    testing::expectEvents(cases, false, true);
}

TEST(LegacyInput, LatchHoldsModifiersUntilTheNextEvent) {
    const Case cases[] = {
        // Ctrl stays down after Ctrl-Right, for a program that reads the
        // shift flags, and goes up before the next key.
        {"\x1b[1;5Cx", "+Ctrl +Right -Right -Ctrl +x -x"},
        // Held Ctrl-Right repeating: no release in between.
        {"\x1b[1;5C\x1b[1;5C", "+Ctrl +Right -Right +Right -Right"},
        // One modifier exchanged for another.
        {"\x1b[1;2A\x1b[1;5A", "+LShift +Up -Up -LShift +Ctrl +Up -Up"},
        {"Ab", "+LShift +a -a -LShift +b -b"},
        {"AB", "+LShift +a -a +b -b"},
    };
    testing::expectEvents(cases, false, true);
}

TEST(LegacyInput, LinuxConsoleShiftStateAddsWhatTheBytesCannotSay) {
    struct ShiftCase {
        uint8_t held;
        const char* bytes;
        const char* events;
    };
    using namespace frontend::modkey;
    const ShiftCase cases[] = {
        {LShift, "\x1b[A", "+LShift +Up -Up"},
        {uint8_t(RShift | LCtrl), "\t", "+Ctrl +RShift +Tab -Tab"},
        {RShift, "\x1b[25~", "+RShift +F3 -F3"},   // the key's Shift is the one held
        {0, "\x1b[25~", "+LShift +F3 -F3"},
        // A character says itself whether Shift was down; AltGr chose it.
        {LShift, "a", "+a -a"},
        {RAlt, "@", "+LShift +2 -2"},
        {LCtrl, "1", "+Ctrl +1 -1"},
    };
    for (const ShiftCase& c : cases) {
        Pipeline p;
        const uint8_t held = c.held;
        p.translator.setShiftStateReader([held] { return std::optional<uint8_t>(held); });
        EXPECT_EQ(p.feed(c.bytes), c.events) << ::testing::PrintToString(std::string(c.bytes));
    }
}

TEST(LegacyInput, MalformedSequencesLoseNoFollowingInput) {
    const Case cases[] = {
        {"\x1b[12\x01x", "+Ctrl +a -a -Ctrl +x -x"},   // a control byte breaks the CSI
        {"\x1b[1\x1b[A", "+Up -Up"},                   // a second ESC starts afresh
        {"\x1b[99;5Xy", "+y -y"},                      // well-formed, unknown: dropped whole
        {"\x1b[?2026;2$yz", "+z -z"},                  // an answer never asked for
        {"\x1b[<64;3;3Mq", "+q -q"},                   // the mouse wheel
        {"\x1b[>1;2;3cz", "+z -z"},
        {"\x1bO\x01", "+Alt +LShift +o -o -LShift -Alt +Ctrl +a -a"},
        {"\x1b[[Zk", "+k -k"},
        {"\x1bOXk", "+k -k"},                          // keypad "=": no PC key, dropped whole
        {"\x1bO2lk", "+k -k"},
    };
    testing::expectEvents(cases, false, true);

}

TEST(LegacyInput, LongSequencesAreSkippedWholeHoweverTheyAreRead) {
    // Longer than any report: skipped to its final byte, or up to the
    // byte that breaks it, which is read afresh.  The same in one read
    // and in pieces cut anywhere.
    const std::string digits(70, '1');
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"\x1b[" + digits + "Az", "+z -z"},
        {"\x1b[" + std::string(200, '1') + "Az", "+z -z"},
        {"\x1b[?" + digits + ";" + digits + "$yz", "+z -z"},
        {"\x1bO" + digits + "Az", "+z -z"},
        {"\x1b\x1b[" + digits + "Az", "+z -z"},
        {"\x1b[" + digits + "\x1b[B", "+Down -Down"},
        {"\x1b[" + digits + "\rz", "+Enter -Enter +z -z"},
    };
    for (const auto& [bytes, events] : cases) {
        for (size_t cut = 0; cut <= bytes.size(); cut += 7) {
            Pipeline p;
            std::string got = p.feed(bytes.substr(0, cut));
            const std::string rest = p.feed(bytes.substr(cut));
            got += (got.empty() || rest.empty() ? "" : " ") + rest;
            EXPECT_EQ(got, events) << ::testing::PrintToString(bytes) << " cut at " << cut;
            EXPECT_FALSE(p.decoder.pending()) << ::testing::PrintToString(bytes) << " cut at " << cut;
        }
    }
}

TEST(LegacyInput, ControlStringsAreDroppedNotTyped) {
    const std::string longTitle = "\x1b]0;" + std::string(300, 't') + "\x07z";
    const Case cases[] = {
        {"\x1b]11;rgb:0000/0000/0000\x1b\\z", "+z -z"},   // OSC, ended by ST
        {"\x1b]0;title\x07z", "+z -z"},                     // ended by BEL
        {longTitle.c_str(), "+z -z"},
        {"\x1bP>|xterm(379)\x1b\\z", "+z -z"},             // DCS
        {"\x1bP1+r524742=382F382F38\x1b\\z", "+z -z"},
        // A control byte or an ESC that begins no ST gives the string up
        // and is read afresh.
        {"\x1b]0;ab\x1b[Az", "+Up -Up +z -z"},
        {"\x1b]0;ab\rz", "+Enter -Enter +z -z"},
        // ESC with ']' or 'P' and a byte that begins no string: Alt and the key.
        {"\x1b]x", "+Alt +] -] -Alt +x -x"},
        {"\x1bPa", "+Alt +LShift +p -p -LShift -Alt +a -a"},
    };
    testing::expectEvents(cases, false, true);

    // Alt-] and Alt-Shift-P alone: settled by the timeout.
    for (const char* alone : {"\x1b]", "\x1bP"}) {
        Pipeline p;
        EXPECT_EQ(p.feed(alone), "");
        EXPECT_TRUE(p.decoder.pending());
        EXPECT_NE(p.flush(), "") << alone;
    }
    // A string cut off for good is dropped at the timeout; what follows is input.
    Pipeline p;
    EXPECT_EQ(p.feed("\x1b]0;tit"), "");
    EXPECT_TRUE(p.decoder.pending());
    EXPECT_EQ(p.flush(), "");
    EXPECT_EQ(p.feed("x"), "+x -x");
}

TEST(LegacyInput, StatusStringReportsAreAnswers) {
    struct ReplyCase {
        const char* bytes;
        bool valid;
        const char* setting;
    };
    const ReplyCase cases[] = {
        {"\x1bP1$r0;48:2::1:2:3m\x1b\\", true, "0;48:2::1:2:3m"},
        {"\x1bP1$r48;5;16m\x07", true, "48;5;16m"},
        {"\x1bP0$r\x1b\\", false, ""},
    };
    for (const ReplyCase& c : cases) {
        const std::string bytes = c.bytes;
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            InputDecoder d;
            std::vector<TermEvent> events;
            d.feed(bytes.substr(0, cut), events);
            d.feed(bytes.substr(cut), events);
            ASSERT_EQ(events.size(), 1u) << ::testing::PrintToString(bytes) << " cut at " << cut;
            const auto* reply = std::get_if<StatusReply>(&events[0]);
            ASSERT_TRUE(reply) << ::testing::PrintToString(bytes);
            EXPECT_EQ(reply->valid, c.valid) << ::testing::PrintToString(bytes);
            EXPECT_EQ(reply->setting(), c.setting) << ::testing::PrintToString(bytes);
        }
    }
    // One too long to be an answer is dropped.
    InputDecoder d;
    std::vector<TermEvent> events;
    d.feed("\x1bP1$r" + std::string(100, '1') + "m\x1b\\", events);
    EXPECT_TRUE(events.empty());
}

TEST(LegacyInput, CutOffInputWaitsForTheRestOrTheTimeout) {
    struct Split {
        std::vector<const char*> parts;   // fed one after the other
        const char* events;               // all that arrived, the flush included
        bool flush;
    };
    const Split cases[] = {
        {{"\x1b[1;5", "C"}, "+Ctrl +Right -Right", false},
        {{"\x1b", "[A"}, "+Up -Up", false},
        {{"\xc3", "\xa9"}, "c82", false},
        {{"\x1b[M", " !", "!"}, "m(4,8,1)", false},
        {{"\x1b"}, "+Esc -Esc", true},                  // ESC alone: Esc after the timeout
        {{"\x1b["}, "+Alt +[ -[", true},                // ESC and one character: Alt with it
        {{"\x1bO"}, "+Alt +LShift +o -o", true},
        {{"\x1b\x1b"}, "+Esc -Esc +Esc -Esc", true},
        {{"\x1b[1;"}, "", true},                        // a sequence cut off for good: dropped
        {{"\xe2\x98"}, "", true},
    };
    for (const Split& c : cases) {
        Pipeline p;
        std::string all;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            std::string got = p.feed(c.parts[i]);
            if (i + 1 < c.parts.size()) {
                EXPECT_EQ(got, "") << "before the last part of " << c.events;
            }
            all += got;
        }
        if (c.flush) {
            EXPECT_TRUE(p.decoder.pending());
            all += (all.empty() ? "" : " ") + p.flush();
        }
        EXPECT_EQ(all, c.events);
        EXPECT_FALSE(p.decoder.pending());
        // And the next key is whole.
        std::string next = p.feed("x");
        EXPECT_EQ(next.substr(next.size() - 5), "+x -x") << next;
    }
}

}  // namespace
}  // namespace terminal
