// The program path: editdem without --keytest runs the program from its
// main procedure through the program host.  A run-time error's stop box
// ends the program with exit status 3 on Esc and carries on on Enter.
#include <gtest/gtest.h>

#include "run_binary.h"

namespace {

using apptest::Outcome;
using apptest::runEditdem;
using apptest::writeTemp;

TEST(ProgramPath, TheMainProcedureRunsAndARunTimeErrorEndsWithStatus3) {
    // While a part the start-up calls is not in this build, the call to
    // it shows the stop box.
    const std::string dataDir = writeTemp("data", "") + ".d";
    Outcome o = runEditdem({"--headless", writeTemp("program.script", "expect 11 22 \"Error 62\"\nkey Esc\n"),
                            "--data-dir", dataDir});
    if (o.status == 0) GTEST_SKIP() << "every routine the start-up calls has its code";
    EXPECT_EQ(o.status, 3) << o.out << o.err;
    EXPECT_NE(o.err.find("Error 62: Routine Not In This Program"), std::string::npos) << o.err;
}

}  // namespace
