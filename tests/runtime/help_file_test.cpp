// Help sources, their compiled form and the reader's checks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/cp437.h"
#include "runtime/help_file.h"

namespace rt {
namespace {

// Input shared by the round-trip test and the damage test. It holds a # comment line, both
// reference forms ({text|target} and {target}), blank lines inside and at the end of a window, a
// window name in lower case, and UTF-8 characters. QVE1 refers to QVE2 and QVE3 before they are
// defined, so targets can only be checked once the whole source has been read. Changing the
// wording shifts the columns and lengths the first test expects.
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

// Follows the source through parseHelpSource, compileHelp and HelpFile::load, then compares the
// window read back with the parsed one, so a loss in either the compiler or the reader shows up.
TEST(HelpFile, SourceCompilesAndReadsBack) {
    HelpError err;
    auto windows = parseHelpSource(kSource, err);
    ASSERT_TRUE(windows) << err.message;
    ASSERT_EQ(windows->size(), 3u);
    // A reference into *windows, still used for the comparisons after loading, so windows must
    // stay alive and unchanged until the end of the test.
    const HelpWindow& w = (*windows)[0];
    EXPECT_EQ(w.name, "QVE1");
    EXPECT_EQ(w.title, "Editing a memo");
    ASSERT_EQ(w.lines.size(), 3u);   // the trailing blank line is dropped
    EXPECT_EQ(w.lines[0], "Move with the arrow keys; see Blocks and QVE3.");
    EXPECT_EQ(w.lines[2], "Umlauts pass: \x84 and box \xCD.");   // code page 437
    ASSERT_EQ(w.refs.size(), 2u);
    EXPECT_EQ(w.refs[0].target, "QVE2");
    // Columns count from 0 in the text as shown, without braces or target: "Move with the arrow
    // keys; see " is 30 characters long, and the label "Blocks" takes the next 6.
    EXPECT_EQ(w.refs[0].column, 30);
    EXPECT_EQ(w.refs[0].length, 6);
    EXPECT_EQ(w.refs[1].target, "QVE3");
    EXPECT_EQ((*windows)[1].name, "QVE2");   // names are upper case

    std::string bytes = compileHelp(*windows);
    auto file = HelpFile::load(bytes, err);
    ASSERT_TRUE(file) << err.message;
    // Asked for in lower case though stored as QVE1: the lookup ignores case too.
    auto back = file->window("qve1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lines, w.lines);
    ASSERT_EQ(back->refs.size(), 2u);
    EXPECT_EQ(back->refs[1].column, w.refs[1].column);
    EXPECT_FALSE(file->window("NONE"));
}

TEST(HelpFile, EveryGlyphSurvivesCompilingAndReading) {
    // Every code page 437 glyph a source can hold (the braces are its
    // reference syntax), among them those of 01h, 02h, 03h and 0Ah, which
    // are the compiled form's own bytes; in a title and in a reference too.
    std::string glyphs, bytes;
    // Starts at 01h and stops at FEh, which leaves 252 glyphs once the braces are skipped. glyphs
    // gets each as UTF-8 for the source, bytes the single code page byte expected back.
    for (int b = 0x01; b <= 0xFE; ++b) {
        if (b == '{' || b == '}') continue;
        glyphs += vpc::cp437::glyphUtf8(uint8_t(b));
        bytes.push_back(char(b));
    }
    // Written as glyphs, not as raw bytes: a raw 0Ah would end the source line, while the UTF-8
    // glyph for 0Ah is ordinary text.
    const std::string faces = vpc::cp437::glyphUtf8(1) + vpc::cp437::glyphUtf8(2) + vpc::cp437::glyphUtf8(3) +
                              vpc::cp437::glyphUtf8(0x0A);
    // A and B refer to each other because a reference to an undefined window is refused. The faces
    // appear in the title, in a reference label and in plain text, the three places where they
    // could be mistaken for the format's own bytes.
    const std::string source = "== A  Title " + faces + "\n" + glyphs + "\nsee {" + faces + "|B} or " + faces +
                               "\n== B\n{A}\n";
    HelpError err;
    auto windows = parseHelpSource(source, err);
    ASSERT_TRUE(windows) << err.message;
    const HelpWindow& a = (*windows)[0];
    EXPECT_EQ(a.title, "Title \x01\x02\x03\x0A");
    ASSERT_EQ(a.lines.size(), 2u);
    EXPECT_EQ(a.lines[0], bytes);
    EXPECT_EQ(a.lines[1], "see \x01\x02\x03\x0A or \x01\x02\x03\x0A");
    ASSERT_EQ(a.refs.size(), 1u);
    EXPECT_EQ(a.refs[0].target, "B");
    EXPECT_EQ(a.refs[0].column, 4);
    // Lengths count code page bytes after conversion: the four faces take 12 bytes in UTF-8 but 4
    // here.
    EXPECT_EQ(a.refs[0].length, 4);

    auto file = HelpFile::load(compileHelp(*windows), err);
    ASSERT_TRUE(file) << err.message;
    for (const HelpWindow& w : *windows) {
        auto back = file->window(w.name);
        ASSERT_TRUE(back) << w.name;
        EXPECT_EQ(back->title, w.title) << w.name;
        EXPECT_EQ(back->lines, w.lines) << w.name;
        ASSERT_EQ(back->refs.size(), w.refs.size()) << w.name;
        for (size_t i = 0; i < w.refs.size(); ++i) {
            EXPECT_EQ(back->refs[i].target, w.refs[i].target) << w.name << " " << i;
            EXPECT_EQ(back->refs[i].line, w.refs[i].line) << w.name << " " << i;
            EXPECT_EQ(back->refs[i].column, w.refs[i].column) << w.name << " " << i;
            EXPECT_EQ(back->refs[i].length, w.refs[i].length) << w.name << " " << i;
        }
    }
}

// Tests the limit at both entrances: the parser reports it as an error with a line number, while
// compileHelp throws when handed too many windows directly.
TEST(HelpFile, MoreWindowsThanTheFileCountsAreRefused) {
    std::string source;
    for (size_t i = 0; i <= kMaxHelpWindows; ++i) source += "== W" + std::to_string(i) + "\n";
    HelpError err;
    EXPECT_FALSE(parseHelpSource(source, err));
    EXPECT_EQ(err.message, "line 65536: a help file holds at most 65535 windows");

    std::vector<HelpWindow> many(kMaxHelpWindows + 1);
    for (size_t i = 0; i < many.size(); ++i) many[i].name = "W" + std::to_string(i);
    EXPECT_THROW(compileHelp(many), std::length_error);
    // Dropping one window leaves exactly the maximum, which must compile and load with every name
    // present.
    many.pop_back();
    auto file = HelpFile::load(compileHelp(many), err);   // as many as it counts
    ASSERT_TRUE(file) << err.message;
    EXPECT_EQ(file->names().size(), kMaxHelpWindows);
}

// A bad source yields no windows and a message. Syntax errors name a line; a reference to an
// undefined window names the window that holds it instead.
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
        // rfind with position 0 matches only at the start, so a message may go on after the
        // expected text.
        EXPECT_EQ(err.message.rfind(c.message, 0), 0u) << err.message;
    }
}

TEST(HelpFile, DamagedFilesAreRefusedWithoutACrash) {
    HelpError err;
    auto windows = parseHelpSource(kSource, err);
    std::string good = compileHelp(*windows);
    std::vector<std::string> bad = {"", "EDHELP", "NOTHELP\x1A\x01\x00\x00", good.substr(0, 20)};
    std::string wrongOffset = good;
    // Overwrites bytes 23 and 26 of the compiled file. These positions depend on the header and
    // directory layout and must move with it.
    wrongOffset[10 + 13] = '\xFF';   // first window's offset points far past the end
    wrongOffset[10 + 16] = '\x7F';
    bad.push_back(wrongOffset);
    for (const std::string& b : bad) EXPECT_FALSE(HelpFile::load(b, err)) << b.size();

    // Damaged text inside a window (reference markers broken, out of order
    // or unending) still reads: broken markers are dropped, the text kept.
    const size_t body = good.size() - 40;
    for (const char* noise : {"\x01", "\x01X\x03Y\x02", "\x03\x02\x01", "\x01\x01\x02\x02"}) {
        std::string damaged = good;
        // Replaces as many bytes as it inserts, so the file keeps its size and the window offsets
        // stay valid; only text is damaged, and load must still accept it.
        damaged.replace(body, std::string_view(noise).size(), noise);
        auto f = HelpFile::load(damaged, err);
        ASSERT_TRUE(f) << err.message;
        for (const std::string& name : f->names()) {
            auto w = f->window(name);
            ASSERT_TRUE(w) << name;
            for (const HelpReference& r : w->refs) {
                // The casts turn a negative value into a huge one, so it fails as well. This has
                // to be an ASSERT, because the next check indexes lines with r.line.
                ASSERT_LT(size_t(r.line), w->lines.size());
                EXPECT_LE(size_t(r.column + r.length), w->lines[size_t(r.line)].size());
            }
        }
    }
}

}  // namespace
}  // namespace rt
