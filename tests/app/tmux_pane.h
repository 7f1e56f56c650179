// A tmux pane for end-to-end tests in a real terminal: starts a command
// in a detached session of its own server, types keys into it and reads
// what the pane shows.
#pragma once

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/process.h"

namespace apptest {

class TmuxPane {
public:
    explicit TmuxPane(const std::string& name = "test")
        : socket_("editdem-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(++panes_)) {}
    ~TmuxPane() { tmux({"kill-server"}); }

    bool start(const std::string& command) {
        return tmux({"-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30", command}).ok();
    }
    void keys(const std::vector<std::string>& keys) {
        std::vector<std::string> args = {"send-keys", "-t", "0"};
        args.insert(args.end(), keys.begin(), keys.end());
        tmux(args);
    }
    // Pastes `text` as a person would (bracketed, where the program asked for it).
    void paste(const std::string& text) {
        tmux({"set-buffer", text});
        tmux({"paste-buffer", "-p", "-t", "0"});
    }
    // A format of the pane, such as whether its keypad is in application mode.
    std::string format(const std::string& f) { return tmux({"display-message", "-p", "-t", "0", f}).output; }
    std::string capture(bool colours = false) {
        std::vector<std::string> args = {"capture-pane", "-p", "-t", "0"};
        if (colours) args.push_back("-e");
        return tmux(args).output;
    }
    // Waits until the pane shows `text` (the limit only keeps a broken
    // build from hanging the suite).
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (capture().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    vpc::host::ProcessResult tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        vpc::host::ProcessOptions o;
        o.captureOutput = true;
        o.timeoutMs = 5000;
        return vpc::host::runProcess(args, o);
    }
    std::string socket_;
    static inline int panes_ = 0;
};

}  // namespace apptest
