// The editor end to end: the test program (editor_program.h) on a virtual
// PC driven by headless scripts.  Each test checks what the screen shows,
// the memo the caller gets back, the result flag, and that the editor's
// invariant held on every pass of its loop.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "editor/text_line.h"
#include "script_fixture.h"

namespace editor::test {
namespace {

TEST_F(EditorScript, FullScreenShowsTheMemoAndDoneReturnsZero) {
    passes({"Hello world" + kMark, "second" + kMark},
           R"(
expect 1 3 "File"
expect 1 69 "Exit"
expect 2 1 "Hello world"
expect 3 1 "second"
expect-attr 2 1 20 1F
expect-cursor 2 1
key Ctrl-Enter
expect 25 1 "RESULT 0 LINES 3"
key Enter
expect-exit
)");
    EXPECT_EQ(seen.editResult, 0);
    EXPECT_TRUE(fs::is_empty(dir)) << "Done without a file name writes nothing";
}

TEST_F(EditorScript, DoneAfterAFailedWriteStaysInTheEditor) {
    // A directory of the file's name can be neither read nor replaced: the
    // read at start-up warns, Done's write stops with the error and the
    // editor stays; no temporary is left beside it.
    fs::create_directory(dir / "NOTES.TXT");
    Options options{{}, false, "NOTES.TXT", false};
    passes(options, R"(
expect 10 20 "DOS ERROR READING FILE: "
key Enter
type "unsaved"
key Ctrl-Enter
expect 12 29 "DOS ERROR "
key Enter
expect 2 1 "unsaved "
expect 25 1 "        "
key Ctrl-Esc
expect 11 32 "Abandon Changes?"
key y
expect 25 1 "RESULT 1 LINES 2"
key Enter
)");
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "NOTES.TXT") << "left behind: " << e.path();
    // With the directory gone the file is new: no warning, and Done makes it.
    fs::remove(dir / "NOTES.TXT");
    passes(options, R"(
type "saved"
key Ctrl-Enter
expect 25 1 "RESULT 0 LINES 2"
key Enter
)");
    EXPECT_TRUE(fs::exists(dir / "NOTES.TXT"));
}

TEST_F(EditorScript, TheCompanionProceduresThroughTheTable) {
    Options options{{"x" + kMark}, false, {}, false};
    options.companions = true;
    passes(options, R"(
key Ctrl-Esc
expect 2 1 "aaa bbb ccc "
expect 3 1 "ddd eee fff "
expect 4 1 "ggg "
expect 24 1 "FORMAT 0 1 WORD 7"
key Enter
)");
    EXPECT_EQ(seen.lines[2], "ggg" + kMark);
    EXPECT_EQ(seen.lines[4], "");   // a line past the text is never written
}

TEST_F(EditorScript, TypingWrapsAtTheMarginAndReflowEvensTheParagraph) {
    passes(std::vector<std::string>{},
           R"(
type "the quick brown fox jumps over"
expect 2 1 "the quick brown fox"
expect 3 1 "jumps over"
key Up
key Ctrl-Esc
expect 25 1 "RESULT 1 LINES 3"
key Enter
)");
    EXPECT_EQ(seen.lines[0], "the quick brown fox");
    EXPECT_EQ(seen.lines[1], "jumps over" + kMark);
}

TEST_F(EditorScript, AWrapOnTheBottomRowScrollsTheWordIntoView) {
    std::vector<std::string> text;
    for (int i = 1; i <= 26; ++i) text.push_back("word" + std::to_string(i));
    text.back() += kMark;
    passes(text, R"(
key Ctrl-PgUp Down*23 End
type " and more words"
expect 2 1 "word2 "
expect 24 1 "word24 and more "
expect 25 1 "words word25 "
expect-cursor 25 6
key Ctrl-Esc Enter
)");
}

TEST_F(EditorScript, EnterSplitsTheLineAndDeleteJoinsIt) {
    passes({"abcdef" + kMark},
           R"(
key Right Right Right Enter
expect 2 1 "abc"
expect 3 1 "def"
expect-cursor 3 1
key Up End Del
expect 2 1 "abc "
key Ctrl-F
expect 2 1 "abc def"
key Ctrl-Esc Enter
)");
    EXPECT_EQ(seen.lines[0], "abc def" + kMark);   // the re-flow joins the two lines' words
    EXPECT_EQ(seen.lineCount, 2);
}

TEST_F(EditorScript, OverwriteCutCentreAndMarks) {
    passes({"abcdef" + kMark, "", "Title" + kMark, "keep this" + kMark},
           R"(
key Ins
type "XY"
expect 2 1 "XYcdef"
key Ins Right Ctrl-End
expect 2 1 "XYc   "
key Down Down Ctrl-E
expect 4 1 "=======Title======="
expect-cursor 5 4
key Ctrl-Q
expect 5 10 "¶"
key Ctrl-Q Ctrl-Esc Enter
)");
    EXPECT_EQ(seen.lines[0], "XYc" + kMark);   // the cut took the mark; the re-flow ends the paragraph again
    EXPECT_EQ(seen.lines[1], kMark);
    EXPECT_EQ(seen.lines[2], std::string(7, '=') + "Title" + std::string(7, '=') + kMark);
    EXPECT_EQ(seen.lines[3], "keep this" + kMark);
}

TEST_F(EditorScript, VisibleMarksInTheMemoAreShownFromTheStart) {
    const std::string shown(1, kVisibleMark);
    passes({"one" + shown, "two" + kMark}, R"(
key Ctrl-Esc Enter
)");
    EXPECT_EQ(seen.lines[1], "two" + shown);   // every mark of the memo is shown alike
}

TEST_F(EditorScript, QuitAsksOnlyAfterChangesAndAbandonIsRemembered) {
    passes({"text" + kMark}, R"(
key Esc
expect 25 1 "RESULT 1 LINES 2"
key Enter
)");
    EXPECT_EQ(seen.abandoned, 0);
    passes({"text" + kMark}, R"(
type "x"
key Esc n
expect 2 1 "xtext"
key Esc y
expect 25 1 "RESULT 1 LINES 2"
key Enter
)");
    EXPECT_EQ(seen.lines[0], "xtext" + kMark);   // the text stays as edited
    EXPECT_EQ(seen.abandoned, 1);
}

TEST_F(EditorScript, UndoBringsBackTheLinesAsTheyWereAtStart) {
    passes({"one" + kMark, "two" + kMark, "three" + kMark},
           R"(
key Ctrl-Y Ctrl-Y
expect 2 1 "three"
key Ctrl-U
expect 2 1 "one"
expect 4 1 "three"
key Ctrl-Esc Enter
)");
    EXPECT_EQ(seen.lines[2], "three" + kMark);
    EXPECT_EQ(seen.lineCount, 4);
}

TEST_F(EditorScript, TheSnapshotGoesAlsoWhenTheProgramEndsInsideTheEditor) {
    // Copy cannot make the clip file (a folder holds its name): the stop
    // box, and Esc there ends the program from inside the editor.
    fs::create_directories(dir / "data" / "C" / "QVECLIP");
    fixture::Outcome o = fixture::runScript(dir.string(), R"(
key Shift-End Ctrl-C
expect 12 29 "DOS ERROR Access Denied"
key Esc
expect-exit
)",
                                            [&](vpc::Pc& pc, std::string& lastError) {
                                                EditorProgram program(pc, Options{{"marked" + kMark}, false, {}, false});
                                                rt::RunResult r = program.run();
                                                lastError = program.lastError();
                                                return r;
                                            });
    EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind("QVE", 0), 0u) << e.path();
}

