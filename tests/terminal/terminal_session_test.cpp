// The whole frontend on a pseudo-terminal made by the test: setting up
// and restoring the terminal, the feature query, input, the clipboard,
// and the signals that stop or end the program (in a child process).
// Also the pieces it is made of that write to the terminal: the mode
// sequences, the feature probe and OSC 52.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "event_notation.h"
#include "frontend/terminal/feature_probe.h"
#include "frontend/terminal/osc52.h"
#include "frontend/terminal/terminal_frontend.h"
#include "frontend/terminal/terminal_modes.h"

namespace terminal {
namespace {

// A pseudo-terminal: the test plays the terminal on the master side.
// The slave starts in modes the frontend would never leave it in (no
// line editing, but signals from keys on), so a restore can be seen.
class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        path_ = ptsname(master_);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        t.c_lflag |= ISIG;
        tcsetattr(slave_, TCSANOW, &t);
        resize(80, 25);
    }
    ~Pty() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    bool ok() const { return slave_ >= 0; }
    const std::string& path() const { return path_; }
    void resize(int cols, int rows) {
        winsize ws{};
        ws.ws_col = uint16_t(cols);
        ws.ws_row = uint16_t(rows);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    // What the terminal has been sent since the last call.
    std::string output() {
        std::string out;
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, size_t(n));
        }
        return out;
    }
    void type(std::string_view bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    termios modes() const {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

TerminalOptions optionsFor(const Pty& pty, unsigned probeMs = 0) {
    TerminalOptions o;
    o.term = "xterm-256color";
    o.ttyPath = pty.path();
    o.probeTimeoutMs = probeMs;
    return o;
}

std::unique_ptr<TerminalFrontend> openOn(const TerminalOptions& o) {
    auto opened = TerminalFrontend::open(o);
    if (auto* error = std::get_if<std::string>(&opened)) {
        ADD_FAILURE() << *error;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<TerminalFrontend>>(opened));
}

TEST(TerminalSession, WithoutATerminalSaysWhatToDo) {
    for (const char* path : {"/nonexistent/tty", "/dev/null"}) {
        TerminalOptions o;
        o.ttyPath = path;
        auto opened = TerminalFrontend::open(o);
        ASSERT_TRUE(std::holds_alternative<std::string>(opened)) << path;
        EXPECT_NE(std::get<std::string>(opened).find("--headless"), std::string::npos);
    }
}

TEST(TerminalSession, SetsUpSpeaksKittyAndRestoresEverything) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const termios before = pty.modes();
    // A key typed before the queries were sent, and the terminal's answers.
    pty.type("a\x1b[?0u\x1b[?62;22c");
    auto f = openOn(optionsFor(pty, 5000));
    ASSERT_TRUE(f);
    std::string out = pty.output();
    EXPECT_NE(out.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(out.find(std::string(kDirectColourQuery) + std::string(kFeatureQuery)), std::string::npos);
    EXPECT_EQ(pty.modes().c_lflag & ISIG, 0u);   // Ctrl-C and Ctrl-Z are keys now
    EXPECT_EQ(f->caps().adapter, vpc::Adapter::Cga);
    // Nothing waited for the answers; they are taken with the input.
    EXPECT_EQ(f->keyboardProtocol(), KeyboardProtocol::Legacy);

    testing::RecordingSink sink;
    f->waitForInput(f->clock().nowUs(), sink);   // the key typed early, then the answers
    EXPECT_EQ(sink.text(), "+a -a");
    EXPECT_EQ(f->keyboardProtocol(), KeyboardProtocol::Kitty);
    EXPECT_NE(pty.output().find("\x1b[>27u"), std::string::npos);
    sink.events.clear();
    pty.type("\x1b[98;5u");
    f->waitForInput(UINT64_MAX, sink);
    EXPECT_EQ(sink.text(), "lock:- +Ctrl +b");

    EXPECT_TRUE(f->copyToClipboard("hi"));
    EXPECT_FALSE(f->copyToClipboard(std::string(kMaxClipboardText + 1, 'x')));
    EXPECT_NE(pty.output().find("\x1b]52;c;aGk=\x07"), std::string::npos);

    f.reset();
    out = pty.output();
    EXPECT_EQ(out, restoreSequence({true, KeyboardProtocol::Kitty, CursorStyle::Decscusr}));
    const termios after = pty.modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(TerminalSession, WaitsForInputAndTimesOutALoneEscButNotAPaste) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    auto f = openOn(optionsFor(pty));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->keyboardProtocol(), KeyboardProtocol::ModifyOtherKeys);
    testing::RecordingSink sink;
    // Nothing typed and a deadline reached: back without input.
    f->waitForInput(f->clock().nowUs() + 1000, sink);
    EXPECT_TRUE(sink.events.empty());
    // ESC alone becomes the Esc key once no byte follows it.
    pty.type("\x1b");
    f->waitForInput(UINT64_MAX, sink);
    EXPECT_EQ(sink.text(), "+Esc -Esc");
    // A paste's end marker cut off for longer than that still ends it:
    // the keys after it are keys again, not pasted text.
    sink.events.clear();
    pty.type("\x1b[200~a\x1b[20");
    f->waitForInput(UINT64_MAX, sink);
    EXPECT_EQ(sink.text(), "+a -a");
    sink.events.clear();
    f->waitForInput(f->clock().nowUs() + 3 * TerminalFrontend::kEscTimeoutUs, sink);
    pty.type("1~\x1b[A");
    f->waitForInput(UINT64_MAX, sink);
    EXPECT_EQ(sink.text(), "+Up -Up");
}

TEST(TerminalSession, ResizeRedrawsAndSuspendHandsTheTerminalOver) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    auto f = openOn(optionsFor(pty));
    ASSERT_TRUE(f);
    std::vector<uint8_t> cells(80 * 25 * 2, 0x07);
    for (size_t i = 0; i < cells.size(); i += 2) cells[i] = 'x';
    vpc::ScreenView view;
    view.cells = cells.data();
    f->present(view);
    pty.output();

    pty.resize(70, 20);
    raise(SIGWINCH);
    testing::RecordingSink sink;
    f->waitForInput(f->clock().nowUs(), sink);
    EXPECT_NE(pty.output().find(ScreenRenderer::tooSmallMessage(80, 25, 70, 20)), std::string::npos);
    pty.resize(80, 25);
    raise(SIGWINCH);
    f->waitForInput(f->clock().nowUs(), sink);
    EXPECT_NE(pty.output().find(std::string(80, 'x')), std::string::npos);

    f->suspend();
    EXPECT_NE(pty.output().find("\x1b[?1049l"), std::string::npos);
    f->present(view);
    EXPECT_EQ(pty.output(), "");   // nothing drawn over the other program
    f->resume();
    const std::string back = pty.output();
    EXPECT_EQ(back.find(setupSequence({true, KeyboardProtocol::ModifyOtherKeys, CursorStyle::Decscusr})), 0u);
    EXPECT_NE(back.find(std::string(80, 'x')), std::string::npos);
}

