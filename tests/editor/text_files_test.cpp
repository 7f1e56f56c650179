// Text files and menus end to end: Write through the file-name dialog and
// the overwrite question, Open and Get File with CR LF and LF lines, long
// lines and "Make each line a paragraph", the errors a user sees, and the
// File menu typing its items' keys.
#include <fstream>
#include <sstream>

#include "runtime/key_codes.h"
#include "script_fixture.h"

namespace editor::test {
namespace {

struct TextFiles : EditorScript {
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> firstLines(size_t n) const {
        return std::vector<std::string>(seen.lines.begin(), seen.lines.begin() + long(n));
    }
};

// The file-name dialog opens centred, its prompt on row 11; Enter walks
// from the name over the toggle to the buttons, Right goes to Ok.
constexpr const char* kWriteOut = R"(
key Ctrl-W
expect 11 15 "Filename to Write"
type "OUT.TXT"
key Enter Enter Right Enter
)";

TEST_F(TextFiles, WriteGivesOneFileLinePerMemoLineWithoutMarksAndReadsBackTheSame) {
    const std::vector<std::string> text{"  alpha beta" + kMark, "gamma delta epsilon", "zeta" + kMark};
    passes(text, std::string(kWriteOut) + "key Ctrl-Esc\nkey Enter\n");
    EXPECT_EQ(get("OUT.TXT"), "  alpha beta\r\ngamma delta epsilon\r\nzeta\r\n\r\n");
    // Read back with "each line a paragraph" off: the same lines, no marks.
    passes(std::vector<std::string>{}, R"(
key Ctrl-O
expect 11 15 "Filename to Read"
type "OUT.TXT"
key Enter Enter Right Enter
expect 2 1 "  alpha beta"
key Ctrl-Esc
key Enter
)");
    EXPECT_EQ(firstLines(4), (std::vector<std::string>{"  alpha beta", "gamma delta epsilon", "zeta", ""}));
    EXPECT_EQ(seen.lineCount, 4);
}

TEST_F(TextFiles, AnExistingFileIsReplacedOnlyAfterYes) {
    put("OUT.TXT", "old text\r\n");
    passes({"new text" + kMark}, std::string(kWriteOut) + R"(
expect 10 20 "The File OUT.TXT already exists."
expect 11 20 "                                        "
expect 12 20 "Are you sure you want to overwrite it?"
key n
key Ctrl-Esc
key Enter
)");
    EXPECT_EQ(get("OUT.TXT"), "old text\r\n");
    passes({"new text" + kMark}, std::string(kWriteOut) + "key y\nkey Ctrl-Esc\nkey Enter\n");
    EXPECT_EQ(get("OUT.TXT"), "new text\r\n\r\n");
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "OUT.TXT") << "left behind: " << e.path();
}

TEST_F(TextFiles, OpenReadsCrLfAndLfLinesAndSplitsALongLineAtTheLastBlank) {
    put("IN.TXT", "first\r\nsecond\nthis line is much longer than twenty\r\nlast");
    // The split line and the lone LF cannot be kept as they were: said.
    passes({"replaced" + kMark}, R"(
key Ctrl-O
type "IN.TXT"
key Enter Enter Right Enter
expect 10 20 "This file cannot be kept exactly:"
expect 11 20 "1 line over 20 columns split"
expect 12 20 "1 line end of the other kind"
key Enter
expect 2 1 "first   "
key Ctrl-Esc
key Enter
)");
    EXPECT_EQ(firstLines(6), (std::vector<std::string>{"first", "second", "this line is much", "longer than twenty",
                                                        "last", ""}));
    // Each line a paragraph: only the last piece of a split line is marked.
    passes({"replaced" + kMark}, R"(
key Ctrl-O
type "IN.TXT"
key Enter Space
key Enter Right Enter
key Enter
key Ctrl-Esc
key Enter
)");
    EXPECT_EQ(firstLines(5), (std::vector<std::string>{"first" + kMark, "second" + kMark, "this line is much",
                                                        "longer than twenty" + kMark, "last" + kMark}));
}

