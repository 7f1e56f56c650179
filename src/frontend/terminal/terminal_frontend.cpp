// The terminal frontend; see terminal_frontend.h.
#include "frontend/terminal/terminal_frontend.h"

#include <poll.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "frontend/terminal/osc52.h"
#include "platform/core/fault.h"

namespace terminal {

namespace {

// Counts what is pushed, so a wait knows whether input arrived.
class CountingSink : public vpc::InputSink {
public:
    explicit CountingSink(vpc::InputSink& inner) : inner_(inner) {}
    void push(const vpc::InputEvent& e) override {
        ++count;
        inner_.push(e);
    }
    size_t count = 0;

private:
    vpc::InputSink& inner_;
};

// The exit status of a program whose terminal hung up, as SIGHUP's.
constexpr int kHangUpStatus = 128 + SIGHUP;

// Rounds the wait up so that poll does not end just short of the wake time: 1500 us ahead gives 2
// ms, where rounding down would leave the last part of a millisecond to be spent spinning.
// UINT64_MAX stands for no deadline and gives -1, an unlimited wait; a span too long for an int is
// cut to INT_MAX, and the caller's loop simply polls again.
int pollTimeoutMs(uint64_t wakeAt, uint64_t now) {
    if (wakeAt == UINT64_MAX) return -1;
    if (wakeAt <= now) return 0;
    const uint64_t ms = (wakeAt - now + 999) / 1000;
    return ms > uint64_t(INT_MAX) ? INT_MAX : int(ms);
}

std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

TerminalOptions TerminalOptions::fromEnvironment() {
    TerminalOptions o;
    o.term = envOrEmpty("TERM");
    o.colorTerm = envOrEmpty("COLORTERM");
    return o;
}

std::variant<std::unique_ptr<TerminalFrontend>, std::string> TerminalFrontend::open(const TerminalOptions& options) {
    auto tty = Tty::open(options.ttyPath.c_str());
    if (auto* error = std::get_if<std::string>(&tty))
        return "editdem needs a terminal to show the PC on, and there is none (" + *error +
               "). Run it from a terminal, or use --headless to run a script without one.";
    auto& t = std::get<std::unique_ptr<Tty>>(tty);
    // The guard keeps only the descriptor's number, so the Tty has to outlive it: tty_ is declared
    // before guard_, which destroys the guard first.
    auto guard = TerminalGuard::create(t->fd(), t->original(), t->raw());
    if (auto* error = std::get_if<std::string>(&guard)) return "editdem cannot set up the terminal: " + *error;
    auto frontend = std::unique_ptr<TerminalFrontend>(
        new TerminalFrontend(options, std::move(t), std::move(std::get<std::unique_ptr<TerminalGuard>>(guard))));
    frontend->startProbe();
    return frontend;
}

TerminalFrontend::TerminalFrontend(const TerminalOptions& options, std::unique_ptr<Tty> tty,
                                   std::unique_ptr<TerminalGuard> guard)
    : options_(options),
      tty_(std::move(tty)),
      guard_(std::move(guard)),
      renderer_(RendererOptions{isTrueColor(options.colorTerm) ? ColorMode::TrueColor : ColorMode::Ansi16,
                                isLinuxConsoleName(options.term) ? CursorStyle::LinuxConsole
                                                                 : CursorStyle::Decscusr,
                                true, erasesInBackground(options.term)}) {
    modes_.mouse = options.mouse;
    modes_.applicationKeypad = !isLinuxConsoleName(options.term);
    translator_.setMotionModifiersTrusted(!isRxvtName(options.term));
    translator_.setKeypadCodesMeanNumLock(!isRxvtName(options.term));
    modes_.cursor = isLinuxConsoleName(options.term) ? CursorStyle::LinuxConsole : CursorStyle::Decscusr;
    // Both sequences are stored before apply() writes the setup one, so a signal arriving straight
    // afterwards already finds the restore sequence that undoes it.
    guard_->setSequences(setupSequence(modes_), restoreSequence(modes_));
    guard_->apply();
    const Tty::Size size = tty_->size();
    renderer_.setTerminalSize(size.cols, size.rows);
}

TerminalFrontend::~TerminalFrontend() { restore(); }

void TerminalFrontend::startProbe() {
    if (isLinuxConsoleName(options_.term)) {
        // The console knows neither protocol; it tells its shift state.
        if (tty_->linuxShiftState()) {
            // The reader holds a plain pointer, which stays valid because translator_ is declared
            // after tty_ and so is destroyed before it.
            const Tty* tty = tty_.get();
            translator_.setShiftStateReader([tty] { return tty->linuxShiftState(); });
        }
        return;
    }
    write(startupQueries(options_.term));
    probing_ = true;
    probeDeadlineUs_ = clock_.nowUs() + uint64_t(options_.probeTimeoutMs) * 1000;
    // With a probeTimeoutMs of 0 the deadline is already reached, so the fallback is switched on
    // here and not at the first wait.
    settleProbe(clock_.nowUs());
}

void TerminalFrontend::settleProbe(uint64_t nowUs) {
    // The time-out sets probeSettled_ but leaves probing_ on, so deliver() goes on offering events
    // to the probe, and a complete set of answers can still change the keyboard through
    // applyAnswers().
    if (!probing_ || probeSettled_ || nowUs < probeDeadlineUs_) return;
    probeSettled_ = true;
    switchKeyboard(probe_.keyboard());
}

void TerminalFrontend::applyAnswers() {
    // This runs again for each answer taken; the colour mode test keeps the redraw to the first
    // time. While suspended only the mode changes, since resume() redraws everything.
    if (probe_.directColour() && renderer_.colorMode() != ColorMode::TrueColor) {
        renderer_.setColorMode(ColorMode::TrueColor);
        if (!suspended_ && !restored_) redrawAll();
    }
    if (!probe_.complete()) return;
    // The device attributes answer comes last: every answer is in.
    probing_ = false;
    probeSettled_ = true;
    switchKeyboard(probe_.keyboard());
}

void TerminalFrontend::switchKeyboard(KeyboardProtocol keyboard) {
    // If the time-out has already chosen the protocol that the complete answers lead to, nothing
    // is written.
    if (keyboard == modes_.keyboard) return;
    // The old protocol off, then the restore sequence learns the new one
    // before it is switched on: popping flags never pushed is harmless,
    // the reverse is not.
    const bool live = !suspended_ && !restored_;
    if (live) write(keyboardTeardown(modes_.keyboard));
    modes_.keyboard = keyboard;
    // Needed even while suspended, when nothing is written here: the apply() in resume() then
    // brings up the new protocol as part of the setup sequence.
    guard_->setSequences(setupSequence(modes_), restoreSequence(modes_));
    if (live) write(keyboardSetup(modes_.keyboard));
    translator_.setKittyEvents(modes_.keyboard == KeyboardProtocol::Kitty);
}

void TerminalFrontend::write(std::string_view bytes) {
    if (!bytes.empty()) tty_->write(bytes);
}

void TerminalFrontend::deliver(std::vector<TermEvent>& events, vpc::InputSink& sink) {
    for (const TermEvent& e : events) {
        // An event the probe takes never reaches the PC. applyAnswers() may clear probing_ halfway
        // through the batch, and the remaining events then go straight to the translator.
        if (probing_ && probe_.take(e)) {
            applyAnswers();
            continue;
        }
        translator_.translate(e, sink);   // late answers are no input: it drops them
    }
    // waitForInput() uses the same vector for its next feed or flush, so events left in it would
    // be delivered twice.
    events.clear();
    if (translator_.takePasteTruncated()) ringBell();   // the rest of the paste was dropped
}

// Returns once something was pushed or the deadline has passed; before that, a resize or a probe
// answer only leads to another round. A deadline already past still gets one poll with a zero
// timeout, so waiting input is picked up.
void TerminalFrontend::waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) {
    CountingSink counting(sink);
    std::vector<TermEvent> events;
    if (restored_) return;

    for (;;) {
        uint64_t now = clock_.nowUs();
        settleProbe(now);
        uint64_t wakeAt = deadlineUs;
        // An unfinished sequence shortens the wait: with the last byte at 200000 us and now at
        // 210000, the wake time is 250000 at the latest, a timeout of 40 ms.
        if (decoder_.pending()) wakeAt = std::min(wakeAt, lastByteUs_ + kEscTimeoutUs);
        if (probing_ && !probeSettled_) wakeAt = std::min(wakeAt, probeDeadlineUs_);
        pollfd fds[2] = {{tty_->fd(), POLLIN, 0}, {guard_->wakeFd(), POLLIN, 0}};
        const int ready = poll(fds, 2, pollTimeoutMs(wakeAt, now));
        if (ready < 0 && errno != EINTR) throw vpc::PlatformFault(std::string("poll: ") + std::strerror(errno));
        // Read again because poll may have slept; the checks below need the time after the wait.
        now = clock_.nowUs();
        if (ready > 0 && (fds[1].revents & POLLIN)) handleWakes();
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[4096];
            const long n = tty_->read(buf, sizeof buf);
            if (n == 0) throw vpc::MachineExit{kHangUpStatus};   // the terminal is gone
            if (n > 0) {
                lastByteUs_ = now;
                decoder_.feed(std::string_view(buf, size_t(n)), events);
                deliver(events, counting);
            }
        }
        // Tested after the read, so bytes that have just come join the pending ones and restart
        // the time-out before anything is flushed as a lone ESC.
        if (decoder_.pending() && now >= lastByteUs_ + kEscTimeoutUs) {
            decoder_.flush(events);
            deliver(events, counting);
        }
        settleProbe(now);
        if (counting.count > 0 || now >= deadlineUs) return;
    }
}

