// Runs the demo program itself on a PC driven by a headless script, for the
// end-to-end tests of the shell, the spell check and the editor: a start
// directory of the test's own with a data directory inside it, optional
// looks at the running demo each time it waits for input and at the
// program once it has ended.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/pc/pc.h"
#include "platform/settings.h"

namespace shell {
class Program;
}

namespace demotest {

struct DemoRun {
    int status = 0;          // the headless exit status
    std::string out, err;    // printed screens; script failures
    std::string lastError;   // the run-time error the program last showed
};

struct DemoRunOptions {
    // Adjusts the PC's settings before the PC is built.
    std::function<void(vpc::Settings&)> setup;
    // Looks at the demo before each wait for input, once the PC and the
    // program both stand.
    std::function<void(vpc::Pc&, shell::Program&)> eachWait;
    // Looks at the program once it has ended.
    std::function<void(shell::Program&, vpc::Pc&)> after;
};

// The demo in `startDir`, with its data in `startDir`/data.  A script that
// does not parse gives kScriptError and its errors in `err`, one a line.
DemoRun runDemo(const std::filesystem::path& startDir, std::string_view script, const DemoRunOptions& options = {});

}  // namespace demotest
