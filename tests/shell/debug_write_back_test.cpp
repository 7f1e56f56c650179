// The demo's records are written back only in debug mode (a file DEBUG
// where the demo was started), and then only into the user's copy in the
// program's folder, never into the build's file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "demo_runner.h"
#include "platform/core/memory.h"
#include "runtime/datafile/data_file.h"
#include "shell/demo_file.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// The first characters of record 2's memo in a demo data file.
std::string fullScreenText(const fs::path& file, size_t n) {
    vpc::Memory memory;
    rt::DataFileContext context;
    constexpr uint32_t kRecordAt = 0x10000, kMemoAt = 0x11000;
    rt::DataFile f(memory,
                   shell::demoFileDecl(bind::VarRef::group(kRecordAt, 25),
                                       bind::VarRef::group(kMemoAt, shell::kMemoBytes), file.string()),
                   context);
    if (f.open(rt::OpenMode::Shared) != 0 || f.getRecord(2) != 0) return "(unreadable: " + f.errorDetail() + ")";
    std::string s(n, ' ');
    memory.read(kMemoAt, s.data(), n);
    return s;
}

TEST(DebugWriteBack, OnlyADebugRunStoresTheEditedTextAndOnlyInTheUsersCopy) {
    const char* binary = std::getenv("EDITDEM_BINARY");
    ASSERT_NE(binary, nullptr) << "run through ctest";
    const fs::path shipped = fs::path(binary).parent_path() / "data" / "VELDEMO.DAT";
    const std::string before = fullScreenText(shipped, 11);
    ASSERT_EQ(before, "Welcome to ");
    // Type on the full-screen demo text and leave the editor (Enter goes on
    // past what the editor cannot do yet).
    const std::string script = "expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Enter\ntype \"Hi \"\n"
                               "key Ctrl-Esc\nkey Enter\nkey Enter\nexpect 20 9 \"Full Screen Editor Mode\"\n";
    struct Case {
        const char* what;
        bool debug;
        const char* stored;
    };
    const Case cases[] = {{"debug mode", true, "Hi Welcome "}, {"no DEBUG file", false, "Welcome to "}};
    for (const Case& c : cases) {
        DemoDir dir;
        if (c.debug) dir.touch("DEBUG");
        const Outcome o = runDemo(dir, script);
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
        EXPECT_EQ(fullScreenText(dir.programFolder() / "VELDEMO.DAT", 11), c.stored) << c.what;
        EXPECT_EQ(fullScreenText(shipped, 11), before) << c.what;
    }
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

TEST(DebugWriteBack, AltXQuitsOnlyInDebugMode) {
    const std::string menu = "expect 20 9 \"Full Screen Editor Mode\"\n";
    DemoDir debug;
    debug.touch("DEBUG");
    Outcome o = runDemo(debug, menu + "hold Alt\nkey x\nexpect-exit 0\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err << o.lastError;
    DemoDir plain;
    o = runDemo(plain, menu + "hold Alt\nkey x\nrelease Alt\n" + menu + "key Ctrl-Esc\nexpect-exit 0\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err << o.lastError;
}

}  // namespace
}  // namespace shelltest
