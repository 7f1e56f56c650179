// Running host programs for the virtual PC's devices (the printer
// command, the clipboard helpers): always directly, never through a
// shell, so no text from the program can change what runs; always with a
// time limit, so a helper that hangs cannot hang the machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vpc::host {

struct ProcessResult {
    bool started = false;    // false: the program could not be run at all
    bool timedOut = false;   // killed after the time limit
    int exitCode = -1;       // exit status, or -1 when it did not exit normally
    std::string output;      // what it wrote to stdout, when asked for

    bool ok() const { return started && !timedOut && exitCode == 0; }
};

struct ProcessOptions {
    std::string_view input;          // written to the program's stdin, then closed
    bool captureOutput = false;      // collect stdout (else it goes to /dev/null)
    size_t maxOutput = 16u << 20;    // stop reading past this many bytes
    int timeoutMs = 2000;
    // Leave the program running after `input` is written (a clipboard
    // owner such as xclip stays to serve later requests); the result then
    // only says whether it started.
    bool detach = false;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options);

// Whether `name` is an executable on PATH (or an executable path).
bool commandExists(const std::string& name);

}  // namespace vpc::host