// Runs `body` in a child process with the frontend open on `pty`;
// returns the child's wait status.
template <typename Body>
int inChild(Pty& pty, Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        setpgid(0, 0);   // its own job, so a stop really stops it
        auto opened = TerminalFrontend::open(optionsFor(pty));
        if (!std::holds_alternative<std::unique_ptr<TerminalFrontend>>(opened)) _exit(99);
        body(*std::get<std::unique_ptr<TerminalFrontend>>(opened));
        std::get<std::unique_ptr<TerminalFrontend>>(opened).reset();
        _exit(7);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(TerminalSession, SignalsThatEndTheProgramRestoreTheTerminalFirst) {
    const std::string restore = restoreSequence({true, KeyboardProtocol::ModifyOtherKeys, CursorStyle::Decscusr});
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT}) {
        Pty pty;
        ASSERT_TRUE(pty.ok());
        const int status = inChild(pty, [sig](TerminalFrontend&) { raise(sig); });
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(sig) << " status " << status;
        EXPECT_EQ(WTERMSIG(status), sig);   // the exit status still says which signal
        const std::string out = pty.output();
        EXPECT_NE(out.find("\x1b[?1049h"), std::string::npos);
        EXPECT_EQ(out.size() >= restore.size() ? out.substr(out.size() - restore.size()) : out, restore)
            << strsignal(sig);
    }
}

TEST(TerminalSession, ExitWithoutUnwindingStillRestores) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const int status = inChild(pty, [](TerminalFrontend&) { std::exit(3); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::string out = pty.output();
    EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?1049l");
}

TEST(TerminalSession, StopFromOutsideRestoresAndContinuingSetsUpAgain) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        auto opened = TerminalFrontend::open(optionsFor(pty));
        if (!std::holds_alternative<std::unique_ptr<TerminalFrontend>>(opened)) _exit(99);
        raise(SIGTSTP);   // as Ctrl-Z in the shell would, from outside
        std::get<std::unique_ptr<TerminalFrontend>>(opened).reset();
        _exit(7);
    }
    int status = 0;
    waitpid(pid, &status, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::string stopped = pty.output();
    EXPECT_EQ(stopped.substr(stopped.size() - 8), "\x1b[?1049l");
    kill(pid, SIGCONT);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    const std::string resumed = pty.output();
    EXPECT_EQ(resumed.find(setupSequence({true, KeyboardProtocol::ModifyOtherKeys, CursorStyle::Decscusr})), 0u);
    EXPECT_EQ(resumed.substr(resumed.size() - 8), "\x1b[?1049l");
}

