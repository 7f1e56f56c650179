// The demo's headless runner for end-to-end tests; see demo_run.h.
#include "demo_run.h"

#include <memory>
#include <sstream>

#include "frontend/headless/headless_frontend.h"
#include "frontend/headless/script.h"
#include "shell/program.h"

namespace demotest {

namespace {

// The headless frontend with a look around each time the program waits
// for input.  Everything else goes straight to the headless frontend.
class WatchedFrontend : public vpc::Frontend {
public:
    WatchedFrontend(headless::HeadlessFrontend& fe, std::function<void()> look) : fe_(fe), look_(std::move(look)) {}
    vpc::FrontendCaps caps() const override { return fe_.caps(); }
    const vpc::Clock& clock() const override { return fe_.clock(); }
    void waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) override {
        // The look comes before the wait, so it sees the screen as the program left it, ahead of
        // any input this wait delivers.
        look_();
        fe_.waitForInput(deadlineUs, sink);
    }
    void sleepUntil(uint64_t deadlineUs, vpc::InputSink& sink) override { fe_.sleepUntil(deadlineUs, sink); }
    void present(const vpc::ScreenView& screen) override { fe_.present(screen); }
    void setTone(unsigned hz) override { fe_.setTone(hz); }
    bool copyToClipboard(std::string_view utf8) override { return fe_.copyToClipboard(utf8); }

private:
    headless::HeadlessFrontend& fe_;
    std::function<void()> look_;
};

}  // namespace

DemoRun runDemo(const std::filesystem::path& startDir, std::string_view script, const DemoRunOptions& options) {
    DemoRun o;
    headless::ParseResult parsed = headless::parseScript(script);
    // A script with errors ends here, before any PC is built, so none of the option callbacks run.
    if (!parsed.errors.empty()) {
        for (const headless::ScriptError& e : parsed.errors) o.err += std::to_string(e.line) + ": " + e.message + "\n";
        o.status = headless::kScriptError;
        return o;
    }
    std::ostringstream out, err;
    headless::HeadlessFrontend fe(std::move(parsed.script), headless::HeadlessOptions{}, out, err);
    vpc::Settings settings;
    settings.startDir = startDir.string();
    settings.dataDir = (startDir / "data").string();
    // Runs after the defaults are filled in, so a test can replace even the directories.
    if (options.setup) options.setup(settings);
    std::unique_ptr<vpc::Pc> pc;
    std::unique_ptr<shell::Program> program;
    WatchedFrontend watched(fe, [&] {
        // A wait may come while the program is still being constructed and its pointer is empty;
        // such waits go without a look.
        if (options.eachWait && pc && program) options.eachWait(*pc, *program);
    });
    o.status = fe.run(
        [&] {
            // Built inside the run rather than before it, with the watched frontend, so that the
            // PC's waits pass through the look.
            pc = std::make_unique<vpc::Pc>(watched, settings);
            program = std::make_unique<shell::Program>(*pc);
            return program->run().exitCode;
        },
        [&] {
            // The frontend may ask for a fresh screen before the PC exists.
            if (pc) pc->machine().present();
        });
    // The program is made after the PC, so if it stands the PC does too, and both are still alive
    // for the last look.
    if (program) {
        o.lastError = program->host().lastError();
        if (options.after) options.after(*program, *pc);
    }
    o.out = out.str();
    o.err = err.str();
    return o;
}

}  // namespace demotest
