// The demo's headless runner; see demo_runner.h.
#include "demo_runner.h"

#include <unistd.h>

#include <fstream>

#include "support/demo_run.h"

namespace shelltest {

DemoDir::DemoDir() {
    static int serial = 0;
    // The process id keeps test processes running side by side apart, the serial the directories
    // within one: process 4711 gets editdem-demo-4711-1, then -2.
    path = std::filesystem::temp_directory_path() /
           ("editdem-demo-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    // Process ids are reused, so an earlier run may have left this name behind.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

DemoDir::~DemoDir() {
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the test process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void DemoDir::touch(const std::string& name) const { std::ofstream(path / name) << ""; }

Outcome runDemo(const DemoDir& dir, std::string_view script, const std::function<void(vpc::Settings&)>& setup,
                const std::function<void(shell::Program&)>& after, const std::function<void()>& eachWait) {
    demotest::DemoRunOptions run;
    run.setup = setup;
    // Wrapped only when set: a lambda around an empty function would look callable and throw when
    // called.
    if (eachWait) run.eachWait = [&](vpc::Pc&, shell::Program&) { eachWait(); };
    if (after) run.after = [&](shell::Program& program, vpc::Pc&) { after(program); };
    const demotest::DemoRun r = demotest::runDemo(dir.path, script, run);
    return Outcome{r.status, r.out, r.err, r.lastError};
}

}  // namespace shelltest
