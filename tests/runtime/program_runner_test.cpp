// Running host programs: the exit status, programs that cannot start,
// the terminal handed over and back, the inter-application area, chains.
#include <gtest/gtest.h>

#include <array>

#include "binding/error_codes.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/pc/pc.h"
#include "runtime/program_runner.h"
#include "error_state.h"
#include "support/fake_frontend.h"

namespace rt {
namespace {

// Gives each test a fresh machine on a fake frontend that counts suspends and resumes. The
// programs themselves are real ones, started on the host.
class ProgramRunnerTest : public ::testing::Test {
protected:
    static constexpr uint32_t kArea = vpc::memory_map::bda(vpc::bda::kInterApp);

    // Fills the area with rising values, 10h, 11h, 12h and so on for first = 10h, so that shifted
    // or partly restored contents differ from the original.
    void setArea(uint8_t first) {
        for (uint32_t i = 0; i < vpc::bda::kInterAppSize; ++i) pc.memory().write8(kArea + i, uint8_t(first + i));
    }
    std::array<uint8_t, vpc::bda::kInterAppSize> area() {
        std::array<uint8_t, vpc::bda::kInterAppSize> a{};
        pc.memory().read(kArea, a.data(), a.size());
        return a;
    }

    // The order of these three members matters: pc is built on fe, and errors on the machine of
    // pc, so each must be constructed after, and destroyed before, the one it uses.
    vpc::testing::FakeFrontend fe;
    vpc::Pc pc{fe, vpc::Settings{}};
    testing::ErrorState errors{pc.machine()};
};

TEST_F(ProgramRunnerTest, ExitStatusOrWhyItDidNotStart) {
    struct Case { std::vector<std::string> argv; int error; int status; };
    // error tells whether the program started, status what it returned: "false" starts, so its
    // error is Ok and its status 1. A program that did not start has status -1. The last case
    // passes the length 3 explicitly to keep the zero byte inside the argument.
    const Case cases[] = {
        {{"true"}, bind::err::Ok, 0},
        {{"false"}, bind::err::Ok, 1},
        {{"editdem-no-such-program"}, bind::err::NoSuchFile, -1},
        {{"/nonexistent/dir/prog"}, bind::err::NoSuchFile, -1},
        {{"/etc/passwd"}, bind::err::AccessDenied, -1},   // not executable
        {{}, bind::err::NoSuchFile, -1},
        {{""}, bind::err::NoSuchFile, -1},
        {{"true", std::string("a\0b", 3)}, bind::err::PathNotFound, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.empty() ? "(none)" : c.argv[0]);
        // The cases share one frontend and its counters add up, so the check below compares with
        // the count before this run.
        const int suspends = fe.suspends;
        // Leaves error 99 behind, so a successful run must clear the code and text, not merely
        // leave them alone.
        errors.stale();
        const ProgramOutcome r = runProgram(pc.machine(), errors.binder, c.argv);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(errors.code(), c.error);   // the runtime's error state has it too
        EXPECT_EQ(errors.text(), c.error ? bind::errorText(c.error) : "");
        EXPECT_EQ(r.exitStatus, c.status);
        EXPECT_FALSE(r.endProgram);
        EXPECT_EQ(fe.resumes, fe.suspends);   // the terminal always comes back
        EXPECT_LE(fe.suspends - suspends, 1);
    }
}

TEST_F(ProgramRunnerTest, TheFrontendIsSuspendedWhileTheProgramRuns) {
    // Starts at -1 so that a hook that is never called cannot pass for the expected 0.
    int resumesAtSuspend = -1;
    fe.onSuspend = [&] { resumesAtSuspend = fe.resumes; };
    EXPECT_TRUE(runProgram(pc.machine(), errors.binder, {"true"}).ran());
    EXPECT_EQ(fe.suspends, 1);
    EXPECT_EQ(fe.resumes, 1);
    EXPECT_EQ(resumesAtSuspend, 0);
}

TEST_F(ProgramRunnerTest, InterApplicationAreaClearedForTheRunAndPutBack) {
    std::array<uint8_t, vpc::bda::kInterAppSize> during{};
    // Runs in the middle of runProgram, the only point where the cleared area can be seen. It
    // records the area, then overwrites it, so getting the original back requires a real restore.
    fe.onSuspend = [&] {
        during = area();
        setArea(0xA0);   // whatever happens to it meanwhile
    };
    setArea(0x10);
    const auto original = area();
    EXPECT_TRUE(runProgram(pc.machine(), errors.binder, {"true"}, RunOptions{.keepInterApp = true}).ran());
    EXPECT_EQ(during, (std::array<uint8_t, vpc::bda::kInterAppSize>{}));
    EXPECT_EQ(area(), original);

    // Without the option the area is left alone.
    setArea(0x10);
    EXPECT_TRUE(runProgram(pc.machine(), errors.binder, {"true"}).ran());
    EXPECT_EQ(during, original);
    EXPECT_NE(area(), original);
}

// What counts is that the other program started, not how it ended: "false" returns 1 and still
// ends this one.
TEST_F(ProgramRunnerTest, AChainEndsThisProgramOnlyWhenTheOtherStarted) {
    const ProgramOutcome ran = chainProgram(pc.machine(), errors.binder, {"false"});
    EXPECT_TRUE(ran.endProgram);
    EXPECT_EQ(ran.exitStatus, 1);
    const ProgramOutcome missing = chainProgram(pc.machine(), errors.binder, {"editdem-no-such-program"});
    EXPECT_FALSE(missing.endProgram);
    EXPECT_EQ(missing.error, bind::err::NoSuchFile);
    EXPECT_EQ(errors.text(), "File Not Found");
}

}  // namespace
}  // namespace rt
