// Runs the built editdem binary (EDITDEM_BINARY) with arguments and
// collects its exit status, standard output and standard error.  A run
// that has not ended after a generous limit is killed, so a hang fails
// the test instead of blocking the suite.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace apptest {

struct Outcome {
    int status = -1;   // exit status; -1 when killed or not started
    std::string out, err;
};

inline std::string binary() {
    const char* b = std::getenv("EDITDEM_BINARY");
    return b ? b : "";
}

// A directory of this test program's own for writeTemp's files, made at
// the first use and removed with them when the program ends.  (Names that
// only carry the process id meet the files an earlier run left behind
// under a reused id, perhaps another user's that cannot be written.)
class ScratchDir {
public:
    ScratchDir() {
        std::string name = (std::filesystem::temp_directory_path() / "editdem-apptest-XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a directory for the test's files");
        path_ = name;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A file in the test program's scratch directory holding `text`.
inline std::string writeTemp(const std::string& name, const std::string& text) {
    static const ScratchDir dir;
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline Outcome runEditdem(const std::vector<std::string>& args, int limitSeconds = 60) {
    Outcome o;
    if (binary().empty()) {
        o.err = "EDITDEM_BINARY is not set (ctest sets it to the built editdem)";
        return o;
    }
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return o;
    std::vector<std::string> argv = {binary()};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        close(outPipe[0]);
        close(errPipe[0]);
        std::vector<char*> cargv;
        for (std::string& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int openPipes = 2;
    while (openPipes > 0 && std::chrono::steady_clock::now() < end) {
        if (poll(fds, 2, 200) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? o.out : o.err).append(buf, size_t(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openPipes;
            }
        }
    }
    if (openPipes > 0) kill(pid, SIGKILL);
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int ws = 0;
    waitpid(pid, &ws, 0);
    if (openPipes == 0 && WIFEXITED(ws)) o.status = WEXITSTATUS(ws);
    return o;
}

}  // namespace apptest
