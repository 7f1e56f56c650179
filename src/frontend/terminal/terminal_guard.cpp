// The terminal guard and its signal handlers; see terminal_guard.h.
#include "frontend/terminal/terminal_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace terminal {

namespace {

enum class Kind { Terminate, Crash, Stop, Continue, Resize };

struct Handled {
    int sig;
    Kind kind;
};
constexpr Handled kHandled[] = {
    {SIGINT, Kind::Terminate}, {SIGTERM, Kind::Terminate}, {SIGHUP, Kind::Terminate},
    {SIGQUIT, Kind::Terminate}, {SIGSEGV, Kind::Crash},    {SIGABRT, Kind::Crash},
    {SIGBUS, Kind::Crash},      {SIGFPE, Kind::Crash},     {SIGILL, Kind::Crash},
    {SIGTSTP, Kind::Stop},      {SIGCONT, Kind::Continue}, {SIGWINCH, Kind::Resize},
};
constexpr size_t kHandledCount = std::size(kHandled);

constexpr size_t kAltStackSize = 64 * 1024;

}  // namespace

// Everything the handlers touch, in one block that needs no allocation
// or locking to read.
struct SignalBlock {
    int ttyFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    termios original{};
    termios raw{};
    char setup[TerminalGuard::kMaxSequence] = {};
    size_t setupLen = 0;
    char restore[TerminalGuard::kMaxSequence] = {};
    size_t restoreLen = 0;
    volatile sig_atomic_t wanted = 0;    // the frontend wants its modes on
    volatile sig_atomic_t applied = 0;   // they are on
    struct sigaction previous[kHandledCount] = {};
    bool installed[kHandledCount] = {};
    std::unique_ptr<char[]> altStack;
};

namespace {

// The active guard's block: the frontend's one piece of global state,
// since a signal handler has no other way to find its data.
std::atomic<SignalBlock*> gActive{nullptr};

void writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= size_t(w);
    }
}

void restoreNow(SignalBlock& b) {
    if (!b.applied) return;
    b.applied = 0;
    writeAll(b.ttyFd, b.restore, b.restoreLen);
    tcsetattr(b.ttyFd, TCSADRAIN, &b.original);
}

void applyNow(SignalBlock& b) {
    if (!b.wanted) return;
    tcsetattr(b.ttyFd, TCSADRAIN, &b.raw);
    if (b.applied) return;
    writeAll(b.ttyFd, b.setup, b.setupLen);
    b.applied = 1;
}

void wake(SignalBlock& b, TerminalGuard::Wake what) {
    const char byte = char(what);
    [[maybe_unused]] ssize_t n = ::write(b.wakeWrite, &byte, 1);   // a full pipe already wakes
}

int indexOf(int sig) {
    for (size_t i = 0; i < kHandledCount; ++i)
        if (kHandled[i].sig == sig) return int(i);
    return -1;
}

// Calls the handler that was there before ours; false when that was the
// default action (or ignoring, which never reaches here).
bool callPrevious(const struct sigaction& prev, int sig, siginfo_t* info, void* context) {
    if (prev.sa_flags & SA_SIGINFO) {
        if (!prev.sa_sigaction) return false;
        prev.sa_sigaction(sig, info, context);
        return true;
    }
    if (prev.sa_handler == SIG_DFL || prev.sa_handler == SIG_IGN) return false;
    prev.sa_handler(sig);
    return true;
}

// The signal's default action, from inside its handler: terminate, dump
// core, or stop (and return once continued).
void raiseDefault(int sig) {
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, &old);
    raise(sig);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void onSignal(int sig, siginfo_t* info, void* context);

struct sigaction ourAction() {
    struct sigaction sa{};
    sa.sa_sigaction = onSignal;
    sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    return sa;
}

void onSignal(int sig, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    SignalBlock* b = gActive.load();
    const int i = indexOf(sig);
    if (!b || i < 0) {
        // A handler left over after the guard ended (another one replaced
        // ours meanwhile): behave as if it were not there.
        if (i >= 0 && kHandled[i].kind != Kind::Resize && kHandled[i].kind != Kind::Continue) raiseDefault(sig);
        errno = savedErrno;
        return;
    }
    const struct sigaction& prev = b->previous[i];
    switch (kHandled[i].kind) {
        case Kind::Resize:
            wake(*b, TerminalGuard::Resized);
            callPrevious(prev, sig, info, context);
            break;
        case Kind::Continue:
            applyNow(*b);
            wake(*b, TerminalGuard::Continued);
            callPrevious(prev, sig, info, context);
            break;
        case Kind::Stop:
            restoreNow(*b);
            if (!callPrevious(prev, sig, info, context)) {
                raiseDefault(sig);   // stopped here until continued
                struct sigaction ours = ourAction();
                sigaction(sig, &ours, nullptr);
            }
            applyNow(*b);
            wake(*b, TerminalGuard::Continued);
            break;
        case Kind::Terminate:
        case Kind::Crash:
            restoreNow(*b);
            if (callPrevious(prev, sig, info, context)) {
                // The earlier handler chose to carry on: so does the frontend.
                applyNow(*b);
                wake(*b, TerminalGuard::Continued);
            } else {
                raiseDefault(sig);
            }
            break;
    }
    errno = savedErrno;
}

