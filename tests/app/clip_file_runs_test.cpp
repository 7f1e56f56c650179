// The editor's clip file across two runs of the program: a line copied in
// the demo's full-screen editor in one run pastes in the next run with the
// same data directory, from the clip file the command line names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "run_binary.h"

namespace {

using apptest::Outcome;
using apptest::runEditdem;
using apptest::writeTemp;

TEST(ClipFileRuns, ALineCopiedInOneRunPastesInTheNext) {
    const std::string dataDir = writeTemp("clipdata", "") + ".d";
    const std::vector<std::string> common = {"--data-dir", dataDir, "--clip-file", "C:\\MYCLIP"};
    auto run = [&](const std::string& name, const std::string& script) {
        std::vector<std::string> args = {"--headless", writeTemp(name, script)};
        args.insert(args.end(), common.begin(), common.end());
        return runEditdem(args);
    };
    // Click Full Screen Editor Mode, copy the first line, leave.
    Outcome first = run("copy.script",
                        "click 20 15\nexpect 2 1 \"Welcome to the full-screen editor.\"\n"
                        "key Shift-Down Ctrl-C Ctrl-Esc\nexpect 20 9 \"Full Screen Editor Mode\"\nkey Ctrl-Esc\n");
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    const std::string clip = dataDir + "/C/MYCLIP";
    struct stat st{};
    ASSERT_EQ(::stat(clip.c_str(), &st), 0) << "no clip file at " << clip;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/C/QVECLIP")) << "the default name was used";

    Outcome second = run("paste.script",
                         "click 20 15\nkey Ctrl-V\nexpect 2 1 \"Welcome to the full-screen editor.\"\n"
                         "expect 3 1 \"Welcome to the full-screen editor.\"\nkey Ctrl-Esc\n");
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    std::filesystem::remove_all(dataDir);
}

}  // namespace
