// Host program runner; see process.h.
#include "platform/host/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

extern char** environ;

namespace vpc::host {

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
    void closeBoth() {
        for (int& f : fd)
            if (f >= 0) {
                ::close(f);
                f = -1;
            }
    }
};

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Gives `signal` the action `handler` while it lives, then puts the
// caller's action back.
class ScopedSignal {
public:
    ScopedSignal(int signal, void (*handler)(int)) : signal_(signal) {
        struct sigaction set{};
        set.sa_handler = handler;
        sigemptyset(&set.sa_mask);
        ::sigaction(signal_, &set, &previous_);
    }
    ~ScopedSignal() { ::sigaction(signal_, &previous_, nullptr); }
    ScopedSignal(const ScopedSignal&) = delete;
    ScopedSignal& operator=(const ScopedSignal&) = delete;

private:
    int signal_;
    struct sigaction previous_{};
};

int64_t msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

bool commandExists(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        std::string dir = end > start ? p.substr(start, end - start) : std::string(".");
        std::string full = dir + "/" + name;
        struct stat st{};
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ProcessResult result;
    if (argv.empty()) return result;

    Pipe in, out;
    if (!in.open()) return result;
    if (options.captureOutput && !out.open()) {
        in.closeBoth();
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    if (options.captureOutput) {
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    // The child gets its own process group, so a terminal's Ctrl-C meant
    // for the program does not reach it and a timeout can end it whole.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child's exit status is only there to be read while SIGCHLD has
    // its default action: were it ignored, the kernel would reap the child
    // itself and a failing helper would pass for one that worked.
    ScopedSignal childStatusKept(SIGCHLD, SIG_DFL);

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    closeFd(in.fd[0]);
    closeFd(out.fd[1]);
    if (rc != 0) {
        in.closeBoth();
        out.closeBoth();
        return result;
    }
    result.started = true;

    // A program that exits before reading all its input must not take us
    // with it: writing to its closed pipe gives EPIPE instead of SIGPIPE.
    ScopedSignal noSigpipe(SIGPIPE, SIG_IGN);

    auto t0 = std::chrono::steady_clock::now();
    size_t written = 0;
    int inFd = in.fd[1];
    int outFd = out.fd[0];
    ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    if (options.input.empty()) closeFd(inFd);

    while (inFd >= 0 || outFd >= 0) {
        int64_t left = options.timeoutMs - msSince(t0);
        if (left <= 0) {
            result.timedOut = true;
            break;
        }
        pollfd fds[2];
        int n = 0;
        if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
        if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
        int r = ::poll(fds, nfds_t(n), int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        for (int i = 0; i < n; ++i) {
            if (fds[i].fd == inFd && (fds[i].revents & (POLLOUT | POLLERR | POLLHUP))) {
                ssize_t w = ::write(inFd, options.input.data() + written, options.input.size() - written);
                if (w > 0) written += size_t(w);
                if (w < 0 && errno != EAGAIN && errno != EINTR) written = options.input.size();
                if (written >= options.input.size()) closeFd(inFd);
            } else if (fds[i].fd == outFd && (fds[i].revents & (POLLIN | POLLERR | POLLHUP))) {
                char buf[4096];
                ssize_t got = ::read(outFd, buf, sizeof buf);
                if (got > 0) {
                    size_t room = options.maxOutput - std::min(options.maxOutput, result.output.size());
                    result.output.append(buf, std::min(size_t(got), room));
                } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                    closeFd(outFd);
                }
            }
        }
        if (options.detach && inFd < 0 && outFd < 0) break;
    }
    closeFd(inFd);
    closeFd(outFd);
    if (result.timedOut) {
        // Still running at the time limit: end its whole group now, so the
        // wait below cannot block on a program that holds its output open.
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
    }

    if (options.detach && !result.timedOut) {
        // The program keeps running (and is reaped by nobody but init once
        // we exit); it started and took its input, which is all we know.
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        else result.exitCode = 0;
        return result;
    }

    int status = 0;
    bool reaped = false;
    while (true) {
        pid_t w = ::waitpid(pid, &status, result.timedOut ? 0 : WNOHANG);
        if (w == pid) {
            reaped = true;
            break;
        }
        if (w < 0 && errno != EINTR) break;
        if (w == 0) {
            if (msSince(t0) >= options.timeoutMs) {
                result.timedOut = true;
                ::kill(-pid, SIGKILL);
                ::kill(pid, SIGKILL);
                continue;
            }
            ::usleep(2000);
        }
        if (result.timedOut && w != pid) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
        }
    }
    // Without the child's status nothing says it worked: the exit code
    // stays -1.
    if (reaped && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace vpc::host
