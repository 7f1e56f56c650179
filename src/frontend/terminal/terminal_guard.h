// Keeps the terminal's modes and puts the terminal back on every way
// out: the frontend's end, exit(), the signals that end a program
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT: restored, then the signal's own
// default action, so the exit status says which), crashes (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL: restored, then re-raised so a core is
// still written), a stop from outside (SIGTSTP: restored, stopped, set up
// again on continuing), and SIGCONT and SIGWINCH, which wake the main
// loop to redraw.  Handlers chain to whatever handler was there before;
// a signal that was ignored stays ignored.
//
// The handlers are async-signal-safe: they only write(2) sequences built
// beforehand, call tcsetattr and sigaction, and raise.  They reach their
// data through the one piece of global state of the frontend, a pointer
// to the active guard's block, which no handler can do without.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace terminal {

struct SignalBlock;

class TerminalGuard {
public:
    enum Wake : unsigned { Resized = 1, Continued = 2 };
    static constexpr size_t kMaxSequence = 512;

    // Installs the handlers for the terminal `ttyFd`, whose modes are
    // `original` and, while the frontend runs, `raw`.  Only one guard is
    // active at a time.
    static std::variant<std::unique_ptr<TerminalGuard>, std::string> create(int ttyFd, const termios& original,
                                                                            const termios& raw);
    ~TerminalGuard();   // restores the terminal and the previous handlers
    TerminalGuard(const TerminalGuard&) = delete;
    TerminalGuard& operator=(const TerminalGuard&) = delete;

    // The sequences that switch the modes on and off (at most
    // kMaxSequence bytes each).  Nothing is written.
    void setSequences(std::string_view setup, std::string_view restore);
    // Raw mode and the setup sequence, unless they are in force.
    void apply();
    // The restore sequence and the original modes, unless restored.
    void restore();

    // Readable when a signal needs the main loop; takeWakes() says which.
    int wakeFd() const;
    unsigned takeWakes();

private:
    explicit TerminalGuard(std::unique_ptr<SignalBlock> block);
    std::unique_ptr<SignalBlock> block_;
};

}  // namespace terminal
