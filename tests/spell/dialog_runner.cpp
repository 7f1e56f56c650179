// The spell check's demo runner; see dialog_runner.h.
#include "dialog_runner.h"

#include <memory>
#include <sstream>

#include "frontend/headless/headless_frontend.h"
#include "frontend/headless/script.h"
#include "platform/dos/dos.h"
#include "platform/ems/ems.h"
#include "shell/program.h"

namespace spell::testing {

namespace {

// The headless frontend with a look at the PC each time the program
// waits for input.
class WatchedFrontend : public vpc::Frontend {
public:
    WatchedFrontend(headless::HeadlessFrontend& fe, std::function<void()> look) : fe_(fe), look_(std::move(look)) {}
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
    std::function<void()> look_;
};

constexpr uint32_t kColourText = 0xB8000;
// The BIOS keyboard buffer: head and tail offsets from 0040:0000, and the
// buffer's first and past-the-end offsets.
constexpr uint32_t kBiosData = 0x400, kTail = 0x41C, kBufferStart = 0x1E, kBufferEnd = 0x3E;

}  // namespace

DialogRun runDemo(const std::filesystem::path& startDir, std::string_view script, const DialogRunOptions& options) {
    DialogRun o;
    headless::ParseResult parsed = headless::parseScript(script);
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
    if (options.setup) options.setup(settings);
    std::unique_ptr<vpc::Pc> pc;
    WatchedFrontend watched(fe, [&] {
        if (pc && options.eachWait) options.eachWait(*pc);
    });
    std::unique_ptr<shell::Program> program;
    o.status = fe.run(
        [&] {
            pc = std::make_unique<vpc::Pc>(watched, settings);
            program = std::make_unique<shell::Program>(*pc);
            return program->run().exitCode;
        },
        [&] {
            if (pc) pc->machine().present();
        });
    if (program && options.after) options.after(*program, *pc);
    o.out = out.str();
    o.err = err.str() + (program ? program->host().lastError() : std::string());
    return o;
}

std::string screenRow(vpc::Pc& pc, int row) {
    std::string text;
    for (int col = 0; col < 80; ++col) text += char(pc.memory().read8(kColourText + uint32_t((row - 1) * 160 + col * 2)));
    return text;
}

unsigned freeEmsPages(vpc::Pc& pc) { return pc.ems().freePages(); }

int openFileHandles(vpc::Pc& pc) {
    int open = 0;
    for (uint16_t h = 0; h < vpc::dos::HandleTable::kHandles; ++h)
        if (pc.dos().handles().get(h) != nullptr) ++open;
    return open;
}

void typeAhead(vpc::Pc& pc, uint16_t word) {
    vpc::Memory& m = pc.memory();
    const uint16_t tail = m.read16(kTail);
    m.write16(kBiosData + tail, word);
    const uint32_t next = uint32_t(tail) + 2 >= kBufferEnd ? kBufferStart : uint32_t(tail) + 2;
    m.write16(kTail, uint16_t(next));
}

}  // namespace spell::testing
