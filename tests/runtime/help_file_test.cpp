// Help sources, their compiled form and the reader's checks.
#include <gtest/gtest.h>

#include "runtime/help_file.h"

namespace rt {
namespace {

const char* kSource =
    "# the editor's help\n"
    "== QVE1  Editing a memo\n"
    "Move with the arrow keys; see {Blocks|QVE2} and {QVE3}.\n"
    "\n"
    "Umlauts pass: \xC3\xA4 and box \xE2\x95\x90.\n"
    "\n"
    "== qve2 Blocks\n"
    "Mark with Shift. Back to {the start|QVE1}.\n"
    "== QVE3\n"
    "Short.\n";

TEST(HelpFile, SourceCompilesAndReadsBack) {
    HelpError err;
    auto windows = parseHelpSource(kSource, err);
    ASSERT_TRUE(windows) << err.message;
    ASSERT_EQ(windows->size(), 3u);
    const HelpWindow& w = (*windows)[0];
    EXPECT_EQ(w.name, "QVE1");
    EXPECT_EQ(w.title, "Editing a memo");
    ASSERT_EQ(w.lines.size(), 3u);   // the trailing blank line is dropped
    EXPECT_EQ(w.lines[0], "Move with the arrow keys; see Blocks and QVE3.");
    EXPECT_EQ(w.lines[2], "Umlauts pass: \x84 and box \xCD.");   // code page 437
    ASSERT_EQ(w.refs.size(), 2u);
    EXPECT_EQ(w.refs[0].target, "QVE2");
    EXPECT_EQ(w.refs[0].column, 30);
    EXPECT_EQ(w.refs[0].length, 6);
    EXPECT_EQ(w.refs[1].target, "QVE3");
    EXPECT_EQ((*windows)[1].name, "QVE2");   // names are upper case

    std::string bytes = compileHelp(*windows);
    auto file = HelpFile::load(bytes, err);
    ASSERT_TRUE(file) << err.message;
    auto back = file->window("qve1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lines, w.lines);
    ASSERT_EQ(back->refs.size(), 2u);
    EXPECT_EQ(back->refs[1].column, w.refs[1].column);
    EXPECT_FALSE(file->window("NONE"));
}

TEST(HelpFile, SourceErrorsNameTheLine) {
    struct Case { const char* source; const char* message; };
    const Case cases[] = {
        {"text first\n", "line 1: text before the first window"},
        {"== A x\n== A y\n", "line 2: window A is defined twice"},
        {"== A\nsee {B\n", "line 2: a '{' without its '}'"},
        {"== A\nsee {B}\n", "window A refers to B, which no window is"},
        {"== \n", "line 1: a window needs a name"},
    };
    for (const Case& c : cases) {
        HelpError err;
        EXPECT_FALSE(parseHelpSource(c.source, err)) << c.source;
        EXPECT_EQ(err.message.rfind(c.message, 0), 0u) << err.message;
    }
}

TEST(HelpFile, DamagedFilesAreRefusedWithoutACrash) {
    HelpError err;
    auto windows = parseHelpSource(kSource, err);
    std::string good = compileHelp(*windows);
    std::vector<std::string> bad = {"", "EDHELP", "NOTHELP\x1A\x01\x00\x00", good.substr(0, 20)};
    std::string wrongOffset = good;
    wrongOffset[10 + 13] = '\xFF';   // first window's offset points far past the end
    wrongOffset[10 + 16] = '\x7F';
    bad.push_back(wrongOffset);
    for (const std::string& b : bad) EXPECT_FALSE(HelpFile::load(b, err)) << b.size();

    // Damaged text inside a window (reference markers broken, out of order
    // or unending) still reads: broken markers are dropped, the text kept.
    const size_t body = good.size() - 40;
    for (const char* noise : {"\x01", "\x01X\x03Y\x02", "\x03\x02\x01", "\x01\x01\x02\x02"}) {
        std::string damaged = good;
        damaged.replace(body, std::string_view(noise).size(), noise);
        auto f = HelpFile::load(damaged, err);
        ASSERT_TRUE(f) << err.message;
        for (const std::string& name : f->names()) {
            auto w = f->window(name);
            ASSERT_TRUE(w) << name;
            for (const HelpReference& r : w->refs) {
                ASSERT_LT(size_t(r.line), w->lines.size());
                EXPECT_LE(size_t(r.column + r.length), w->lines[size_t(r.line)].size());
            }
        }
    }
}

}  // namespace
}  // namespace rt
