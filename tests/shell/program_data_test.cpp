// The program's folder on drive C: what is copied there, what is kept,
// and what is reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/program_data.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

struct ProgramDataTest : ::testing::Test {
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the path, so the destructor has to clear it before the next one starts.
    fs::path root = fs::temp_directory_path() / ("editdem-program-data-" + std::to_string(::getpid()));
    fs::path shipped = root / "shipped", data = root / "home";
    fs::path folder = data / "C" / kProgramFolderHost;

    // Only the shipped directory is made here; the data directory and the folder below it are left
    // for the installation to create.
    ProgramDataTest() {
        fs::create_directories(shipped);
        // Each file's text carries its built name, so a copy installed under another name can
        // still be traced to its source.
        for (const ShippedFile& f : kShippedFiles) write(shipped / f.built, std::string("shipped ") + f.built);
    }
    ~ProgramDataTest() override { fs::remove_all(root); }

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads it.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty string, so a missing copy shows up as a
    // mismatch with the expected text.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> install() { return installProgramData(shipped.string(), data.string()); }
};

TEST_F(ProgramDataTest, EveryShippedFileGoesIntoTheFolderUnderTheNameTheProgramUses) {
    EXPECT_TRUE(install().empty());
    for (const ShippedFile& f : kShippedFiles)
        EXPECT_EQ(read(folder / f.installed), std::string("shipped ") + f.built) << f.installed;
    EXPECT_TRUE(fs::exists(folder / "QVEDIT"));   // the editor's help file has no extension
    // Nothing but the copies: no temporaries are left.
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator())), std::size(kShippedFiles));
}

TEST_F(ProgramDataTest, TheUsersDemoFileIsKeptAndStaleHelpIsReplaced) {
    ASSERT_TRUE(install().empty());
    // The kept file and the shipped one are both changed after the first installation, so the
    // second run shows whether a copy took place.
    write(folder / "VELDEMO.DAT", "the user's records");
    write(shipped / "VELDEMO.DAT", "a newer build");
    write(shipped / "VELDEMO.HLP", "newer help");
    EXPECT_TRUE(install().empty());
    EXPECT_EQ(read(folder / "VELDEMO.DAT"), "the user's records");
    EXPECT_EQ(read(folder / "VELDEMO.HLP"), "newer help");
    // The shipped files are never written.
    EXPECT_EQ(read(shipped / "VELDEMO.DAT"), "a newer build");
}

TEST_F(ProgramDataTest, WhatCannotBePutThereIsReportedFileByFile) {
    fs::remove(shipped / "QVDICT.I");
    std::vector<std::string> problems = install();
    // Stops the test here if the list is empty, since problems[0] is read next.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("MISSING"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("QVDICT.I"), std::string::npos) << problems[0];
    // Once a copy is there, a build without the file is no problem.
    write(shipped / "QVDICT.I", "i");
    ASSERT_TRUE(install().empty());
    fs::remove(shipped / "QVDICT.I");
    EXPECT_TRUE(install().empty());

    EXPECT_EQ(installProgramData(shipped.string(), ""), std::vector<std::string>{"NO DATA DIRECTORY FOR DRIVE C"});
    // A plain file stands where the data directory should be, so no folder can be made below it.
    // That gives one message for the folder, not one for each shipped file.
    write(root / "file", "");
    problems = installProgramData(shipped.string(), (root / "file").string());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("CANNOT MAKE"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace shell
