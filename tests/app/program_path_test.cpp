// The program path: editdem without --keytest runs the demo from its main
// procedure through the program host: the demo menu comes up, and
// Ctrl-Esc on it ends the program normally.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"

namespace {

using apptest::Outcome;
using apptest::runEditdem;
using apptest::writeTemp;

TEST(ProgramPath, TheDemoMenuComesUpAndCtrlEscEndsTheProgram) {
    const std::string dataDir = writeTemp("data", "") + ".d";
    Outcome o = runEditdem({"--headless",
                            writeTemp("program.script",
                                      "expect 20 9 \"Full Screen Editor Mode\"\nkey Ctrl-Esc\nexpect-exit 0\n"),
                            "--data-dir", dataDir});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    std::filesystem::remove_all(dataDir);
}

}  // namespace
