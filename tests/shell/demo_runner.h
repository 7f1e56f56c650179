// Runs the demo program itself on a PC driven by a headless script, in a
// directory of the test's own (the start directory, where the marker
// files lie) with a data directory inside it, and gives back what the
// script printed and said and the program's globals at the end.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace shell {
class Program;
}

namespace shelltest {

struct DemoDir {
    std::filesystem::path path;
    DemoDir();
    ~DemoDir();
    DemoDir(const DemoDir&) = delete;
    DemoDir& operator=(const DemoDir&) = delete;
    // A marker file in the start directory.
    void touch(const std::string& name) const;
    std::filesystem::path dataDir() const { return path / "data"; }
    std::filesystem::path programFolder() const { return dataDir() / "C" / "VELDEMO"; }
};

struct Outcome {
    int status = 0;
    std::string out, err;
    std::string lastError;   // the run-time error last shown
};

// `setup` adjusts the PC's settings; `after` looks at the program once it
// has ended; `eachWait` looks around each time the program waits for
// input.
Outcome runDemo(const DemoDir& dir, std::string_view script,
                const std::function<void(vpc::Settings&)>& setup = {},
                const std::function<void(shell::Program&)>& after = {},
                const std::function<void()>& eachWait = {});

}  // namespace shelltest
