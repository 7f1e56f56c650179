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

#include "frontend/headless/headless_frontend.h"
#include "platform/pc/pc.h"
#include "shell/program.h"
#include "support/demo_run.h"

namespace editor::test {

namespace fs = std::filesystem;

// Looks at the running demo each time it waits for input.
using WaitHook = std::function<void(vpc::Pc&, shell::Program&)>;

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
        demotest::DemoRunOptions options;
        if (hook) options.eachWait = hook;
        const demotest::DemoRun run = demotest::runDemo(dir, script, options);
        EXPECT_EQ(run.status, headless::kPassed) << what << "\n" << run.out << run.err;
        if (getenv("SHOWSCREEN")) std::cout << run.out;
    }
};

// The demo menu, then the full-screen editor on the demo text.
inline const std::string kFullScreenEditor =
    "expect 20 9 \"Full Screen Editor Mode\"\n"
    "key Down Down Enter\n"
    "expect 2 1 \"Welcome to the full-screen editor.\"\n";

}  // namespace editor::test
