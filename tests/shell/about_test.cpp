// The information screen on a user's demo file that lacks a topic or is
// damaged: a missing topic is added with a blank memo, a damaged file is
// reported with its error text and ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "demo_runner.h"
#include "platform/core/memory.h"
#include "runtime/datafile/data_file.h"
#include "shell/demo_file.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// Linear addresses in the test's own memory. The 25-byte record ends at 0x10019, well below the
// memo, so the two buffers do not overlap.
constexpr uint32_t kRecordAt = 0x10000, kMemoAt = 0x11000;
constexpr const char* kMenuUp = "expect 20 9 \"Full Screen Editor Mode\"\n";

// A data file with its own memory and context, opened by the program's declaration. Name and memo
// travel through the two fixed buffers: put() fills them before add(), and memo() sets the name,
// looks it up and reads the memo back. file is declared last because it is built on the other two.
struct TopicFile {
    vpc::Memory memory;
    rt::DataFileContext context;
    rt::DataFile file;
    explicit TopicFile(const fs::path& p)
        : file(memory,
               shell::demoFileDecl(bind::VarRef::group(kRecordAt, 25), bind::VarRef::group(kMemoAt, shell::kMemoBytes),
                                   p.string()),
               context) {}
    void put(const std::string& name, const std::string& memo) {
        // Copies, brought to the exact field size: resize() fills with blanks and would cut a
        // longer text.
        std::string n = name, m = memo;
        n.resize(25, ' ');
        m.resize(shell::kMemoBytes, ' ');
        memory.write(kRecordAt, n.data(), n.size());
        memory.write(kMemoAt, m.data(), m.size());
        file.add();
    }
    // The memo of a topic, or none.
    std::optional<std::string> memo(const std::string& name) {
        std::string n = name;
        n.resize(25, ' ');
        memory.write(kRecordAt, n.data(), n.size());
        // The key is taken from the name just written to the record buffer, so that write must
        // come first. Any error, not just a missing topic, gives none.
        if (file.get(*file.key(shell::kNameKey)) != 0) return std::nullopt;
        std::string m(shell::kMemoBytes, ' ');
        memory.read(kMemoAt, m.data(), m.size());
        return m;
    }
};

TEST(About, AMissingTopicIsAddedWithABlankMemo) {
    DemoDir dir;
    fs::create_directories(dir.programFolder());
    const fs::path users = dir.programFolder() / "VELDEMO.DAT";
    {
        // The block ends the exclusive use of the file before the demo opens it. SUPPORT is left
        // out on purpose, as the click below asks for it.
        TopicFile t(users);
        ASSERT_EQ(t.file.create(), 0);
        ASSERT_EQ(t.file.open(rt::OpenMode::Exclusive), 0);
        t.put("PRODUCTS", "Our products.");
        t.put("SECOND", "Second record.");
    }
    const Outcome o = runDemo(dir, std::string(kMenuUp) + "click 23 40\nexpect 1 3 \"SUPPORT\"\n"
                                   "expect 3 3 \"                                                                            \"\n"
                                   "key Esc\n" + kMenuUp);
    EXPECT_EQ(o.status, 0) << o.out << o.err << o.lastError;
    TopicFile t(users);
    ASSERT_EQ(t.file.open(rt::OpenMode::Shared), 0);
    const std::optional<std::string> added = t.memo("SUPPORT");
    ASSERT_TRUE(added);
    // Compares the whole memo, so leftovers from another topic anywhere in it would show.
    EXPECT_EQ(*added, std::string(shell::kMemoBytes, ' '));
    EXPECT_EQ(t.memo("PRODUCTS")->substr(0, 13), "Our products.");
}

TEST(About, ADamagedDemoFileIsReportedAndEndsTheProgram) {
    DemoDir dir;
    fs::create_directories(dir.programFolder());
    std::ofstream(dir.programFolder() / "VELDEMO.DAT") << "not a data file";
    // The error text must come up first; after Enter the program has to end by itself, without
    // going back to the menu.
    const Outcome o = runDemo(dir, std::string(kMenuUp) + "click 23 53\nexpect 12 30 \"Invalid Data File\"\nkey Enter\n"
                                                          "expect-exit\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err << o.lastError;
}

}  // namespace
}  // namespace shelltest