TEST(TerminalModes, RestoreUndoesEverySetup) {
    for (KeyboardProtocol k : {KeyboardProtocol::Legacy, KeyboardProtocol::ModifyOtherKeys, KeyboardProtocol::Kitty}) {
        for (bool mouse : {false, true}) {
            for (bool keypad : {false, true}) {
                const TerminalModes m{mouse, k, CursorStyle::Decscusr, keypad};
                const std::string setup = setupSequence(m), restore = restoreSequence(m);
                // Every private mode set ("CSI ? n h") or reset ("CSI ? n l")
                // is switched back, or put back as saved ("CSI ? n s" before,
                // "CSI ? n r" in the restore).
                for (size_t at = setup.find("\x1b[?"); at != std::string::npos; at = setup.find("\x1b[?", at + 1)) {
                    const size_t end = setup.find_first_of("hls", at);
                    const std::string mode = setup.substr(at, end - at);
                    const bool saved = setup.find(mode + "s") != std::string::npos;
                    const std::string back = saved ? mode + "r" : mode + (setup[end] == 'h' ? "l" : "h");
                    EXPECT_NE(restore.find(back), std::string::npos) << back;
                    if (saved) {
                        EXPECT_LE(setup.find(mode + "s"), at) << mode << " saved before it is changed";
                    }
                }
                EXPECT_EQ(setup.find("\x1b[>27u") != std::string::npos, restore.find("\x1b[<u") != std::string::npos);
                EXPECT_EQ(setup.find("\x1b[>4;2m") != std::string::npos, restore.find("\x1b[>4m") != std::string::npos);
                // The application keypad, and the numeric one afterwards.
                EXPECT_EQ(setup.find("\x1b=") != std::string::npos, keypad);
                EXPECT_EQ(restore.find("\x1b>") != std::string::npos, keypad);
                EXPECT_EQ(setup.find("\x1b[?1035l") != std::string::npos, keypad);
                EXPECT_EQ(restore.substr(restore.size() - 8), "\x1b[?1049l");   // main screen last
                // The mouse reports asked for: presses, drags, any motion, SGR
                // form; none of them without a mouse.
                for (const char* mode : {"1000", "1002", "1003", "1006"}) {
                    const std::string on = std::string("\x1b[?") + mode + "h";
                    EXPECT_EQ(setup.find(on) != std::string::npos, mouse) << mode;
                }
            }
        }
    }
}

TEST(FeatureProbe, TheDeviceAttributesAnswerCompletesIt) {
    struct Case {
        const char* answer;
        bool complete;
        KeyboardProtocol keyboard;
        bool directColour;
        size_t input;   // events that were input, not answers
    };
    const Case cases[] = {
        {"\x1b[?1u\x1b[?62;22c", true, KeyboardProtocol::Kitty, false, 0},
        {"\x1b[?62;1;6c", true, KeyboardProtocol::ModifyOtherKeys, false, 0},
        {"x\x1b[?6c", true, KeyboardProtocol::ModifyOtherKeys, false, 1},
        {"\x1b[?0u", false, KeyboardProtocol::Kitty, false, 0},
        {"", false, KeyboardProtocol::ModifyOtherKeys, false, 0},
        // xterm's answers: the direct colour taken, in the ITU form.
        {"\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true,
         KeyboardProtocol::ModifyOtherKeys, true, 0},
        {"\x1bP1$r48;2;1;2;3m\x1b\\", false, KeyboardProtocol::ModifyOtherKeys, true, 0},
        // A palette colour taken instead, or the request unknown.
        {"\x1bP1$r0;48;5;16m\x1b\\\x1b[?62c", true, KeyboardProtocol::ModifyOtherKeys, false, 0},
        {"\x1bP0$r\x1b\\\x1b[?1;2c", true, KeyboardProtocol::ModifyOtherKeys, false, 0},
    };
    for (const Case& c : cases) {
        InputDecoder decoder;
        FeatureProbe probe;
        std::vector<TermEvent> events;
        decoder.feed(c.answer, events);
        size_t input = 0;
        for (const TermEvent& e : events) input += probe.take(e) ? 0 : 1;
        const std::string shown = ::testing::PrintToString(std::string(c.answer));
        EXPECT_EQ(probe.complete(), c.complete) << shown;
        EXPECT_EQ(probe.keyboard(), c.keyboard) << shown;
        EXPECT_EQ(probe.directColour(), c.directColour) << shown;
        EXPECT_EQ(input, c.input) << shown;
    }
    EXPECT_TRUE(isLinuxConsoleName("linux"));
    EXPECT_FALSE(isLinuxConsoleName("xterm"));
    EXPECT_TRUE(isRxvtName("rxvt-unicode-256color"));
    EXPECT_FALSE(isRxvtName("xterm"));
    EXPECT_TRUE(erasesInBackground("xterm-256color"));
    EXPECT_TRUE(erasesInBackground("tmux-256color"));
    EXPECT_TRUE(erasesInBackground("linux"));
    EXPECT_FALSE(erasesInBackground("screen.xterm-256color"));
    EXPECT_TRUE(isTrueColor("truecolor"));
    EXPECT_TRUE(isTrueColor("24bit"));
    EXPECT_FALSE(isTrueColor("yes"));
}

