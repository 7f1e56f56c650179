// The headless runner on a small fake program: one input per wait and one
// timer tick per input, modifiers latched until the next input (Alt
// pressed and let go on inputs of their own around its key), `wait` on
// virtual time, expectations, and the run's exit statuses.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/headless/headless_frontend.h"
#include "platform/core/fault.h"
#include "platform/core/machine.h"

namespace headless {
namespace {

using vpc::InputEvent;

// Takes every input event and notes it with the tick it arrived on, in a
// compact form: "+a" press, "-a" release, "C82" a character, "L10" locks
// (num, caps), "M(c,4,8,1)" the mouse (cell or driver units, x, y, buttons).
struct Recorder : vpc::InputDevice {
    explicit Recorder(vpc::Machine& m) : machine(m) {}
    Result accept(const InputEvent& e) override {
        std::string s;
        char buf[48];
        if (const auto* k = std::get_if<vpc::KeyEvent>(&e)) {
            s = std::string(k->action == vpc::KeyAction::Release ? "-" : "+") + std::string(vpc::keyName(k->key));
            if (k->action == vpc::KeyAction::Press) lastPress = k->key;
        } else if (const auto* c = std::get_if<vpc::CharEvent>(&e)) {
            std::snprintf(buf, sizeof buf, "C%02X", c->cp437);
            s = buf;
        } else if (const auto* l = std::get_if<vpc::LockEvent>(&e)) {
            s = std::string("L") + (l->numLock ? "1" : "0") + (l->capsLock ? "1" : "0");
        } else {
            const auto& m = std::get<vpc::MouseEvent>(e);
            std::snprintf(buf, sizeof buf, "M(%s,%d,%d,%d)", m.space == vpc::MouseEvent::Space::Cell ? "c" : "d",
                          m.x, m.y, m.buttons);
            s = buf;
        }
        uint64_t tick = machine.ticksElapsed();
        if (tick != lastTick) log += (log.empty() ? "" : " | ") + std::to_string(tick) + ":";
        lastTick = tick;
        log += " " + s;
        ++count;
        return Result::Taken;
    }
    vpc::Machine& machine;
    std::string log;
    uint64_t lastTick = ~0ull;
    int count = 0;
    vpc::Key lastPress = vpc::Key::None;
};

// 80x25 text memory the fake program writes.
struct FakeScreen : vpc::ScreenSource {
    std::vector<uint8_t> cells = std::vector<uint8_t>(80 * 25 * 2, 0);
    int cursorRow = 0, cursorCol = 0;
    void write(int row, int col, const std::string& text, uint8_t attr = 0x07) {
        for (size_t i = 0; i < text.size(); ++i) {
            cells[(size_t(row) * 80 + col + i) * 2] = uint8_t(text[i]);
            cells[(size_t(row) * 80 + col + i) * 2 + 1] = attr;
        }
    }
    vpc::ScreenView view() override {
        vpc::ScreenView v;
        v.cells = cells.data();
        v.cursorRow = cursorRow;
        v.cursorCol = cursorCol;
        return v;
    }
};

struct Result {
    int status;
    std::string out, err, input;
    uint64_t endUs;
};

// The fake program: waits for input (as a blocking read, or giving up its
// time slice), shows how many events it got and the time on row 1, and
// reacts to a few keys: Esc ends it with code 7, b beeps, s sleeps a
// second, f faults and q returns 0.
Result run(const std::string& text, vpc::WaitKind kind = vpc::WaitKind::UntilInput) {
    ParseResult parsed = parseScript(text);
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
    std::ostringstream out, err;
    HeadlessFrontend fe(parsed.script, HeadlessOptions{}, out, err);
    vpc::Machine m(fe, vpc::Settings{});
    m.setDefaultTimerHandlers(m.vector(0x08), m.vector(0x1C));
    Recorder keys(m);
    FakeScreen screen;
    m.addInputDevice(&keys);
    m.setScreenSource(&screen);

    int status = fe.run(
        [&] {
            for (;;) {
                keys.lastPress = vpc::Key::None;
                m.waitForInput(kind);
                screen.write(0, 0, "events " + std::to_string(keys.count));
                screen.write(1, 0, "ms " + std::to_string(m.nowUs() / 1000) + "   ", 0x1F);
                screen.cursorCol = keys.count;
                switch (keys.lastPress) {
                case vpc::Key::Esc: throw vpc::MachineExit{7};
                case vpc::Key::Q: return 0;
                case vpc::Key::B: fe.setTone(880); break;
                case vpc::Key::S: m.sleep(1000000); break;
                case vpc::Key::F: throw vpc::PlatformFault("call to 1234:0000, where there is no code");
                default: break;
                }
            }
            return 0;
        },
        [&] { m.present(); });
    return Result{status, out.str(), err.str(), keys.log, fe.clock().nowUs()};
}

TEST(HeadlessRun, HandsOverOneInputPerWaitOnTheNextTick) {
    struct Case {
        const char* script;
        const char* input;
    };
    const Case cases[] = {
        {"key a b*2", "1: +a -a | 2: +b -b | 3: +b -b"},
        // A program that sleeps takes no input meanwhile, and the script waits.
        {"key s a", "1: +s -s | 20: +a -a"},
        // Modifiers go down before the key and up only with the next input.
        {"key Ctrl-Left a", "1: +Ctrl +Left -Left | 2: -Ctrl +a -a"},
        {"key Ctrl-Left Ctrl-Right", "1: +Ctrl +Left -Left | 2: +Right -Right"},
        {"key A\nmouse 1 1", "1: +LShift +a -a | 2: -LShift M(c,4,8,0)"},
        // A held modifier stays down across lines; hold then release is a tap.
        {"hold Alt\nkey x Shift-y\nrelease Alt\nkey z",
         "1: +Alt | 2: +x -x | 3: +LShift +y -y | 4: -LShift -Alt | 5: +z -z"},
        {"key Ctrl-c\nhold Ctrl\nrelease Ctrl", "1: +Ctrl +c -c | 3: -Ctrl"},
        // Alt with a key: Alt down, the key, Alt up, each on an input of its own,
        // as the hold lines above type it; the key's other modifiers go with Alt.
        {"key Alt-x a", "1: +Alt | 2: +x -x | 3: -Alt | 4: +a -a"},
        {"key Ctrl-Alt-Del*2", "1: +Ctrl +Alt | 2: +Del -Del | 3: -Alt -Ctrl | 4: +Ctrl +Alt | 5: +Del -Del | 6: -Alt -Ctrl"},
        {"hold Alt\nkey Alt-x\nrelease Alt", "1: +Alt | 3: +x -x | 5: -Alt"},
        {"key RAlt-F1", "1: +RAlt | 2: +F1 -F1 | 3: -RAlt"},
        // Text: keys with Shift as needed, characters without a key as such.
        {"type \"aB\xC3\xA9\"", "1: +a -a | 2: +LShift +b -b | 3: -LShift C82"},
        {"hold RShift\ntype \"A\"", "1: +RShift | 2: +a -a"},
        {"numlock on\ncapslock on\nnumlock off", "1: L10 | 2: L11 | 3: L01"},
        {"click 3 10\nmouse px 100 50\npress right\nrelease right 25 80",
         "1: M(c,76,40,1) | 2: M(c,76,40,0) | 3: M(d,100,50,0) | 4: M(d,100,50,2) | 5: M(c,636,392,0)"},
        {"dblclick 1 2", "1: M(c,12,8,1) | 2: M(c,12,8,0) | 3: M(c,12,8,1) | 4: M(c,12,8,0)"},
        // The pointer starts at the centre of the screen.
        {"press left", "1: M(c,324,200,1)"},
    };
    for (const Case& c : cases) {
        Result r = run(c.script);
        EXPECT_EQ(r.input, c.input) << c.script;
        EXPECT_EQ(r.status, kPassed) << c.script << r.err;
    }
}

TEST(HeadlessRun, WaitLetsVirtualTimePassWhileTheProgramRuns) {
    // Blocking reads sleep straight to the target; time-slice releases
    // return every half second, and the program sees each of them.
    for (auto kind : {vpc::WaitKind::UntilInput, vpc::WaitKind::TimeSlice}) {
        SCOPED_TRACE(kind == vpc::WaitKind::UntilInput ? "blocking reads" : "time-slice releases");
        Result r = run("wait 2.5\nexpect 2 1 \"ms 2500\"\nkey a\nexpect 2 1 \"ms 2526\"", kind);
        EXPECT_EQ(r.status, kPassed) << r.err;
        EXPECT_EQ(r.input, "46: +a -a");   // the first tick after 2.5 s
    }
}

TEST(HeadlessRun, ExpectationsCheckTheLastScreenAndAFailureStopsTheRun) {
    struct Case {
        const char* script;
        int status;
        const char* message;   // part of stderr; empty: none
    };
    const Case cases[] = {
        {"key a\nexpect 1 1 \"events 2\"\nexpect-attr 2 1 3 1F\nexpect-cursor 1 3", kPassed, ""},
        {"key a\nexpect 1 1 \"events 9\"\nkey b", kExpectationFailed,
         "script:2: expectation failed: expect 1 1 \"events 9\"\n  found \"events 2\""},
        {"wait 0\nexpect-attr 2 2 3 1F\nexpect-attr 2 1 9 1F", kExpectationFailed, "found 00 at column 8"},
        {"key a b\nexpect-cursor 1 1", kExpectationFailed, "the cursor is at 1 5"},
        {"key b\nexpect-beep\nkey a\nexpect-beep", kExpectationFailed, "script:4:"},
        {"key Esc\nexpect-exit 7\nexpect 1 1 \"events 2\"", kPassed, ""},
        {"key Esc\nexpect-exit 0", kExpectationFailed, "ended with exit code 7"},
        {"key q\nexpect-exit 0", kPassed, ""},
        {"key a\nexpect-exit", kExpectationFailed, "still running"},
        {"key Esc a", kExpectationFailed, "before all of this line's input"},
        // Alt let go after the key that ended the program is no input left over.
        {"key Alt-Esc\nexpect-exit 7", kPassed, ""},
        {"key Alt-Esc Alt-a", kExpectationFailed, "before all of this line's input"},
        {"key Esc\nwait 1\nkey a", kExpectationFailed, "script:3:"},
        {"key a\nkey f\nkey b", kRunTimeError, "stopped on an error after line 2: call to 1234:0000"},
    };
    for (const Case& c : cases) {
        Result r = run(c.script);
        EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n" << r.err;
        if (c.status != kPassed) {
            // The screen as it was is printed with the failure.
            EXPECT_NE(r.out.find("--- screen ---\nevents "), std::string::npos) << c.script;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(HeadlessRun, ScreenAndAttrsPrintTheWholeScreen) {
    Result r = run("key a\nscreen\nattrs");
    ASSERT_EQ(r.status, kPassed);
    std::string blank(80, ' ');
    std::string screen = "--- screen ---\nevents 2" + std::string(72, ' ') + "\nms 54" + std::string(75, ' ') + "\n";
    for (int i = 2; i < 25; ++i) screen += blank + "\n";
    screen += "--- end ---\n";
    ASSERT_EQ(r.out.substr(0, screen.size()), screen);
    std::string attrs = r.out.substr(screen.size());
    EXPECT_EQ(attrs.substr(0, 14), "--- attrs ---\n");
    EXPECT_EQ(attrs.substr(14, 20), "07070707070707070000");
    EXPECT_EQ(attrs.substr(14 + 161, 12), "1F1F1F1F1F1F");
    EXPECT_EQ(std::count(attrs.begin(), attrs.end(), '\n'), 27);
}

TEST(HeadlessFrontendAlone, AProgramThatOnlyPollsIsTreatedAsWaitingAfterAWhile) {
    ParseResult parsed = parseScript("key a");
    std::ostringstream out, err;
    HeadlessFrontend fe(parsed.script, HeadlessOptions{}, out, err);
    struct Sink : vpc::InputSink {
        void push(const InputEvent&) override { ++n; }
        int n = 0;
    } sink;
    for (unsigned i = 0; i + 1 < kPollsAsWait; ++i) fe.waitForInput(0, sink);
    EXPECT_EQ(sink.n, 0);
    EXPECT_EQ(fe.clock().nowUs(), 0u);
    fe.waitForInput(0, sink);
    EXPECT_EQ(sink.n, 2);
    EXPECT_GT(fe.clock().nowUs(), 0u);
    EXPECT_THROW(fe.waitForInput(UINT64_MAX, sink), vpc::MachineExit);   // the script is done
    EXPECT_EQ(fe.finish(0), kPassed);
}

}  // namespace
}  // namespace headless
