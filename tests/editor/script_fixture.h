// The fixture of the editor's script tests: a temporary start directory
// for the virtual PC, a run of the test program (editor_program.h) under a
// headless script, and the checks every run must pass (the invariant held
// on every pass, no undo snapshot left behind).
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <iostream>

#include "editor/text_line.h"
#include "editor_program.h"
#include "fixture/script_runner.h"
#include "frontend/headless/headless_frontend.h"

namespace editor::test {

namespace fs = std::filesystem;
inline const std::string kMark(1, kHiddenMark);

struct EditorScript : ::testing::Test {
    fs::path dir;
    Observed seen;

    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "editdem-editor-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs the script, which must pass, on a memo holding `text`.
    void passes(const Options& options, std::string_view script) {
        fixture::Outcome o = fixture::runScript(dir.string(), script, [&](vpc::Pc& pc, std::string& lastError) {
            EditorProgram program(pc, options);
            rt::RunResult r = program.run();
            lastError = program.lastError();
            seen = program.observed();
            return r;
        });
        EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
        if (getenv("SHOWSCREEN")) std::cout << o.out;
        EXPECT_EQ(seen.broken, std::vector<std::string>{}) << "the invariant did not hold";
        seen.snapshotLeft = false;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("QVE", 0) == 0) seen.snapshotLeft = true;
        EXPECT_FALSE(seen.snapshotLeft) << "the undo snapshot was not deleted";
    }
    void passes(std::vector<std::string> text, std::string_view script) { passes(Options{std::move(text), false, {}, false}, script); }
};

}  // namespace editor::test