TEST(FeatureProbe, DirectColourIsTheBackgroundsOwnForm) {
    const std::pair<const char*, bool> cases[] = {
        {"0;48:2::1:2:3m", true},  {"48:2:1:2:3m", true},    {"48;2;1;2;3m", true},
        {"0;38;2;1;2;3m", false},  {"38;2;48;2;3;48;5;16m", false},   // 48 as a foreground's part
        {"48;5;16m", false},       {"0m", false},            {"", false},
    };
    for (const auto& [sgr, direct] : cases) EXPECT_EQ(reportsDirectColour(sgr), direct) << sgr;
    // The queries sent: none on the Linux console, no DCS to GNU screen.
    EXPECT_EQ(startupQueries("linux"), "");
    EXPECT_EQ(startupQueries("screen-256color"), std::string(kFeatureQuery));
    EXPECT_EQ(startupQueries("xterm-256color"), std::string(kDirectColourQuery) + std::string(kFeatureQuery));
}

TEST(TerminalSession, DrawsAtOnceAndAppliesAnswersWhenTheyCome) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    // The answers are awaited for five seconds, but nothing waits for them.
    auto f = openOn(optionsFor(pty, 5000));
    ASSERT_TRUE(f);
    std::vector<uint8_t> cells(80 * 25 * 2, 0x1E);   // yellow on blue
    for (size_t i = 0; i < cells.size(); i += 2) cells[i] = 'x';
    vpc::ScreenView view;
    view.cells = cells.data();
    f->present(view);
    std::string out = pty.output();
    EXPECT_NE(out.find(std::string(80, 'x')), std::string::npos) << "the first frame is drawn before any answer";
    EXPECT_NE(out.find("44"), std::string::npos);   // the sixteen colours, blue background
    EXPECT_EQ(f->keyboardProtocol(), KeyboardProtocol::Legacy);

    // xterm's answers: a direct colour taken, no kitty protocol.
    pty.type("\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1;2;6c");
    testing::RecordingSink sink;
    f->waitForInput(f->clock().nowUs(), sink);
    EXPECT_TRUE(sink.events.empty()) << sink.text();   // answers are no input
    EXPECT_EQ(f->keyboardProtocol(), KeyboardProtocol::ModifyOtherKeys);
    out = pty.output();
    EXPECT_NE(out.find("\x1b[>4;2m"), std::string::npos);
    EXPECT_NE(out.find("48;2;0;0;170"), std::string::npos) << "redrawn in the VGA's own colours";
    EXPECT_NE(out.find(std::string(80, 'x')), std::string::npos);
}

TEST(TerminalSession, ATerminalThatAnswersLateStillGetsItsProtocol) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    // No answer within the time-out: modifyOtherKeys, as for a terminal
    // that answers nothing.
    auto f = openOn(optionsFor(pty, 20));
    ASSERT_TRUE(f);
    testing::RecordingSink sink;
    f->waitForInput(f->clock().nowUs() + 60000, sink);
    EXPECT_EQ(f->keyboardProtocol(), KeyboardProtocol::ModifyOtherKeys);
    EXPECT_NE(pty.output().find("\x1b[>4;2m"), std::string::npos);
    // The kitty protocol's answer after all: modifyOtherKeys off, kitty on.
    pty.type("\x1b[?0u\x1b[?62c");
    f->waitForInput(f->clock().nowUs(), sink);
    EXPECT_EQ(f->keyboardProtocol(), KeyboardProtocol::Kitty);
    const std::string out = pty.output();
    ASSERT_NE(out.find("\x1b[>4m"), std::string::npos);
    EXPECT_LT(out.find("\x1b[>4m"), out.find("\x1b[>27u"));
    f.reset();
    EXPECT_EQ(pty.output(), restoreSequence({true, KeyboardProtocol::Kitty, CursorStyle::Decscusr}));
}

TEST(Osc52, Base64AndTheSequence) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(base64(in), out) << in;
    EXPECT_EQ(clipboardSequence("hi"), "\x1b]52;c;aGk=\x07");
    EXPECT_TRUE(clipboardSequence(std::string(kMaxClipboardText, 'x')).has_value());
    EXPECT_FALSE(clipboardSequence(std::string(kMaxClipboardText + 1, 'x')).has_value());
}

}  // namespace
}  // namespace terminal
