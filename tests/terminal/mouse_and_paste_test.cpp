// Mouse reports (SGR with drags and motion without a button, the X10
// fallback) in cell space, runs of motion in one read taken as their last
// position, and bracketed paste typed as keystrokes.
#include <gtest/gtest.h>

#include <random>

#include "event_notation.h"

namespace terminal {
namespace {

using testing::Pipeline;

using Case = testing::InputCase;
using testing::expectEvents;

TEST(MouseInput, ReportsBecomeCellCentres) {
    const Case cases[] = {
        // Column 10, row 5 (1-based) is cell (9, 4): its centre (76, 72).
        {"\x1b[<0;10;5M\x1b[<0;10;5m", "m(76,72,1) m(76,72,0)"},
        {"\x1b[<2;1;1M\x1b[<1;1;1M", "m(4,8,2) m(4,8,6)"},
        // A drag with the left button (its moves in one read come as the
        // last), then its release elsewhere.
        {"\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;2M\x1b[<0;3;2m", "m(4,8,1) m(20,24,1) m(20,24,0)"},
        // Motion with no button held moves the pointer alone; its
        // modifiers are held like a click's.
        {"\x1b[<35;10;5M", "m(76,72,0)"},
        {"\x1b[<39;1;1M", "+LShift m(4,8,0)"},
        // After a drag, motion without a button follows the release.
        {"\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<0;2;1m\x1b[<35;3;1M", "m(4,8,1) m(12,8,1) m(12,8,0) m(20,8,0)"},
        // Positions beyond the PC screen are kept on its edge.
        {"\x1b[<0;200;100M", "m(636,392,1)"},
        // X10: button, column and row as bytes offset by 32; a release
        // does not say which button.
        {"\x1b[M !!\x1b[M#!!", "m(4,8,1) m(4,8,0)"},
        {"\x1b[M\"+&", "m(84,88,2)"},
        // X10 motion: with the left button held, then with none after the
        // release (a run, which a release would not be).
        {"\x1b[M !!\x1b[M@\"!\x1b[M#\"!\x1b[MC#!\x1b[MC$!", "m(4,8,1) m(12,8,1) m(12,8,0) m(28,8,0)"},
        // Modifiers of a legacy report are held like a key's.
        {"\x1b[<4;1;1M\x1b[<0;1;1m", "+LShift m(4,8,1) -LShift m(4,8,0)"},
        {"\x1b[<16;1;1M", "+Ctrl m(4,8,1)"},
        // Wheel and extra buttons have no PC counterpart.
        {"\x1b[<64;1;1M\x1b[<65;1;1M\x1b[<128;1;1M", ""},
    };
    expectEvents(cases);
}

TEST(MouseInput, MotionInOneReadIsTakenAsItsLastPosition) {
    const Case cases[] = {
        {"\x1b[<35;1;1M\x1b[<35;2;1M\x1b[<35;3;1M", "m(20,8,0)"},
        // A drag keeps its press and release; only the moves between merge.
        {"\x1b[<35;1;1M\x1b[<35;2;1M\x1b[<0;2;1M\x1b[<32;3;1M\x1b[<32;4;1M\x1b[<0;4;1m\x1b[<35;5;1M"
         "\x1b[<35;6;1M",
         "m(12,8,0) m(12,8,1) m(28,8,1) m(28,8,0) m(44,8,0)"},
        // A key between moves keeps its place among them.
        {"\x1b[<35;1;1M\x1b[<35;2;1Ma\x1b[<35;3;1M\x1b[<35;4;1M", "m(12,8,0) +a -a m(28,8,0)"},
        // Moves with other buttons or modifiers are not the same run (the
        // buttons held come from presses and releases, not from moves).
        {"\x1b[<35;1;1M\x1b[<34;2;1M\x1b[<35;3;1M", "m(4,8,0) m(12,8,0) m(20,8,0)"},
        {"\x1b[<35;1;1M\x1b[<51;2;1M\x1b[<35;3;1M", "m(4,8,0) +Ctrl m(12,8,0) -Ctrl m(20,8,0)"},
        // The wheel, which the PC has not got, does not split a run.
        {"\x1b[<35;1;1M\x1b[<64;1;1M\x1b[<35;2;1M", "m(12,8,0)"},
    };
    expectEvents(cases);
    // Each read is a run of its own; a report cut off by the end of one
    // read belongs to the next.
    Pipeline p;
    EXPECT_EQ(p.feed("\x1b[<35;1;1M\x1b[<35;2;1M\x1b[<35;3"), "m(12,8,0)");
    EXPECT_EQ(p.feed(";1M\x1b[<35;4;1M"), "m(28,8,0)");
}

TEST(MouseInput, EveryButtonChangeIsAnEventOfItsOwn) {
    const Case cases[] = {
        // A quick click: press and release in one read, both at their place.
        {"\x1b[<2;12;5M\x1b[<2;12;5m", "m(92,72,2) m(92,72,0)"},
        {"\x1b[<35;9;5M\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<35;11;5M", "m(68,72,0) m(76,72,1) m(76,72,0) m(84,72,0)"},
        // A press of a button held: the release that never came goes first.
        {"\x1b[<0;1;1M\x1b[<0;2;1M\x1b[<0;2;1m", "m(4,8,1) m(12,8,0) m(12,8,1) m(12,8,0)"},
        // X10's release of every button: one button at a time.
        {"\x1b[M !!\x1b[M\"!!\x1b[M#!!", "m(4,8,1) m(4,8,3) m(4,8,2) m(4,8,0)"},
        // A release of a button not held moves the pointer at most.
        {"\x1b[<0;3;1m\x1b[<0;3;1m", "m(20,8,0)"},
        // Motion never presses or releases.
        {"\x1b[<0;1;1M\x1b[<35;4;1M", "m(4,8,1) m(28,8,1)"},
    };
    expectEvents(cases);
}

TEST(MouseInput, NoPressIsLostWhateverTheMotionReportsSay) {
    // Random presses, releases and motion with random button bits, read in
    // random pieces: every press report makes its button go down for the
    // PC, and every release of a held button makes it go up.
    std::mt19937 rng(5);
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        int presses[3] = {}, releases[3] = {};
        bool held[3] = {};
        for (int i = 0; i < 30; ++i) {
            const int button = int(rng() % 3), col = 1 + int(rng() % 80), row = 1 + int(rng() % 25);
            const int kind = int(rng() % 3);
            const int bits = kind == 2 ? 32 + int(rng() % 4) + 4 * int(rng() % 8) : button;
            bytes += "\x1b[<" + std::to_string(bits) + ";" + std::to_string(col) + ";" + std::to_string(row) +
                     (kind == 1 ? "m" : "M");
            if (kind == 0) ++presses[button], held[button] = true;
            if (kind == 1 && held[button]) ++releases[button], held[button] = false;
        }
        // What the PC received, read in pieces: the rises and falls of each button.
        int downs[3] = {}, ups[3] = {};
        uint8_t before = 0;
        Pipeline p;
        for (size_t at = 0, piece = 0; at < bytes.size(); at += piece) {
            piece = 1 + rng() % 40;
            p.feed(bytes.substr(at, piece));
            for (const vpc::InputEvent& e : p.sink.events) {
                const auto* m = std::get_if<vpc::MouseEvent>(&e);
                if (!m) continue;
                for (int b = 0; b < 3; ++b) {
                    // SGR numbers the buttons left, middle, right.
                    const uint8_t bit = b == 0 ? vpc::mouse_button::Left
                                        : b == 1 ? vpc::mouse_button::Middle
                                                 : vpc::mouse_button::Right;
                    if ((m->buttons & bit) && !(before & bit)) ++downs[b];
                    if (!(m->buttons & bit) && (before & bit)) ++ups[b];
                }
                before = m->buttons;
            }
        }
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(downs[b], presses[b]) << "button " << b << " in " << ::testing::PrintToString(bytes);
            EXPECT_GE(ups[b], releases[b]) << "button " << b << " in " << ::testing::PrintToString(bytes);
        }
    }
}