TEST_F(EditorScript, TheInvariantHoldsAtTheEdgesOfTheText) {
    // Deleting every line, moving past both ends, paging and scrolling
    // never leave the cursor off the text.
    passes({"a" + kMark, "b" + kMark, "c" + kMark},
           R"(
key Ctrl-PgDn Down Down PgDn Ctrl-Y Ctrl-Y Ctrl-Y Ctrl-Y Ctrl-Y Up PgUp
expect-beep
key Ctrl-PgUp Left Backspace Del Del
key Ctrl-Esc
expect 25 1 "RESULT 1 LINES 1"
key Enter
)");
}

TEST_F(EditorScript, MovementScrollsByOneLineAndByPages) {
    std::vector<std::string> text;
    for (int i = 1; i <= kMemoLines; ++i) text.push_back("line " + std::to_string(i) + " of it" + kMark);
    passes(text, R"(
key Ctrl-PgDn
expect 2 1 "line 7 "
expect 25 1 "line 30 "
expect-cursor 25 1
key Ctrl-PgUp Down*23
expect 25 1 "line 24 "
expect-cursor 25 1
key Down
expect 2 1 "line 2 "
expect 25 1 "line 25 "
key Ctrl-Right Ctrl-Right
expect-cursor 25 9
key Ctrl-Left
expect-cursor 25 6
key Tab
expect-cursor 25 8
key End
expect-cursor 25 14
key PgUp
expect 2 1 "line 1 "
expect-cursor 2 14
click 13 21
expect 2 1 "line 15 "
expect-cursor 2 14
click 24 21
expect 2 1 "line 29 "
expect 4 1 "          "
key Ctrl-Esc Enter
)");
}

