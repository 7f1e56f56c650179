// What the key test costs in a real terminal: starts the built editdem
// with --keytest on a pseudo-terminal made here (80 x 25, xterm-256color)
// and reports, as seen from outside the process:
//   - the time from start to the first frame (the first output holding
//     "key test"), once with a terminal that answers none of the start-up
//     queries and once with one that answers the device attributes query;
//   - while idle for N seconds: CPU time (utime + stime of /proc/PID/stat,
//     and the scheduler's nanosecond count) and wake-ups per second (the
//     voluntary context switches of /proc/PID/status);
//   - while a key is typed every 100 ms: bytes drawn per key, CPU and
//     wake-ups per key;
//   - while the mouse moves without a button, a burst of motion reports
//     every 10 ms: CPU per burst and bytes drawn;
//   - the exit status after Esc Esc, and whether the terminal was given
//     back (the output ends by leaving the alternate screen).
//
//     bench_terminal_idle [BINARY] [SECONDS]
//
// BINARY defaults to $EDITDEM_BINARY, then ./build/editdem; SECONDS (the
// idle period) to 5.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "process_usage.h"
#include "pty_session.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::string_view kMainScreen = "\x1b[?1049l";
constexpr int kTypedKeys = 20;
constexpr auto kKeyInterval = std::chrono::milliseconds(100);
constexpr int kMotionBursts = 100;
constexpr int kReportsPerBurst = 8;
constexpr auto kBurstInterval = std::chrono::milliseconds(10);
constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kExitLimit = std::chrono::seconds(10);

double secondsSince(Steady::time_point t) { return std::chrono::duration<double>(Steady::now() - t).count(); }

using bench::Usage;
using bench::usageOf;

// editdem --keytest on a pseudo-terminal: the bench plays the terminal.
struct Session : bench::PtySession {
    Session(const std::string& binary, bool answerQueries)
        : PtySession(binary, bench::PtyOptions{{"--keytest"}, "", "", answerQueries}) {}
    std::optional<double> waitFor(std::string_view text) { return PtySession::waitFor(text, 0, kStartLimit); }
    std::string waitExit() { return PtySession::waitExit(kExitLimit); }
};

// Types Esc twice, as a person would, and reports how the run ended.
void leave(Session& s) {
    s.type("\x1b");
    s.pump(150);   // longer than the ESC timeout: each one a key of its own
    s.type("\x1b");
    const std::string how = s.waitExit();
    const bool restored = s.output().ends_with(kMainScreen);
    std::printf("  after Esc Esc   %s, terminal %s\n", how.c_str(),
                restored ? "given back (main screen last)" : "NOT given back");
}

int startOnly(const std::string& binary, bool answer) {
    Session s(binary, answer);
    if (!s.started()) return 1;
    const auto first = s.waitFor("key test");
    std::printf("terminal %s start-up queries\n", answer ? "answering the" : "answering none of the");
    if (!first) {
        std::printf("  first frame     none within %lld s\n", (long long)kStartLimit.count());
        return 1;
    }
    std::printf("  first frame     %.1f ms after start\n", *first * 1e3);
    leave(s);
    return 0;
}

int fullRun(const std::string& binary, long seconds) {
    Session s(binary, true);
    if (!s.started()) return 1;
    const auto first = s.waitFor("key test");
    std::printf("terminal answering the start-up queries, the whole run\n");
    if (!first) {
        std::printf("  first frame     none within %lld s\n", (long long)kStartLimit.count());
        return 1;
    }
    std::printf("  first frame     %.1f ms after start\n", *first * 1e3);
    s.pump(300);   // let the start settle

    // Idle.
    size_t bytes0 = s.output().size();
    Usage u0 = usageOf(s.pid());
    auto t0 = Steady::now();
    s.pump(int(seconds * 1000));
    Usage idle = usageOf(s.pid()) - u0;
    double real = secondsSince(t0);
    const std::string idleLabel = "idle " + std::to_string(seconds) + " s";
    std::printf("  %-15s CPU %.3f s (run time %.1f ms, %.3f%% of one core), "
                "%.2f wake-ups/s, %zu bytes drawn\n",
                idleLabel.c_str(), idle.cpuSeconds, idle.runSeconds * 1e3, 100 * idle.runSeconds / real,
                double(idle.wakeUps) / real, s.output().size() - bytes0);

    // A key every 100 ms.
    bytes0 = s.output().size();
    u0 = usageOf(s.pid());
    t0 = Steady::now();
    for (int i = 0; i < kTypedKeys; ++i) {
        s.type("a");
        s.pump(int(kKeyInterval.count()));
    }
    Usage typing = usageOf(s.pid()) - u0;
    real = secondsSince(t0);
    std::printf("  a key / 100 ms  %.0f bytes drawn per key, CPU %.2f ms per key (run time), "
                "%.1f wake-ups per key (%.1f/s)\n",
                double(s.output().size() - bytes0) / kTypedKeys, typing.runSeconds * 1e3 / kTypedKeys,
                double(typing.wakeUps) / kTypedKeys, double(typing.wakeUps) / real);

    // The mouse moved without a button: bursts of motion reports.
    bytes0 = s.output().size();
    u0 = usageOf(s.pid());
    t0 = Steady::now();
    int col = 1;
    for (int i = 0; i < kMotionBursts; ++i) {
        std::string burst;
        for (int j = 0; j < kReportsPerBurst; ++j) {
            col = col % 80 + 1;
            burst += "\x1b[<35;" + std::to_string(col) + ";12M";
        }
        s.type(burst);
        s.pump(int(kBurstInterval.count()));
    }
    s.pump(100);
    Usage motion = usageOf(s.pid()) - u0;
    real = secondsSince(t0);
    std::printf("  mouse motion    %d bursts of %d reports every 10 ms: CPU %.3f ms per burst (run time), "
                "%.0f bytes drawn per burst, %.1f wake-ups/s\n",
                kMotionBursts, kReportsPerBurst, motion.runSeconds * 1e3 / kMotionBursts,
                double(s.output().size() - bytes0) / kMotionBursts, double(motion.wakeUps) / real);

    leave(s);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("EDITDEM_BINARY");
    const std::string binary = argc > 1 ? argv[1] : env && *env ? env : "./build/editdem";
    const long seconds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 5;
    if (seconds <= 0 || seconds > 3600) {
        std::fprintf(stderr, "usage: bench_terminal_idle [BINARY] [SECONDS 1-3600]\n");
        return 2;
    }
    if (access(binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_terminal_idle: %s is not a program (give its path or set EDITDEM_BINARY)\n",
                     binary.c_str());
        return 2;
    }
    std::printf("editdem --keytest in a pseudo-terminal, 80 x 25, TERM=xterm-256color\n");
    int failed = startOnly(binary, false);
    failed |= fullRun(binary, seconds);
    return failed;
}