TEST_F(TextFiles, GetFileInsertsAfterTheCursorsLine) {
    put("INS.TXT", "one\r\ntwo\r\n");
    passes({"top" + kMark, "bottom" + kMark}, R"(
key Ctrl-G
type "INS.TXT"
key Enter Enter Right Enter
expect 2 1 "top"
expect 3 1 "one"
expect 4 1 "two"
expect 5 1 "bottom"
expect-cursor 2 1
key Ctrl-Esc
key Enter
)");
    EXPECT_EQ(firstLines(4), (std::vector<std::string>{"top" + kMark, "one", "two", "bottom" + kMark}));
}

TEST_F(TextFiles, AMissingFileOrATooLongOneIsSaidInTheWarningBox) {
    passes({"kept" + kMark}, R"(
key Ctrl-O
type "NOFILE.TXT"
key Enter Enter Right Enter
expect-beep
expect 10 20 "DOS ERROR READING FILE: "
key Enter
expect 2 1 "kept"
key Ctrl-Esc
key Enter
)");
    EXPECT_EQ(seen.lines[0], "kept" + kMark);
    std::string many;
    for (int i = 1; i <= 40; ++i) many += "line " + std::to_string(i) + "\r\n";
    put("MANY.TXT", many);
    passes(std::vector<std::string>{}, R"(
key Ctrl-O
type "MANY.TXT"
key Enter Enter Right Enter
expect 10 20 "Your MEMO field is too small to hold all"
key Enter
key Ctrl-Esc
key Enter
)");
    // One line of the memo always stays spare.
    EXPECT_EQ(seen.lineCount, kMemoLines - 1);
    EXPECT_EQ(seen.lines[kMemoLines - 2], "line 29");
    EXPECT_EQ(seen.lines[kMemoLines - 1], "");
    // A file that just fits reads whole without the warning: Ctrl-Esc
    // reaches the editor at once.
    many.clear();
    for (int i = 1; i <= kMemoLines - 1; ++i) many += "line " + std::to_string(i) + "\r\n";
    put("FITS.TXT", many);
    passes(std::vector<std::string>{}, R"(
key Ctrl-O
type "FITS.TXT"
key Enter Enter Right Enter
key Ctrl-Esc
expect 25 1 "RESULT 1 LINES 29"
key Enter
)");
}

TEST_F(TextFiles, TheFileMenuTypesItsItemsKeys) {
    passes({"text" + kMark}, R"(
click 1 3
expect 3 5 "Done"
expect 9 5 "Exit"
key Esc
expect 3 1 "    "
click 1 3
key Down
key Down
key Down
key Down
key Enter
expect 11 15 "Filename to Write"
key Esc
click 1 9
expect 3 11 "Cut"
key Left
expect 3 11 "   "
type "x"
click 1 3
expect-attr 7 5 4 07
key Down
key Down
key Enter
expect 11 32 "Abandon Changes?"
key y
expect 25 1 "RESULT 1 LINES 2"
key Enter
)");
    EXPECT_EQ(seen.abandoned, 1);
    EXPECT_EQ(seen.panned, std::vector<int>{rt::key::Left}) << "Left asks the mouse library for the next menu";
}

TEST_F(TextFiles, AFileGivenToTheEditorIsReadAtStartAndDoneWritesItBackWithoutAsking) {
    put("NOTES.TXT", "first line\n  indented\nlast");
    passes(Options{{}, false, "NOTES.TXT", false}, R"(
expect 2 1 "first line"
expect 3 1 "  indented"
key Ctrl-Enter
expect 25 1 "RESULT 0 LINES 3"
key Enter
)");
    // Read and written back unchanged: its LF line ends, no line end after
    // the last line.
    EXPECT_EQ(get("NOTES.TXT"), "first line\n  indented\nlast");
}

TEST_F(TextFiles, AMenuCommandOfALaterPartStopsWithErrorSixtyTwoAndEditingGoesOn) {
    passes({"text" + kMark}, R"(
click 1 15
expect 3 17 "Spell Check"
key Enter
expect 11 22 "Error 62: Routine Not In This Program"
expect 12 37 "QVESPELL"
key Enter
type "more "
expect 2 1 "more text"
key Ctrl-Esc
expect 25 1 "RESULT 1 LINES 2"
key Enter
)");
}

}  // namespace
}  // namespace editor::test
