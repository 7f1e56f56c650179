// The demo data: the source's layout as memo lines, the source's errors,
// and the data file the build made, read with the program's declaration.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demodata/memo_layout.h"
#include "demodata/vector_line_store.h"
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

// The first line of `lines` that the editor's Format over the whole memo
// (from its first line, with the margins the editor starts with) changes,
// as "LINE: before -> after", or "" when it changes none.
std::string formatChanges(const std::vector<std::string>& lines, int width) {
    demodata::VectorLineStore store(width, int(lines.size()) + 2);
    for (size_t i = 0; i < lines.size(); ++i) store.setLine(int(i) + 1, lines[i]);
    const int count = demodata::reflowWhole(store, int(lines.size()), width);
    if (count != int(lines.size())) return "the line count went from " + std::to_string(lines.size()) + " to " +
                                           std::to_string(count);
    for (size_t i = 0; i < lines.size(); ++i)
        if (store.line(int(i) + 1) != lines[i])
            return std::to_string(i + 1) + ": \"" + lines[i] + "\" -> \"" + store.line(int(i) + 1) + "\"";
    return "";
}

// The memo's lines of `width` up to the last one that is not blank.
std::vector<std::string> usedLines(const std::string& memo, int width) {
    std::vector<std::string> lines;
    size_t used = 0;
    for (size_t at = 0; at + size_t(width) <= memo.size(); at += size_t(width)) {
        lines.push_back(memo.substr(at, size_t(width)));
        if (lines.back().find_first_not_of(' ') != std::string::npos) used = lines.size();
    }
    lines.resize(used);
    return lines;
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
        // The editor's re-flow fills a line to the right margin, the last
        // column, when the mark comes on a later line.
        {"a line fills the width", {"aaaa bbbbb cc"}, 10, {"aaaa bbbbb", mark("cc")}},
        {"the full width after a sentence", {"aaa. bbbbb cc"}, 11, {"aaa.  bbbbb", mark("cc")}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> want;
        for (const std::string& l : c.lines) want.push_back(padded(l, size_t(c.width)));
        EXPECT_EQ(demodata::layOut(c.paragraphs, c.width), want) << c.what;
    }
}

// The shipped source: every topic laid out is as the editor's Format
// leaves it, so a first edit or Format moves no word the user did not touch.
TEST(DemoData, EveryShippedTopicIsLaidOutAsTheEditorsFormatLeavesIt) {
    const char* root = std::getenv("EDITDEM_SOURCE");
    ASSERT_NE(root, nullptr) << "run through ctest";
    std::ifstream in(std::filesystem::path(root) / "data" / "VELDEMO.demo", std::ios::binary);
    ASSERT_TRUE(in) << "data/VELDEMO.demo";
    std::stringstream source;
    source << in.rdbuf();
    const demodata::Parsed parsed = demodata::parse(source.str(), kMemoBytes);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    ASSERT_EQ(parsed.topics.size(), 5u);
    for (const demodata::Topic& t : parsed.topics) {
        // The full-screen editor's memo is 79 columns, the information
        // form's 76, each in a window as wide.
        EXPECT_EQ(t.width, t.name == "FULL SCREEN DEMO" ? 79 : 76) << t.name;
        EXPECT_EQ(formatChanges(demodata::layOut(t.paragraphs, t.width), t.width), "") << t.name;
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
        // A 76-column memo the editor's Format leaves as it is.
        const std::string memo = text(kMemoAt, kMemoBytes);
        EXPECT_NE(memo.find(kParagraphMark), std::string::npos) << name;
        EXPECT_EQ(formatChanges(usedLines(memo, 76), 76), "") << name;
    }
    ASSERT_EQ(file.getRecord(2), 0);
    const std::string memo = text(kMemoAt, kMemoBytes);
    EXPECT_EQ(formatChanges(usedLines(memo, 79), 79), "") << "record 2";
    EXPECT_EQ(memo.substr(0, 8), "Welcome ");
    file.close();
    std::filesystem::remove(copy);
    std::filesystem::remove(copy.string() + "-lock");
}

}  // namespace
}  // namespace shell
