// Running host programs: never through a shell, always within a time limit.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/host/process.h"

namespace vpc::host {
namespace {

TEST(Process, RunsArgvDirectlyWithInputAndOutput) {
    ProcessOptions o;
    o.input = "hello; echo injected";
    o.captureOutput = true;
    ProcessResult r = runProcess({"cat"}, o);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.output, "hello; echo injected");   // no shell saw the text
    // Shell syntax in an argument stays one argument.
    r = runProcess({"echo", "$(id) | x"}, o);
    EXPECT_EQ(r.output, "$(id) | x\n");
}

TEST(Process, ReportsWhatWentWrong) {
    ProcessOptions o;
    EXPECT_FALSE(runProcess({"/nonexistent/helper"}, o).started);
    EXPECT_FALSE(runProcess({}, o).started);
    // Exit statuses are read even where the embedding program ignores
    // SIGCHLD (which would have the kernel reap the child unseen).
    for (auto childSignal : {SIG_DFL, SIG_IGN}) {
        SCOPED_TRACE(childSignal == SIG_IGN ? "SIGCHLD ignored" : "SIGCHLD default");
        struct sigaction set{}, previous{};
        set.sa_handler = childSignal;
        ::sigaction(SIGCHLD, &set, &previous);
        ProcessResult r = runProcess({"false"}, o);
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(runProcess({"true"}, o).ok());
        struct sigaction now{};
        ::sigaction(SIGCHLD, &previous, &now);
        EXPECT_EQ(now.sa_handler, childSignal) << "the caller's SIGCHLD action is put back";
    }
}

TEST(Process, AHangingProgramIsEndedAtTheTimeLimit) {
    ProcessOptions o;
    o.captureOutput = true;   // it keeps its output open while it hangs
    o.timeoutMs = 200;
    ProcessResult r = runProcess({"sleep", "30"}, o);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.ok());
}

TEST(Process, CommandLookupOnPath) {
    EXPECT_TRUE(commandExists("sh"));
    EXPECT_FALSE(commandExists("no-such-editdem-helper"));
    EXPECT_FALSE(commandExists(""));
}

TEST(Process, AProgramThatIgnoresItsInputDoesNotKillUs) {
    ProcessOptions o;
    std::string big(1 << 20, 'x');   // more than a pipe holds
    o.input = big;
    ProcessResult r = runProcess({"true"}, o);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
}  // namespace vpc::host
