// The fixture of the editor's end-to-end scripts on the demo itself: the
// demo on a virtual PC driven by a headless script, with the real mouse
// library (its indicators, buttons, menus and clicks), in a temporary
// start directory; a hook may look at the running demo before each wait.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "frontend/headless/headless_frontend.h"
#include "frontend/headless/script.h"
#include "platform/pc/pc.h"
#include "shell/program.h"

namespace editor::test {

namespace fs = std::filesystem;

// Looks at the running demo each time it waits for input.
using WaitHook = std::function<void(vpc::Pc&, shell::Program&)>;

// The headless frontend, with the hook run before each wait.
class HookedFrontend : public vpc::Frontend {
public:
    HookedFrontend(headless::HeadlessFrontend& fe, std::function<void()> hook) : fe_(fe), hook_(std::move(hook)) {}
    vpc::FrontendCaps caps() const override { return fe_.caps(); }
    const vpc::Clock& clock() const override { return fe_.clock(); }
    void waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) override {
        hook_();
        fe_.waitForInput(deadlineUs, sink);
    }
    void sleepUntil(uint64_t deadlineUs, vpc::InputSink& sink) override { fe_.sleepUntil(deadlineUs, sink); }
    void present(const vpc::ScreenView& screen) override { fe_.present(screen); }
    void setTone(unsigned hz) override { fe_.setTone(hz); }

private:
    headless::HeadlessFrontend& fe_;
    std::function<void()> hook_;
};

struct DemoScript : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "editdem-demo-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs the demo under `script`, which must pass; `hook` looks at it
    // before each wait.
    void passes(const std::string& what, std::string_view script, const WaitHook& hook = {}) {
        headless::ParseResult parsed = headless::parseScript(script);
        ASSERT_TRUE(parsed.errors.empty()) << what << ": line " << parsed.errors.front().line << ": "
                                           << parsed.errors.front().message;
        std::ostringstream out, err;
        headless::HeadlessFrontend fe(std::move(parsed.script), headless::HeadlessOptions{}, out, err);
        vpc::Settings settings;
        settings.startDir = dir.string();
        settings.dataDir = (dir / "data").string();
        std::unique_ptr<vpc::Pc> pc;
        std::unique_ptr<shell::Program> program;
        HookedFrontend hooked(fe, [&] {
            if (hook && pc && program) hook(*pc, *program);
        });
        const int status = fe.run(
            [&] {
                pc = std::make_unique<vpc::Pc>(hooked, settings);
                program = std::make_unique<shell::Program>(*pc);
                return program->run().exitCode;
            },
            [&] {
                if (pc) pc->machine().present();
            });
        EXPECT_EQ(status, headless::kPassed) << what << "\n" << out.str() << err.str();
        if (getenv("SHOWSCREEN")) std::cout << out.str();
    }
};

// The demo menu, then the full-screen editor on the demo text.
inline const std::string kFullScreenEditor =
    "expect 20 9 \"Full Screen Editor Mode\"\n"
    "key Down Down Enter\n"
    "expect 2 1 \"Welcome to the full-screen editor.\"\n";

}  // namespace editor::test
