// The program path: editdem without --keytest runs the program from its
// main procedure through the program host.  No procedure is written yet,
// so EDITDEM itself stops with error 62: Esc ends the program at that
// run-time error (exit status 3), Enter goes on after the failed call,
// and the program ends normally.
#include <gtest/gtest.h>

#include "run_binary.h"

namespace {

using apptest::Outcome;
using apptest::runEditdem;
using apptest::writeTemp;

TEST(ProgramPath, TheMainProcedureRunsAndARunTimeErrorEndsWithStatus3) {
    struct Case {
        const char* what;
        const char* script;
        int status;
        const char* err;   // part of stderr
    };
    const Case cases[] = {
        {"Esc at the stop box", "expect 11 32 \"Routine Not In This Program\"\nkey Esc\n", 3,
         "Error 62: Routine Not In This Program (EDITDEM)"},
        {"Enter at the stop box", "key Enter\nexpect-exit 0\n", 0, ""},
    };
    for (const Case& c : cases) {
        Outcome o = runEditdem({"--headless", writeTemp("program.script", c.script)});
        EXPECT_EQ(o.status, c.status) << c.what << "\n" << o.out << o.err;
        EXPECT_NE(o.err.find(c.err), std::string::npos) << c.what << "\n" << o.err;
    }
}

}  // namespace
