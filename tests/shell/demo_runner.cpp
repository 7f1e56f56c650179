// The demo's headless runner; see demo_runner.h.
#include "demo_runner.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "frontend/headless/headless_frontend.h"
#include "frontend/headless/script.h"
#include "platform/pc/pc.h"
#include "shell/program.h"

namespace shelltest {

DemoDir::DemoDir() {
    static int serial = 0;
    path = std::filesystem::temp_directory_path() /
           ("editdem-demo-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

DemoDir::~DemoDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void DemoDir::touch(const std::string& name) const { std::ofstream(path / name) << ""; }

namespace {

// The headless frontend with a look around each time the program waits
// for input, for tests that watch what the program keeps while it runs.
class WatchedFrontend : public vpc::Frontend {
public:
    WatchedFrontend(headless::HeadlessFrontend& fe, const std::function<void()>& look) : fe_(fe), look_(look) {}
    vpc::FrontendCaps caps() const override { return fe_.caps(); }
    const vpc::Clock& clock() const override { return fe_.clock(); }
    void waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) override {
        look_();
        fe_.waitForInput(deadlineUs, sink);
    }
    void sleepUntil(uint64_t deadlineUs, vpc::InputSink& sink) override { fe_.sleepUntil(deadlineUs, sink); }
    void present(const vpc::ScreenView& screen) override { fe_.present(screen); }
    void setTone(unsigned hz) override { fe_.setTone(hz); }
    bool copyToClipboard(std::string_view utf8) override { return fe_.copyToClipboard(utf8); }

private:
    headless::HeadlessFrontend& fe_;
    const std::function<void()>& look_;
};

}  // namespace

Outcome runDemo(const DemoDir& dir, std::string_view script, const std::function<void(vpc::Settings&)>& setup,
                const std::function<void(shell::Program&)>& after, const std::function<void()>& eachWait) {
    Outcome o;
    headless::ParseResult parsed = headless::parseScript(script);
    if (!parsed.errors.empty()) {
        for (const headless::ScriptError& e : parsed.errors) o.err += std::to_string(e.line) + ": " + e.message + "\n";
        o.status = headless::kScriptError;
        return o;
    }
    std::ostringstream out, err;
    headless::HeadlessFrontend fe(std::move(parsed.script), headless::HeadlessOptions{}, out, err);
    vpc::Settings settings;
    settings.startDir = dir.path.string();
    settings.dataDir = dir.dataDir().string();
    if (setup) setup(settings);
    WatchedFrontend watched(fe, eachWait);
    std::unique_ptr<vpc::Pc> pc;
    std::unique_ptr<shell::Program> program;
    o.status = fe.run(
        [&] {
            if (eachWait)
                pc = std::make_unique<vpc::Pc>(watched, settings);
            else
                pc = std::make_unique<vpc::Pc>(fe, settings);
            program = std::make_unique<shell::Program>(*pc);
            const rt::RunResult r = program->run();
            return r.exitCode;
        },
        [&] {
            if (pc) pc->machine().present();
        });
    if (program) {
        o.lastError = program->host().lastError();
        if (after) after(*program);
    }
    o.out = out.str();
    o.err = err.str();
    return o;
}

}  // namespace shelltest