TEST(MouseInput, RxvtMotionReportsLeaveButtonsAndModifiersAlone) {
    const Case cases[] = {
        // Plain motion as rxvt-unicode sends it ("all three modifiers"):
        // no modifier goes down.
        {"\x1b[<31;7;4M\x1b[<31;12;5M", "m(92,72,0)"},
        // After a right click its motion carries the right button; the
        // button stays up, and the next click is a click.
        {"\x1b[<2;12;5M\x1b[<2;12;5m\x1b[<34;18;7M\x1b[<2;18;7M\x1b[<2;18;7m",
         "m(92,72,2) m(92,72,0) m(140,104,0) m(140,104,2) m(140,104,0)"},
        // Once such a report came, motion modifiers are not believed; a
        // click's still are.
        {"\x1b[<31;1;1M\x1b[<36;2;1M\x1b[<4;3;1M", "m(4,8,0) m(12,8,0) +LShift m(20,8,1)"},
    };
    expectEvents(cases);
    // Known as rxvt-unicode from the start (by its name).
    Pipeline p;
    p.translator.setMotionModifiersTrusted(false);
    EXPECT_EQ(p.feed("\x1b[<39;1;1M\x1b[<52;2;1M"), "m(4,8,0) m(12,8,0)");
}

TEST(MouseInput, ModifierBitsAreIgnoredUnderTheKittyProtocol) {
    Pipeline p(true);
    EXPECT_EQ(p.feed("\x1b[<4;1;1M"), "m(4,8,1)");
}

