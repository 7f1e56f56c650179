// Copy, Cut and Paste end to end: the test program's editor on a virtual
// PC driven by headless scripts, with the clip file in the run's data
// directory (drive C), where it stays from one run to the next.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "editor/clip_file.h"
#include "editor/text_line.h"
#include "runtime/datafile/data_file.h"
#include "script_fixture.h"

namespace editor::test {
namespace {

const std::string M = kMark;
using Lines = std::vector<std::string>;

struct ClipScript : EditorScript {
    fs::path clip() const { return dir / "data" / "C" / "QVECLIP"; }
    // The first n lines of the memo the run left.
    Lines first(size_t n) const { return Lines(seen.lines.begin(), seen.lines.begin() + long(n)); }
};

const Lines kText{"alpha beta" + M, "gamma delta" + M, "epsilon" + M, "zeta" + M};

TEST_F(ClipScript, CopyAWholeLineAndPasteItAtColumnOne) {
    // Shift-Down from column 1 marks the whole line with its mark; the
    // paste at column 1 puts it above the cursor's line.
    passes(kText, R"(
key Down Shift-Down Ctrl-C
expect-attr 3 1 12 4E
key Ctrl-PgUp Ctrl-V
expect 2 1 "gamma delta "
expect 3 1 "alpha beta "
expect-cursor 2 1
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(6), (Lines{"gamma delta" + M, "alpha beta" + M, "gamma delta" + M, "epsilon" + M, "zeta" + M, ""}));
    EXPECT_EQ(seen.lineCount, 6);
}

TEST_F(ClipScript, CutPartsOfLinesThenPasteThemBackMidLine) {
    // From column 7 of line 1 to column 3 of line 3: the cut keeps
    // "alpha " and "ilon", the cursor goes to where the selection began and
    // the paragraph joins.  Pasting there splits the line again: the head,
    // the records (the first line's tail, the whole middle line, the last
    // line's head), and the rest of the line on its own line.
    passes(kText, R"(
key Right*6 Shift-Down Shift-Down Shift-Left*3 Ctrl-X
expect 2 1 "alpha ilon "
expect 3 1 "zeta "
expect-cursor 2 7
expect-attr 2 1 20 1F
key Ctrl-V
expect 2 1 "alpha beta "
expect 3 1 "gamma delta "
expect 4 1 "eps "
expect 5 1 "ilon "
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(6), (Lines{"alpha beta" + M, "gamma delta" + M, "eps", "ilon" + M, "zeta" + M, ""}));
}

TEST_F(ClipScript, AReversedSelectionCopiesTheSameLinesTwice) {
    // The same block as above, dragged upwards from column 4 of line 3.
    // After Copy it stays highlighted in normal order (also when the page
    // is drawn again after a paste), so a second Copy gives the same
    // records; pasting twice at the end adds them twice.
    passes(kText, R"(
key Down Down Right*3 Shift-Up Shift-Up Shift-Right*3 Ctrl-C
expect-attr 2 7 5 4E
expect-attr 4 1 3 4E
expect-attr 4 4 5 1F
key Ctrl-C
expect-attr 2 7 5 4E
expect-attr 4 1 3 4E
key Ctrl-PgDn Home Ctrl-V Ctrl-V
expect-attr 2 7 5 4E
expect-attr 4 1 3 4E
expect-attr 4 4 5 1F
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(4), kText);
    EXPECT_EQ(first(12), (Lines{kText[0], kText[1], kText[2], kText[3], "beta" + M, "gamma delta" + M, "eps",
                                "beta" + M, "gamma delta" + M, "eps", "", ""}));
}

TEST_F(ClipScript, MarkingUpwardsFromColumnOneMarksTheLinesAbove) {
    // From column 1 of line 4 up two lines: lines 2 and 3 with their marks,
    // not the line the marking began on; a copy takes those two lines.
    // Shift-Left from column 1 of line 2 marks only the mark of line 1.
    passes(kText, R"(
key Down*3 Shift-Up Shift-Up
expect-attr 3 1 12 4E
expect-attr 4 1 8 4E
expect-attr 5 1 5 1F
key Ctrl-C Ctrl-PgDn Home Ctrl-V
key Ctrl-PgUp Down Shift-Left
expect-attr 2 1 10 1F
expect-attr 2 11 1 4E
expect-attr 3 1 12 1F
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(7), (Lines{kText[0], kText[1], kText[2], kText[3], kText[1], kText[2], ""}));
}

TEST_F(ClipScript, AClipCopiedWithTheMarksShownPastesWithTheMarksAsTheyAreNow) {
    // Copied while the marks are shown (the clip file holds the visible
    // mark), pasted after they were hidden again: the pasted lines end
    // their paragraphs with the hidden mark, as every other line does.
    passes(kText, R"(
key Ctrl-Q Shift-Down Shift-Down Ctrl-C Ctrl-Q
key Ctrl-PgDn Home Ctrl-V
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(7), (Lines{kText[0], kText[1], kText[2], kText[3], kText[0], kText[1], ""}));
}

TEST_F(ClipScript, CutWholeLinesClosesThemAndShiftKeypadKeysCutAndPaste) {
    // Shift with keypad "." cuts, Shift with keypad "0" pastes (Num Lock
    // off); the re-flow of the last paragraph leaves its mark on the blank
    // line after it.
    passes(kText, R"(
numlock off
key Down Shift-Down Shift-Down Shift-KP.
expect 2 1 "alpha beta "
expect 3 1 "zeta "
expect-cursor 3 1
key Shift-KP0
expect 3 1 "gamma delta "
expect 4 1 "epsilon "
expect 5 1 "zeta "
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(6), (Lines{kText[0], kText[1], kText[2], kText[3], M, ""}));
}

TEST_F(ClipScript, ShiftDelCutsAndShiftInsPastesAsTheEditMenuSays) {
    // The grey Del and Ins keys (what a terminal's Shift-Del and Shift-Ins
    // are) with Shift: the cut takes the marked line, nothing else.
    passes(kText, R"(
key Down Shift-Down Shift-Del
expect 3 1 "epsilon "
expect-cursor 3 1
key Ctrl-PgDn Home Shift-Ins
expect 5 1 "gamma delta "
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(5), (Lines{kText[0], kText[2], kText[3], kText[1], M}));
}

TEST_F(ClipScript, CuttingAboveTheWindowKeepsTheCursorOnItsText) {
    // Lines 1-5 marked, then the cursor on "line 29" of a 30-line memo (the
    // window shows lines 7-30): the cut closes the five lines above the
    // window; the window stays, and the cursor moves up five rows with
    // its text.
    Lines text;
    for (int i = 1; i <= 29; ++i) text.push_back("line " + std::to_string(i) + M);
    passes(text, R"(
key Shift-Down*5 Ctrl-PgDn Up Ctrl-X
expect-cursor 19 1
expect 19 1 "line 29 "
expect 2 1 "line 12 "
key Ctrl-Esc Enter
)");
    EXPECT_EQ(seen.lineCount, 25);
    EXPECT_EQ(seen.lines[0], "line 6" + M);
}

TEST_F(ClipScript, CuttingTheWholeMemoLeavesOneBlankLine) {
    passes(kText, R"(
key Shift-Ctrl-PgDn Ctrl-X
expect 2 1 "          "
expect-cursor 2 1
key Ctrl-V
expect 2 1 "alpha beta "
expect 5 1 "zeta "
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(4), kText);
}

TEST_F(ClipScript, ANearlyFullMemoTakesTheFirstRecordsThatFit) {
    // 28 lines of text: the memo of 30 lines has room for one more line.
    Lines text;
    for (int i = 1; i <= 28; ++i) text.push_back("line " + std::to_string(i) + M);
    passes(text, R"(
key Shift-Down*3 Ctrl-C
key Ctrl-PgUp Ctrl-V
expect-beep
expect 2 1 "line 1 "
expect 3 1 "line 1 "
expect 4 1 "line 2 "
key Ctrl-Esc Enter
)");
    EXPECT_EQ(seen.lineCount, 30);
    EXPECT_EQ(seen.lines[1], "line 1" + M);
    EXPECT_EQ(seen.lines[28], "line 28" + M);
}

TEST_F(ClipScript, NothingMarkedAndNoClipBeep) {
    passes(kText, R"(
key Ctrl-C
expect-beep
key Ctrl-X
expect-beep
key Ctrl-V
expect-beep
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(4), kText);
    EXPECT_FALSE(fs::exists(clip())) << "nothing to copy made no clip file";
}

TEST_F(ClipScript, TheClipStaysForTheNextRunAndOnlyItsOwnerMayReadIt) {
    passes(kText, R"(
key Down*2 Shift-Down Ctrl-C
key Ctrl-Esc Enter
)");
    ASSERT_TRUE(fs::is_regular_file(clip()));
    EXPECT_EQ(fs::status(clip()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // A new run of the program, another memo: the paste opens the file.
    passes(Lines{"other" + M}, R"(
key Ctrl-V
expect 2 1 "epsilon "
expect 3 1 "other "
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(2), (Lines{"epsilon" + M, "other" + M}));
}

TEST_F(ClipScript, AClipFileThatCannotBeMadeRemovesNothing) {
    // A folder at the clip file's name, or a link there (never followed):
    // Cut stops with the error, and the text and the selection stay.
    struct Case {
        const char* what;
        bool link;
    } cases[] = {{"a folder", false}, {"a symbolic link", true}};
    for (const Case& c : cases) {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data" / "C");
        const fs::path target = dir / "target";
        if (c.link) {
            std::ofstream(target) << "keep";
            fs::create_symlink(target, clip());
        } else {
            fs::create_directory(clip());
        }
        passes(kText, R"(
key Down Shift-Down Ctrl-X
expect 12 29 "DOS ERROR Access Denied"
key Enter
expect 3 1 "gamma delta "
expect-attr 3 1 12 4E
key Ctrl-Esc Enter
)");
        EXPECT_EQ(first(4), kText) << c.what;
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(clip())) << c.what;
            std::ifstream in(target);
            std::string kept;
            in >> kept;
            EXPECT_EQ(kept, "keep") << "the link's target was written";
        }
    }
}

TEST_F(ClipScript, ARecordTheClipFileCannotTakeRemovesNothing) {
    // Files of this process may grow to 48 KiB only: the clip file is made,
    // and a later record of the 29 lines no longer fits.  Cut stops at
    // that record with the error, before a line of the memo changes.
    Lines text;
    for (int i = 1; i <= 29; ++i) text.push_back(std::string(18, char('a' + i % 26)) + M);
    struct rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 48 * 1024;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    passes(text, R"(
key Shift-Ctrl-PgDn Ctrl-X
expect 12 30 "DOS ERROR Write Fault"
key Enter
expect 2 1 "hhhhhhhhhhhhhhhhhh"
expect-attr 2 1 19 4E
key Ctrl-Esc Enter
)");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(first(29), text);
    // The clip file was made and took the first records: it was an add
    // that failed.
    vpc::Memory memory;
    rt::DataFileContext context;
    rt::DataFile file(memory, clipFileDecl(bind::VarRef::group(0x1000, 160), clip().string()), context);
    const int64_t records = file.records();
    EXPECT_GT(records, 0);
    EXPECT_LT(records, 29);
}

TEST_F(ClipScript, ADamagedClipFileIsAStopBoxAndTheNextCopyReplacesIt) {
    fs::create_directories(clip().parent_path());
    std::ofstream(clip()) << "not a clip file at all, just some bytes";
    passes(kText, R"(
key Ctrl-V
expect 12 20 "DOS ERROR READING CLIP: Invalid Data File"
key Enter
expect 2 1 "alpha beta "
key Shift-Down Ctrl-C Ctrl-PgDn Ctrl-V
expect 6 1 "alpha beta "
key Ctrl-Esc Enter
)");
    EXPECT_EQ(first(5), (Lines{kText[0], kText[1], kText[2], kText[3], kText[0]}));
}

}  // namespace
}  // namespace editor::test
