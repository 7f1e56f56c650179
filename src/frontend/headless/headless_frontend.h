// The headless frontend: runs the program on virtual time, driven by a
// script (docs/headless.md).
//
// Control is inverted: the machine calls waitForInput whenever the program
// waits, and that is when the next script lines run.  Lines that look
// (screen, attrs, expect...) are checked against the screen the machine
// presented just before it waited; an input line hands over one input per
// wait, each moving virtual time on to the next timer tick; `wait S` lets
// the program run on until S seconds of virtual time have passed.  When
// the script is done and the program waits again, the run ends by
// throwing vpc::MachineExit; after the program has ended by itself the
// application calls finish(), which runs the lines that are left.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "frontend/common/modifier_latch.h"
#include "frontend/headless/screen_picture.h"
#include "frontend/headless/screen_snapshot.h"
#include "frontend/headless/script.h"
#include "platform/core/clocks.h"
#include "platform/frontend_interface.h"

namespace headless {

// The run's exit status.
enum Status : int {
    kPassed = 0,              // every expectation held
    kExpectationFailed = 1,
    kScriptError = 2,         // the script could not be parsed
    kRunTimeError = 3,        // the program stopped on an error or crashed
};

// The fixed start of virtual time unless --clock says otherwise.
inline constexpr vpc::CivilTime kDefaultStart{1994, 6, 1, 9, 0, 0};
// This many polls in a row without a real wait count as a wait of one tick,
// so a program that never waits cannot hang a script.
inline constexpr unsigned kPollsAsWait = 100000;
// How long `expect-exit` lets a program that still waits run on to its end.
inline constexpr uint64_t kExitGraceUs = 10'000'000;

struct HeadlessOptions {
    vpc::CivilTime start = kDefaultStart;
    vpc::FrontendCaps caps{vpc::Adapter::Cga, true};
    std::string scriptName = "script";   // in messages: NAME:LINE: ...
};

class HeadlessFrontend : public vpc::Frontend {
public:
    HeadlessFrontend(Script script, HeadlessOptions options, std::ostream& out, std::ostream& err);

    vpc::FrontendCaps caps() const override { return options_.caps; }
    const vpc::Clock& clock() const override { return clock_; }
    void waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) override;
    // The program lets time pass without taking input (a beep's length, a
    // delay): virtual time simply moves on; the script waits its turn.
    void sleepUntil(uint64_t deadlineUs, vpc::InputSink& sink) override;
    void present(const vpc::ScreenView& screen) override;
    void setTone(unsigned hz) override;

    // Runs `program` (which returns its exit code) to its end and returns
    // the run's status: the program's return, its vpc::MachineExit and
    // the one this frontend throws all lead to finish(), a PlatformFault
    // or any other exception to fault().  `showLast` presents the screen
    // once more after the program ended, so that the lines left see what
    // it last wrote.
    int run(const std::function<int()>& program, const std::function<void()>& showLast);

    // The program ended with `exitCode` (returned, or terminated through
    // vpc::MachineExit that did not come from here): runs the lines that
    // are left and returns the run's status.  After this frontend stopped
    // the run itself, returns the status it stopped with.
    int finish(int exitCode);
    // The machine stopped on an error: prints the last screen and the
    // message and returns kRunTimeError.
    int fault(const std::string& message);

    // True once this frontend has ended the run (script done or an
    // expectation failed); the MachineExit the application caught is ours.
    bool stopped() const { return stopped_; }

    // Counters for benchmarks: waits that could sleep, polls, screens shown.
    struct Stats {
        uint64_t waits = 0;
        uint64_t polls = 0;
        uint64_t presents = 0;
    };
    const Stats& stats() const { return stats_; }
    const ScreenSnapshot& screen() const { return screen_; }

private:
    // One input handed over in one wait.
    struct Step {
        // ChordDown and ChordUp: the modifiers of an Alt chord pressed
        // and let go as inputs of their own around its key.
        enum class Kind { Chord, ChordDown, ChordUp, Char, Hold, Release, Lock, Mouse };
        Step(Kind k, int lineIndex) : kind(k), line(lineIndex) {}
        Kind kind;
        int line;                        // index into the script's lines
        vpc::Key key = vpc::Key::None;   // Chord
        uint8_t mods = 0;                // Chord, ChordDown: modkey bits; Hold/Release: the bit
        uint8_t cp437 = 0;               // Char
        vpc::InputEvent event;           // Lock, Mouse
    };

    void queueSteps(const Line& line);
    void deliver(const Step& step, vpc::InputSink& sink);
    vpc::InputEvent mouseEvent(uint8_t buttons) const;
    uint64_t nextTickUs() const;

    // Runs a line that looks at the screen or the program's end; false
    // when it failed (and has reported it).
    bool check(const Line& line);
    [[noreturn]] void stop(int status);
    void fail(const Line& line, const std::string& why);

    Script script_;
    HeadlessOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    vpc::VirtualClock clock_;

    size_t next_ = 0;                     // the first line not yet run
    std::deque<Step> steps_;              // input of the current line still to hand over
    std::optional<uint64_t> waitUntil_;   // `wait` or `expect-exit` in progress
    bool watchingExit_ = false;           // waitUntil_ belongs to expect-exit at next_
    unsigned pollsInARow_ = 0;

    // Modifiers written with a key stay latched until the next input;
    // held_ are those down by `hold` until their `release`.
    frontend::ModifierLatch latch_;
    uint8_t held_ = 0;
    bool numLock_ = false;
    bool capsLock_ = false;
    bool mouseInDriverUnits_ = false;
    int mouseX_ = 40 * 8 + 4;             // cell x/y: the centre of the screen,
    int mouseY_ = 12 * 16 + 8;            // where the driver puts the pointer on reset
    uint8_t buttons_ = 0;

    ScreenSnapshot screen_;
    ScreenPicture picture_;               // kept only when the script writes pictures
    bool keepPicture_ = false;
    bool toneStarted_ = false;            // since the last expect-beep
    int exitCode_ = 0;
    bool stopped_ = false;
    int status_ = kPassed;
    Stats stats_;
};

}  // namespace headless