void restoreAtExit() {
    if (SignalBlock* b = gActive.load()) restoreNow(*b);
}

}  // namespace

std::variant<std::unique_ptr<TerminalGuard>, std::string> TerminalGuard::create(int ttyFd, const termios& original,
                                                                                const termios& raw) {
    if (gActive.load()) return std::string("the terminal is already in use by this program");
    auto block = std::make_unique<SignalBlock>();
    block->ttyFd = ttyFd;
    block->original = original;
    block->raw = raw;
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return std::string("cannot create a pipe for signals: ") + std::strerror(errno);
    block->wakeRead = fds[0];
    block->wakeWrite = fds[1];

    // Crashes from a stack overflow need a stack of their own to run the
    // handler on; one set up by someone else (a sanitizer) is kept.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        block->altStack = std::make_unique<char[]>(kAltStackSize);
        stack_t ss{};
        ss.ss_sp = block->altStack.get();
        ss.ss_size = kAltStackSize;
        if (sigaltstack(&ss, nullptr) != 0) block->altStack.reset();
    }

    static const bool atExitRegistered = std::atexit(restoreAtExit) == 0;
    (void)atExitRegistered;

    gActive.store(block.get());
    const struct sigaction ours = ourAction();
    for (size_t i = 0; i < kHandledCount; ++i) {
        struct sigaction prev{};
        if (sigaction(kHandled[i].sig, nullptr, &prev) != 0) continue;
        const bool ignored = !(prev.sa_flags & SA_SIGINFO) && prev.sa_handler == SIG_IGN;
        if (ignored) continue;   // nohup and the like: stays ignored
        block->previous[i] = prev;
        block->installed[i] = sigaction(kHandled[i].sig, &ours, nullptr) == 0;
    }
    return std::unique_ptr<TerminalGuard>(new TerminalGuard(std::move(block)));
}

TerminalGuard::TerminalGuard(std::unique_ptr<SignalBlock> block) : block_(std::move(block)) {}

TerminalGuard::~TerminalGuard() {
    restore();
    for (size_t i = 0; i < kHandledCount; ++i) {
        if (!block_->installed[i]) continue;
        struct sigaction current{};
        sigaction(kHandled[i].sig, nullptr, &current);
        // Put the previous handler back only where ours is still the one.
        if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == onSignal)
            sigaction(kHandled[i].sig, &block_->previous[i], nullptr);
    }
    gActive.store(nullptr);
    if (block_->altStack) {
        stack_t current{};
        const bool ours = sigaltstack(nullptr, &current) == 0 && current.ss_sp == block_->altStack.get();
        if (ours && (current.ss_flags & SS_ONSTACK)) {
            block_->altStack.release();   // in use right now: left to the process's end
        } else if (ours) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        }
    }
    ::close(block_->wakeRead);
    ::close(block_->wakeWrite);
}

namespace {

// Replaces a sequence while no handler can read it half-written.
void storeSequence(std::string_view s, char* dest, size_t& len) {
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    const size_t n = std::min(s.size(), TerminalGuard::kMaxSequence);
    std::memcpy(dest, s.data(), n);
    len = n;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Runs `f` with the handled signals held back, so it cannot interleave
// with a handler doing the same.
template <typename F>
void withSignalsBlocked(F&& f) {
    sigset_t set, old;
    sigemptyset(&set);
    for (const Handled& h : kHandled)
        if (h.kind != Kind::Crash) sigaddset(&set, h.sig);
    sigprocmask(SIG_BLOCK, &set, &old);
    f();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void TerminalGuard::setSequences(std::string_view setup, std::string_view restore) {
    storeSequence(setup, block_->setup, block_->setupLen);
    storeSequence(restore, block_->restore, block_->restoreLen);
}

void TerminalGuard::apply() {
    withSignalsBlocked([&] {
        block_->wanted = 1;
        applyNow(*block_);
    });
}

void TerminalGuard::restore() {
    withSignalsBlocked([&] {
        block_->wanted = 0;
        restoreNow(*block_);
    });
}

int TerminalGuard::wakeFd() const { return block_->wakeRead; }

unsigned TerminalGuard::takeWakes() {
    unsigned wakes = 0;
    char buf[64];
    for (;;) {
        ssize_t n = ::read(block_->wakeRead, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) wakes |= uint8_t(buf[i]);
    }
    return wakes;
}

}  // namespace terminal