TEST_F(EditorScript, TheInvariantHoldsAfterEveryCommand) {
    // Each script ends with the editor left by Ctrl-Esc; every pass of the
    // loop in between is checked (1 <= LINECOUNT <= MAXLINES, the cursor
    // on a used line inside the window).
    std::vector<std::string> full, long_;
    for (int i = 1; i <= kMemoLines; ++i) full.push_back("w" + std::to_string(i) + " x y" + kMark);
    for (int i = 1; i <= 26; ++i) long_.push_back("word" + std::to_string(i));
    long_.back() += kMark;
    struct Case {
        const char* what;
        std::vector<std::string> text;
        const char* keys;
        int lineCount;
    } cases[] = {
        {"delete every line", {"a" + kMark, "b" + kMark}, "key Ctrl-Y*5 Del*3 Backspace", 1},
        {"type on the last line of a full memo", full, "key Ctrl-PgDn End\ntype \"more words\"", 30},
        {"Enter everywhere in a full memo", full, "key Enter Enter Ctrl-PgDn Enter Down Enter", 30},
        {"format to the end shrinks the text", long_, "key Ctrl-D Ctrl-PgDn PgUp PgDn", 10},
        {"wrap on the window's bottom row", long_, "key Ctrl-PgUp Down*23 End\ntype \" and more words\"", 27},
        {"undo after deleting below the window", long_, "key Ctrl-PgDn Ctrl-Y*3 Ctrl-U PgDn Down", 27},
        {"the cursor past the text after a shrink", long_, "key Ctrl-PgDn Ctrl-PgUp Down*10 Ctrl-D", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passes(c.text, std::string(c.keys) + "\nkey Ctrl-Esc Enter\n");
        EXPECT_EQ(seen.lineCount, c.lineCount);
    }
}

TEST_F(EditorScript, AFullMemoRefusesNewLines) {
    std::vector<std::string> full;
    for (int i = 1; i <= kMemoLines; ++i) full.push_back("line " + std::to_string(i) + kMark);
    passes(full, R"(
key Ctrl-PgDn End Enter
expect-beep
type "more words to wrap"
key Ctrl-Esc
expect 25 1 "RESULT 1 LINES 30"
key Enter
)");
    EXPECT_EQ(seen.lines[29].substr(0, 7), "line 30");
}

TEST_F(EditorScript, ShiftedKeysSelectAndEscUnmarks) {
    passes({"select me" + kMark},
           R"(
key Shift-Right Shift-Right Shift-Right
expect-attr 2 1 3 4E
expect-attr 2 4 3 1F
key Esc
expect-attr 2 1 3 1F
key Esc
expect 25 1 "RESULT 1 LINES 2"
key Enter
)");
}

TEST_F(EditorScript, AClickPlacesTheCursorAndADragSelects) {
    passes({"first line" + kMark, "second line" + kMark, "third" + kMark},
           R"(
click 3 4
expect-cursor 3 4
click 20 4
expect-cursor 3 4
press left 2 3
mouse 3 6
release left 3 6
expect-attr 2 3 8 4E
expect-attr 3 1 5 4E
expect-attr 3 6 6 1F
key Esc
expect-attr 2 1 20 1F
key Ctrl-Esc Enter
)");
}

TEST_F(EditorScript, ASelectionMadeBackwardsMarksTheSameCells) {
    passes({"first line" + kMark, "select me" + kMark},
           R"(
key Down Right*5 Shift-Left Shift-Left Shift-Left
expect-attr 3 1 2 1F
expect-attr 3 3 3 4E
expect-attr 3 6 5 1F
key Shift-Up
expect-attr 2 1 2 1F
expect-attr 2 3 9 4E
expect-attr 3 1 5 4E
expect-attr 3 6 5 1F
key Ctrl-Esc Enter
)");
}

TEST_F(EditorScript, BulletAndMarginCommands) {
    // The bullet paragraph keeps its own margins when the left margin
    // moves; a plain one follows it, and its last line keeps room for the
    // mark inside the 20-column line.
    passes({"make this paragraph", "a bullet" + kMark, "plain text here" + kMark},
           R"(
key Ctrl-B
expect 2 1 "  * make this"
expect 3 1 "    paragraph a"
expect 4 1 "    bullet"
key Down Down Down Ctrl-N
expect 5 1 "     plain text "
expect 6 1 "     here"
key Up Ctrl-F
expect 2 1 "  * make this"
expect 4 1 "    bullet"
key Ctrl-Esc Enter
)");
    EXPECT_EQ(seen.lines[4], "     here" + kMark);
}

TEST_F(EditorScript, TheMarginsDialogSetsTheMarginsAndOkReflows) {
    passes({"some words to lay", "out again" + kMark},
           R"(
key Ctrl-A
expect 11 25 "Left Margin          1"
type "3"
key Enter
type "15"
key Enter Enter Right Enter
expect 2 1 "  some words to "
expect 3 1 "  lay out again "
key Ctrl-A Esc
expect 2 1 "  some words to "
key Ctrl-Esc Enter
)");
}

TEST_F(EditorScript, FieldModeEditsInsideTheCallersField) {
    passes(Options{{"in a field" + kMark}, true, {}, false},
           R"(
expect 1 1 "FORM"
expect 3 11 "in a field"
expect-attr 3 31 1 71
expect-attr 3 11 20 70
expect-cursor 3 11
type "X"
expect 3 11 "Xin a field"
click 6 15
expect-cursor 3 12
click 3 15
expect-cursor 3 15
click 12 40
key y
expect-attr 3 31 1 07
expect 25 1 "RESULT 1 LINES 2"
key Enter
)");
    EXPECT_EQ(seen.lines[0], "Xin a field" + kMark);
    EXPECT_EQ(seen.abandoned, 1);
}

TEST_F(EditorScript, TheBulletParametersDialogKeepsItsSettings) {
    passes({"first point here", "and more" + kMark},
           R"(
key Ctrl-K
type "-"
key Enter
type "3"
key Enter Enter Enter Right Enter
key Ctrl-B
expect 2 1 "- first point here"
expect 3 1 "  and more"
key Ctrl-Esc Enter
)");
}

}  // namespace
}  // namespace editor::test
