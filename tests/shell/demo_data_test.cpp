// The demo data: the source's layout as memo lines, the source's errors,
// and the data file the build made, read with the program's declaration.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "demodata/memo_layout.h"
#include "platform/core/memory.h"
#include "runtime/datafile/data_file.h"
#include "shell/demo_file.h"

namespace shell {
namespace {

using demodata::kParagraphMark;

std::string mark(std::string s) { return s + kParagraphMark; }

std::string padded(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

TEST(DemoData, ParagraphsBecomeBlankPaddedLinesWithTheMarkAfterTheLastCharacter) {
    struct Case {
        const char* what;
        std::vector<std::string> paragraphs;
        int width;
        std::vector<std::string> lines;   // unpadded
    };
    const Case cases[] = {
        {"one short paragraph", {"Hello world"}, 20, {mark("Hello world")}},
        {"words wrap before the width", {"aaaa bbbb cccc"}, 10, {"aaaa bbbb", mark("cccc")}},
        {"the mark needs its cell", {"aaaa bbbbb"}, 10, {"aaaa", mark("bbbbb")}},
        {"two blanks after a sentence", {"One. Two? Three! four"}, 40, {mark("One.  Two?  Three!  four")}},
        {"a word longer than a line breaks", {"abcdefghijkl"}, 6, {"abcde", "fghij", mark("kl")}},
        {"an empty paragraph is a lone mark", {"a", "", "b"}, 5, {mark("a"), mark(""), mark("b")}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> want;
        for (const std::string& l : c.lines) want.push_back(padded(l, size_t(c.width)));
        EXPECT_EQ(demodata::layOut(c.paragraphs, c.width), want) << c.what;
    }
}

TEST(DemoData, TheSourceGivesTopicsInOrderAndSaysWhatIsWrong) {
    const demodata::Parsed ok = demodata::parse(
        "# comment\n== Products 76\nFirst line\njoined.\n\nSecond.\n\n\nAfter an empty one.\n== WIDE ONE 79\nx\n", 32832);
    ASSERT_TRUE(ok.errors.empty()) << ok.errors.front();
    ASSERT_EQ(ok.topics.size(), 2u);
    EXPECT_EQ(ok.topics[0].name, "PRODUCTS");
    EXPECT_EQ(ok.topics[0].width, 76);
    EXPECT_EQ(ok.topics[0].paragraphs,
              (std::vector<std::string>{"First line joined.", "", "Second.", "", "", "After an empty one."}));
    EXPECT_EQ(ok.topics[1].name, "WIDE ONE");

    struct Case {
        const char* what;
        std::string source;
        const char* error;
    };
    const std::string tooLong = "== BIG 10\n" + std::string(3300 * 10, 'x') + "\n";
    const Case cases[] = {
        {"text before a topic", "hello\n== A 76\n", "1: text before"},
        {"a name too long", "== ABCDEFGHIJKLMNOPQRSTUVWXYZ 76\nx\n", "1: a topic name"},
        {"no width", "== NAME\nx\n", "1: a topic name"},
        {"a width past 255", "== NAME 300\nx\n", "1: the line width"},
        {"a topic twice", "== A 76\nx\n== a 76\ny\n", "3: the topic A is there twice"},
        {"more than the memo holds", tooLong, "1: the topic BIG takes"},
        {"nothing at all", "# only a comment\n", "no topics"},
    };
    for (const Case& c : cases) {
        const demodata::Parsed p = demodata::parse(c.source, 32832);
        ASSERT_FALSE(p.errors.empty()) << c.what;
        EXPECT_NE(p.errors.front().find(c.error), std::string::npos) << c.what << ": " << p.errors.front();
    }
}

// The file the build made, with the declaration the program opens it by.
TEST(DemoData, TheBuiltFileHoldsTheTopicsTheProgramReads) {
    const char* source = std::getenv("EDITDEM_BINARY");
    ASSERT_NE(source, nullptr) << "run through ctest";
    const std::filesystem::path built = std::filesystem::path(source).parent_path() / "data" / "VELDEMO.DAT";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / ("demodata-test-" + std::to_string(::getpid()));
    std::filesystem::copy_file(built, copy, std::filesystem::copy_options::overwrite_existing);

    vpc::Memory memory;
    rt::DataFileContext context;
    constexpr uint32_t kRecordAt = 0x10000, kMemoAt = 0x11000;
    rt::DataFile file(memory, demoFileDecl(bind::VarRef::group(kRecordAt, 25), bind::VarRef::group(kMemoAt, kMemoBytes),
                                           copy.string()),
                      context);
    ASSERT_EQ(file.open(rt::OpenMode::Shared), 0) << file.errorDetail();
    auto text = [&](uint32_t at, size_t n) {
        std::string s(n, ' ');
        memory.read(at, s.data(), n);
        return s;
    };
    for (const char* name : {"PRODUCTS", "SUPPORT", "WINDOWS", "ABOUT VORPEX ED"}) {
        memory.write(kRecordAt, padded(name, 25).data(), 25);
        EXPECT_EQ(file.get(*file.key(kNameKey)), 0) << name;
        // A 76-column memo: every line ends in a blank or the mark.
        const std::string memo = text(kMemoAt, kMemoBytes);
        EXPECT_NE(memo.find(kParagraphMark), std::string::npos) << name;
        for (size_t l = 0; l < size_t(kWide76Lines); ++l) EXPECT_EQ(memo[l * 76 + 75], ' ') << name << " line " << l + 1;
    }
    ASSERT_EQ(file.getRecord(2), 0);
    const std::string memo = text(kMemoAt, kMemoBytes);
    for (size_t l = 0; l < size_t(kWide79Lines); ++l) EXPECT_EQ(memo[l * 79 + 78], ' ') << "record 2 line " << l + 1;
    EXPECT_EQ(memo.substr(0, 8), "Welcome ");
    file.close();
    std::filesystem::remove(copy);
    std::filesystem::remove(copy.string() + "-lock");
}

}  // namespace
}  // namespace shell
