// Print in the demo's editor: the lines go to the printer device PRN,
// which sends them where the printer setting says (here a file), the same
// lines Write gives; a printer that cannot take the job is the stop box
// with DOS's error, and the editor goes on after Enter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "demo_runner.h"

namespace shelltest {
namespace {

const std::string kEditor = "expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Enter\n"
                            "expect 1 3 \"File  Edit  Tools\"\n";
const std::string kFirstLine = "Welcome to the full-screen editor.  This text is a memo of the demo file, shown\r\n";

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EditorPrint, PrintSendsTheLinesWriteGivesToThePrinterSetting) {
    struct Case {
        const char* what;
        const char* print;
    };
    const Case cases[] = {
        {"Ctrl-P", "key Ctrl-P\n"},
        {"Print in the File menu", "click 1 4\nexpect 8 5 \"Print\"\nkey Down*5 Enter\n"},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        const std::filesystem::path job = dir.path / "printed.txt";
        const Outcome o = runDemo(dir,
                                  kEditor + c.print + "expect 1 3 \"File  Edit  Tools\"\n" +
                                      "key Ctrl-W\ntype \"WRITTEN.TXT\"\nkey Ctrl-Enter\nexpect 1 3 \"File\"\n",
                                  [&](vpc::Settings& s) { s.printer = "file:" + job.string(); });
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
        const std::string printed = fileText(job);
        EXPECT_TRUE(printed.starts_with(kFirstLine)) << c.what << ": " << printed;
        EXPECT_EQ(printed, fileText(dir.path / "WRITTEN.TXT")) << c.what;
    }
}

TEST(EditorPrint, APrinterThatCannotTakeTheJobIsTheStopBoxAndEditingGoesOn) {
    struct Case {
        const char* what;
        std::string printer;
    };
    const Case cases[] = {
        {"a command that fails", "false"},
        {"a command that does not exist", "no-such-printer-command -d office"},
        {"a file that cannot be written", "file:"},   // a path through a regular file, below
    };
    for (const Case& c : cases) {
        DemoDir dir;
        std::ofstream(dir.path / "plain") << "a file, no directory";
        const std::string printer = c.printer == "file:" ? "file:" + (dir.path / "plain" / "printed.txt").string() : c.printer;
        const Outcome o = runDemo(dir,
                                  kEditor + "key Ctrl-P\nexpect 12 30 \"DOS ERROR Write Fault\"\n"
                                            "key Enter\ntype \"x\"\nexpect 2 1 \"xWelcome\"\n",
                                  [&](vpc::Settings& s) { s.printer = printer; });
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
    }
}

}  // namespace
}  // namespace shelltest