TEST(BracketedPaste, TextIsTypedAsKeystrokes) {
    const Case cases[] = {
        {"\x1b[200~Hi\r\nyo\x1b[201~", "+LShift +h -h -LShift +i -i +Enter -Enter +y -y +o -o"},
        // CR, LF and CR LF each end one line.
        {"\x1b[200~a\rb\nc\r\n\r\x1b[201~",
         "+a -a +Enter -Enter +b -b +Enter -Enter +c -c +Enter -Enter +Enter -Enter"},
        {"\x1b[200~\ta\xc3\xa9\x1b[201~", "+Tab -Tab +a -a c82"},
        // Control bytes in a paste are never obeyed.
        {"\x1b[200~\x03x\x1b[201~", "+x -x"},
        // After the end marker, keys are keys again.
        {"\x1b[200~A\x1b[201~\x1b[B", "+LShift +a -a -LShift +Down -Down"},
        {"\x1b[200~\x1b[201~", ""},
    };
    expectEvents(cases);
}

TEST(BracketedPaste, EscapeSequencesInsideAreDroppedWhole) {
    const std::string longCsi = "\x1b[200~a\x1b[" + std::string(70, '1') + "mb\x1b[201~";
    const std::string longCutOff = "\x1b[200~a\x1b[" + std::string(70, '2') + "\x1b[201~b";
    const Case cases[] = {
        {"\x1b[200~a\x1b[31mb\x1b[201~", "+a -a +b -b"},
        {"\x1b[200~a\x1b[Ab\x1b[201~", "+a -a +b -b"},
        {"\x1b[200~a\x1bOAb\x1b[201~", "+a -a +b -b"},
        {"\x1b[200~a\x1bxb\x1b[201~", "+a -a +b -b"},             // Alt-x
        {"\x1b[200~a\x1b]0;title\x07" "b\x1b[201~", "+a -a +b -b"},  // OSC
        {"\x1b[200~a\x1bP1$r0m\x1b\\b\x1b[201~", "+a -a +b -b"},  // DCS
        {longCsi.c_str(), "+a -a +b -b"},
        // An ESC before a line end is dropped alone: the line still ends.
        {"\x1b[200~a\x1b\rb\x1b[201~", "+a -a +Enter -Enter +b -b"},
        // A sequence or string the end marker breaks ends with it.
        {"\x1b[200~a\x1b[12\x1b[201~b", "+a -a +b -b"},
        {"\x1b[200~a\x1b]0;x\x1b[201~b", "+a -a +b -b"},
        {longCutOff.c_str(), "+a -a +b -b"},
    };
    expectEvents(cases, false, true);
}

TEST(BracketedPaste, EndMarkerSplitAcrossReads) {
    Pipeline p;
    EXPECT_EQ(p.feed("\x1b[200~ab\x1b[20"), "+a -a +b -b");
    EXPECT_TRUE(p.decoder.inPaste());
    EXPECT_EQ(p.feed("1~\x1b[A"), "+Up -Up");
    EXPECT_FALSE(p.decoder.inPaste());
    // A CR at the end of one read and an LF at the start of the next are one line end.
    EXPECT_EQ(p.feed("\x1b[200~a\r"), "+a -a +Enter -Enter");
    EXPECT_EQ(p.feed("\nb\x1b[201~"), "+b -b");
}

TEST(BracketedPaste, HugePasteIsCutAndSaysSo) {
    Pipeline p;
    std::vector<TermEvent> events;
    p.decoder.feed("\x1b[200~", events);
    const std::string chunk(4096, 'a');
    size_t keyReports = 0;
    for (size_t fed = 0; fed < InputDecoder::kMaxPasteChars + 3 * chunk.size(); fed += chunk.size()) {
        events.clear();
        p.decoder.feed(chunk, events);
        keyReports += events.size();
    }
    events.clear();
    p.decoder.feed("\x1b[201~z", events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(keyReports, InputDecoder::kMaxPasteChars);
    p.translator.translate(events[0], p.sink);
    EXPECT_TRUE(p.translator.takePasteTruncated());
    EXPECT_FALSE(p.translator.takePasteTruncated());
    EXPECT_EQ(std::get<KeyReport>(events[1]).ch, U'z');   // input after the paste is whole
}

TEST(BracketedPaste, HeldModifiersAreLetGoForThePaste) {
    // Ctrl and Shift held for the terminal's own paste shortcut must not
    // turn the pasted letters into Ctrl keys.
    Pipeline p(true);
    EXPECT_EQ(p.feed("\x1b[57442u\x1b[57441u"), "+Ctrl +LShift");
    EXPECT_EQ(p.feed("\x1b[200~aB\x1b[201~"), "-LShift -Ctrl +a -a +LShift +b -b -LShift +Ctrl +LShift");
    EXPECT_EQ(p.feed("\x1b[57441;6:3u\x1b[57442;5:3u"), "-LShift -Ctrl");
}

}  // namespace
}  // namespace terminal
