// editdem on a pseudo-terminal made by a benchmark (80 x 25,
// xterm-256color), the benchmark playing the terminal: it reads what
// editdem draws, types bytes, answers the device attributes query when
// asked to, and waits for the process to end.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/terminal_modes.h"

namespace bench {

struct PtyOptions {
    std::vector<std::string> args;   // after the binary's name
    std::string startDir;            // empty: the bench's own
    std::string dataHome;            // XDG_DATA_HOME; empty: left as it is
    bool answerQueries = true;       // answer the device attributes query
};

class PtySession {
public:
    using Steady = std::chrono::steady_clock;
    static constexpr std::string_view kDeviceAttributesAnswer = "\x1b[?62;22c";   // a VT220-class terminal

    PtySession(const std::string& binary, const PtyOptions& o) : answer_(o.answerQueries) {
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        start_ = Steady::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            unsetenv("COLORTERM");
            if (!o.dataHome.empty()) setenv("XDG_DATA_HOME", o.dataHome.c_str(), 1);
            if (!o.startDir.empty() && chdir(o.startDir.c_str()) != 0) _exit(126);
            execv(binary.c_str(), argv.data());
            std::fprintf(stderr, "cannot run %s: %s\n", binary.c_str(), std::strerror(errno));
            _exit(127);
        }
    }
    ~PtySession() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    Steady::time_point startTime() const { return start_; }
    const std::string& output() const { return out_; }
    size_t drawn() const { return out_.size(); }

    // Reads what editdem draws for up to `ms`, answering the query as it goes.
    void pump(int ms) {
        const auto until = Steady::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, int(left > 0 ? left : 0)) <= 0) return;
            char buf[8192];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return;   // editdem closed the terminal
            out_.append(buf, size_t(n));
            if (answer_ && !answered_ && out_.find(terminal::kFeatureQuery) != std::string::npos) {
                answered_ = true;
                type(kDeviceAttributesAnswer);
            }
        }
    }
    // Reads until the output from `from` on holds `text`; the seconds
    // since start, if it came within `limit`.
    std::optional<double> waitFor(std::string_view text, size_t from = 0,
                                  std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto until = Steady::now() + limit;
        while (out_.find(text, from) == std::string::npos) {
            if (Steady::now() >= until) return std::nullopt;
            pump(5);
        }
        return std::chrono::duration<double>(Steady::now() - start_).count();
    }
    void type(std::string_view bytes) { [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size()); }

    // Waits up to `limit` for editdem to end; its exit status, or a description.
    std::string waitExit(std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto until = Steady::now() + limit;
        int status = 0;
        while (Steady::now() < until) {
            pump(10);
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                pump(10);
                if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
                if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
                return "ended with wait status " + std::to_string(status);
            }
        }
        return "still running (killed)";
    }

private:
    bool answer_;
    bool answered_ = false;
    bool exited_ = false;
    int master_ = -1;
    pid_t pid_ = -1;
    Steady::time_point start_;
    std::string out_;
};

}  // namespace bench