void TerminalFrontend::handleWakes() {
    // Drains the pipe before the state is looked at; otherwise its bytes would keep waking poll
    // while suspended.
    const unsigned wakes = guard_->takeWakes();
    if (!wakes || suspended_ || restored_) return;
    // After a resize or a stop the terminal's contents are unknown.
    redrawAll();
}

void TerminalFrontend::redrawAll() {
    const Tty::Size size = tty_->size();
    renderer_.setTerminalSize(size.cols, size.rows);
    std::string out;
    renderer_.rerender(out);
    write(out);
}

void TerminalFrontend::present(const vpc::ScreenView& screen) {
    translator_.setScreenSize(screen.cols, screen.rows);
    std::string out;
    renderer_.render(screen, out);
    // While another program has the terminal the frame is only kept; it
    // is drawn whole on resume.
    if (!suspended_ && !restored_) write(out);
}

void TerminalFrontend::setTone(unsigned hz) {
    // Only the step from silence to a tone rings: 0 to 440 does, 440 to 880 does not.
    const bool starts = hz != 0 && tone_ == 0;
    tone_ = hz;
    if (starts) ringBell();
}

void TerminalFrontend::ringBell() {
    if (suspended_ || restored_) return;
    const uint64_t now = clock_.nowUs();
    // A bell at 1000000 us drops one at 1200000 and allows one at 1333000; dropped bells do not
    // extend the interval.
    if (lastBellUs_ && now - *lastBellUs_ < kBellIntervalUs) return;
    lastBellUs_ = now;
    write("\a");
}

bool TerminalFrontend::copyToClipboard(std::string_view utf8) {
    if (suspended_ || restored_) return false;
    auto seq = clipboardSequence(utf8);
    if (!seq) return false;
    return tty_->write(*seq);
}

void TerminalFrontend::suspend() {
    if (suspended_ || restored_) return;
    // This also clears the guard's wanted flag, so a SIGCONT cannot switch the modes back on while
    // another program has the terminal.
    guard_->restore();
    suspended_ = true;
}

void TerminalFrontend::resume() {
    if (!suspended_ || restored_) return;
    suspended_ = false;
    // Must come before the redraw: the setup sequence enters the alternate screen, and a frame
    // written earlier would land on the main one.
    guard_->apply();
    redrawAll();
}

void TerminalFrontend::restore() {
    if (restored_) return;
    restored_ = true;
    guard_->restore();
}

}  // namespace terminal
