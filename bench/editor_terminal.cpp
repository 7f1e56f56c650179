// What the full-screen editor costs in a real terminal: starts the built
// editdem on a pseudo-terminal made here (80 x 25, xterm-256color) in an
// empty start directory, opens the full-screen editor on the demo text and
// reports, as seen from outside the process:
//   - the time from start to the first frame of the demo menu;
//   - bytes drawn per character typed mid-paragraph, per Down and for one
//     PgDn near the top of the text (one key every 100 ms);
//   - while idle in the editor for N seconds: CPU run time and wake-ups
//     per second (the voluntary context switches of /proc/PID/status).
//
//     bench_editor_terminal [BINARY] [SECONDS]
//
// BINARY defaults to $EDITDEM_BINARY, then ./build/editdem; SECONDS (the
// idle period) to 5.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "frontend/terminal/terminal_modes.h"
#include "process_usage.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::string_view kDeviceAttributesAnswer = "\x1b[?62;22c";
constexpr std::string_view kDown = "\x1b[B", kRight = "\x1b[C", kPgDn = "\x1b[6~", kPgUp = "\x1b[5~";
constexpr auto kKeyInterval = std::chrono::milliseconds(100);
constexpr auto kWaitLimit = std::chrono::seconds(10);

double secondsSince(Steady::time_point t) { return std::chrono::duration<double>(Steady::now() - t).count(); }

using bench::Usage;
using bench::usageOf;

// editdem on a pseudo-terminal in `startDir`: the bench plays the terminal
// and answers the device attributes query.
class Session {
public:
    Session(const std::string& binary, const std::filesystem::path& startDir) {
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        start_ = Steady::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            unsetenv("COLORTERM");
            if (chdir(startDir.c_str()) != 0) _exit(126);
            execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            std::fprintf(stderr, "cannot run %s: %s\n", binary.c_str(), std::strerror(errno));
            _exit(127);
        }
    }
    ~Session() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    size_t drawn() const { return out_.size(); }

    void pump(int ms) {
        const auto until = Steady::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, int(left > 0 ? left : 0)) <= 0) return;
            char buf[8192];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return;
            out_.append(buf, size_t(n));
            if (!answered_ && out_.find(terminal::kFeatureQuery) != std::string::npos) {
                answered_ = true;
                type(kDeviceAttributesAnswer);
            }
        }
    }
    // Reads until the output from `from` on holds `text`; the time since
    // start, if it came.
    std::optional<double> waitFor(std::string_view text, size_t from = 0) {
        const auto until = Steady::now() + kWaitLimit;
        while (out_.find(text, from) == std::string::npos) {
            if (Steady::now() >= until) return std::nullopt;
            pump(5);
        }
        return secondsSince(start_);
    }
    void type(std::string_view bytes) { [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size()); }

private:
    bool answered_ = false;
    int master_ = -1;
    pid_t pid_ = -1;
    Steady::time_point start_;
    std::string out_;
};

// Presses `key` `times` times, one every 100 ms; the bytes drawn per press.
double bytesPerKey(Session& s, std::string_view key, int times) {
    const size_t before = s.drawn();
    for (int i = 0; i < times; ++i) {
        s.type(key);
        s.pump(int(kKeyInterval.count()));
    }
    s.pump(200);
    return double(s.drawn() - before) / times;
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("EDITDEM_BINARY");
    const std::string binary =
        std::filesystem::absolute(argc > 1 ? argv[1] : env && *env ? env : "./build/editdem").string();
    const long seconds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 5;
    if (seconds <= 0 || seconds > 3600 || access(binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "usage: bench_editor_terminal [BINARY] [SECONDS 1-3600]\n");
        return 2;
    }
    const std::filesystem::path startDir =
        std::filesystem::temp_directory_path() / ("editdem-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(startDir);
    int failed = 0;
    {
        Session s(binary, startDir);
        if (!s.started()) return 1;
        std::printf("editdem's full-screen editor in a pseudo-terminal, 80 x 25, TERM=xterm-256color\n");
        const auto menu = s.waitFor("ull Screen Editor Mode");   // the F is a hot letter of its own colour
        if (!menu) {
            std::printf("  demo menu       none within %lld s\n", (long long)kWaitLimit.count());
            failed = 1;
        } else {
            std::printf("  demo menu       first frame %.1f ms after start\n", *menu * 1e3);
            s.pump(300);
            const size_t before = s.drawn();
            s.type(kDown);
            s.pump(100);
            s.type(kDown);
            s.pump(100);
            s.type("\r");
            if (!s.waitFor("re-flows as you go", before)) {
                std::printf("  editor          did not open within %lld s\n", (long long)kWaitLimit.count());
                failed = 1;
            } else {
                s.pump(300);
                bytesPerKey(s, kRight, 20);   // into the paragraph
                std::printf("  typed character %.0f bytes drawn each (mid-paragraph)\n", bytesPerKey(s, "x", 20));
                std::printf("  PgDn            %.0f bytes drawn (one, near the top of the text)\n",
                            bytesPerKey(s, kPgDn, 1));
                bytesPerKey(s, kPgUp, 1);   // back up the page
                std::printf("  Down            %.0f bytes drawn each\n", bytesPerKey(s, kDown, 10));
                s.pump(300);
                const Usage u0 = usageOf(s.pid());
                const auto t0 = Steady::now();
                const size_t idleBefore = s.drawn();
                s.pump(int(seconds * 1000));
                const Usage u1 = usageOf(s.pid());
                const double real = secondsSince(t0);
                std::printf("  idle %ld s        run time %.1f ms (%.3f%% of one core), %.2f wake-ups/s, %zu bytes drawn\n",
                            seconds, (u1.runSeconds - u0.runSeconds) * 1e3,
                            100 * (u1.runSeconds - u0.runSeconds) / real, double(u1.wakeUps - u0.wakeUps) / real,
                            s.drawn() - idleBefore);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(startDir, ec);
    return failed;
}
