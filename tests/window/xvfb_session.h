// A virtual X display for window tests and benchmarks: Xvfb started on a
// free display number with its frame buffer in a file (which it keeps
// current), screenshots read from that file, and programs started and
// ended on it (editdem, xdotool).  Each process is ended by its own id.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/render/image.h"

namespace xvfb {

using Clock = std::chrono::steady_clock;

inline bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

// A program started in the background; killed by its id if still running
// when this ends.
class Child {
public:
    // `env` entries ("NAME=value", "NAME=" to unset) change the child's
    // environment; stdout and stderr go to the files given (or /dev/null).
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out = "",
          const std::string& err = "", int extraFd = -1) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        for (const std::string& e : env) {
            const size_t eq = e.find('=');
            if (eq + 1 == e.size())
                ::unsetenv(e.substr(0, eq).c_str());
            else
                ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        const int o = ::open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.empty() ? "/dev/null" : err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        if (extraFd >= 0 && extraFd != 3) {
            ::dup2(extraFd, 3);
            ::close(extraFd);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ~Child() { kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        poll();
        return pid_ > 0 && !status_;
    }
    // The exit status (128 + signal when killed), once it ended within `limit`.
    std::optional<int> wait(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (!poll() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return status_;
    }
    void kill() {
        if (pid_ <= 0 || status_) return;
        ::kill(pid_, SIGKILL);
        int s = 0;
        ::waitpid(pid_, &s, 0);
        status_ = 128 + SIGKILL;
    }
    void signal(int sig) {
        if (pid_ > 0 && !status_) ::kill(pid_, sig);
    }

private:
    bool poll() {
        if (status_ || pid_ <= 0) return true;
        int s = 0;
        if (::waitpid(pid_, &s, WNOHANG) != pid_) return false;
        status_ = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
        return true;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Display {
public:
    // Starts Xvfb with a screen of `width` x `height`; no value (and `why`)
    // when it cannot run here.
    static std::unique_ptr<Display> start(int width, int height, std::string& why) {
        if (!onPath("Xvfb")) {
            why = "Xvfb is not installed";
            return nullptr;
        }
        std::string dir = (std::filesystem::temp_directory_path() / "editdem-xvfb-XXXXXX").string();
        if (!::mkdtemp(dir.data())) {
            why = "no temporary directory";
            return nullptr;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            why = "no pipe";
            return nullptr;
        }
        auto d = std::unique_ptr<Display>(new Display(dir));
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        d->server_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-fbdir", dir, "-nolisten",
                                     "tcp"},
            std::vector<std::string>{}, "", dir + "/xvfb.log", fds[1]);
        ::close(fds[1]);
        // Xvfb writes its display number to fd 3 once it accepts clients.
        std::string number;
        const auto until = Clock::now() + std::chrono::seconds(10);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (Clock::now() < until && number.find('\n') == std::string::npos && d->server_->running()) {
            char buf[16];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n > 0)
                number.append(buf, size_t(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            why = "Xvfb did not start: " + readFile(dir + "/xvfb.log");
            return nullptr;
        }
        d->name_ = ":" + number.substr(0, number.find('\n'));
        return d;
    }
    ~Display() {
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    const std::string& name() const { return name_; }
    const std::string& dir() const { return dir_; }
    std::string env() const { return "DISPLAY=" + name_; }
    // Ends the X server, as when a desktop session goes away.
    void stop() {
        server_->signal(SIGTERM);
        server_->wait(std::chrono::seconds(5));
    }

    // Runs a tool (xdotool) on this display to its end; its output.
    std::string run(const std::vector<std::string>& argv) const {
        const std::string out = dir_ + "/tool.out";
        Child c(argv, {env()}, out);
        c.wait(std::chrono::seconds(10));
        return readFile(out);
    }

    // The whole screen as Xvfb holds it (its frame buffer is an XWD file).
    std::optional<render::Image> screenshot(std::string& why) const {
        const std::string xwd = readFile(dir_ + "/Xvfb_screen0");
        if (xwd.size() < 100) {
            why = "no frame buffer file";
            return std::nullopt;
        }
        auto field = [&](size_t i) {
            const auto* p = reinterpret_cast<const uint8_t*>(xwd.data()) + i * 4;
            return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        };
        const uint32_t headerSize = field(0), width = field(4), height = field(5), bitsPerPixel = field(11),
                       bytesPerLine = field(12), colours = field(19);
        const size_t data = size_t(headerSize) + size_t(colours) * 12;
        if (bitsPerPixel != 32 || data + size_t(bytesPerLine) * height > xwd.size()) {
            why = "an unexpected frame buffer format";
            return std::nullopt;
        }
        render::Image image;
        image.resize(int(width), int(height));
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const auto* p = reinterpret_cast<const uint8_t*>(xwd.data()) + data + size_t(y) * bytesPerLine + x * 4;
                image.pixels[size_t(y) * width + x] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            }
        return image;
    }

private:
    explicit Display(std::string dir) : dir_(std::move(dir)) {}
    std::string dir_;
    std::string name_;
    std::unique_ptr<Child> server_;
};

// The window's position and size, as xdotool reports them.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

inline std::optional<Geometry> windowGeometry(const Display& d, const std::string& window) {
    const std::string shell = d.run({"xdotool", "getwindowgeometry", "--shell", window});
    Geometry g;
    int found = 0;
    std::istringstream lines(shell);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int v = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = v, ++found;
        if (key == "Y") g.y = v, ++found;
        if (key == "WIDTH") g.width = v, ++found;
        if (key == "HEIGHT") g.height = v, ++found;
    }
    if (found != 4) return std::nullopt;
    return g;
}

// The id of the first window named exactly `name`, once one is shown.
inline std::optional<std::string> findWindow(const Display& d, const std::string& name,
                                             std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        std::string id = d.run({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"});
        if (size_t nl = id.find('\n'); nl != std::string::npos) return id.substr(0, nl);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

}  // namespace xvfb
