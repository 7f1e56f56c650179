// The framework's procedures on the test program (test_program.h): each
// test runs a scenario through the table, drives it with a headless
// script, and checks what the scenario noted and what the mouse library's
// doubles were asked.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "framework/date_entry.h"
#include "frontend/headless/headless_frontend.h"
#include "runtime/calendar.h"
#include "framework/example/example_list.h"
#include "test_program.h"

namespace fwtest {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory of its own, which passes() hands to runScenario. A file such
// as TAGS that one scenario creates is therefore not there when the next test starts, so tests
// about absent or mismatched files can rely on an empty directory.
struct FrameworkTest : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        // mkdtemp needs a template ending in six X's and overwrites them in place, so the name is
        // built as a modifiable string and data() is passed, not a temporary's c_str().
        std::string name = (fs::temp_directory_path() / "editdem-framework-XXXXXX").string();
        // A failed ASSERT returns from SetUp here and leaves dir empty, which TearDown tests for
        // before it removes anything.
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Runs the scenario, which must pass; gives the log.
    std::vector<std::string> passes(std::string_view script, TestProgram::Scenario s,
                                    std::optional<vpc::CivilTime> clock = {}) {
        // The status is checked with EXPECT, not ASSERT, so the log is returned even from a failed
        // run and the caller's comparison then shows how far the scenario got. Without a clock
        // argument an empty optional is passed on.
        Outcome o = runScenario(dir.string(), script, std::move(s), clock);
        EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
        return o.log;
    }
};

// Ends every entry with a newline, the last one too. Expected texts must do the same: the log
// {"a", "b"} gives "a\nb\n", and an empty log gives "".
std::string joined(const std::vector<std::string>& log) {
    std::string s;
    for (const std::string& l : log) s += l + "\n";
    return s;
}

// Gives the cell's colour attribute as two upper-case hex digits, background first and foreground
// second: 1E is foreground 14 on background 1.
std::string attrText(TestProgram& p, int row, int col) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", p.rt().screen().cell(row, col).attr);
    return buf;
}

// ---- dates ----

TEST(DateEntry, TwoDigitYearsLieWithinFiftyYearsBeforeAndFortyNineAfter) {
    struct Case {
        int twoDigits, thisYear, full;
    };
    // The window runs from thisYear - 50 to thisYear + 49. In 2000 that is 1950 to 2049, so 49
    // gives 2049 and 50 gives 1950; in 2026 it is 1976 to 2075, so 76 gives 1976 and 75 gives
    // 2075. These pairs sit on both edges.
    const Case cases[] = {{0, 1999, 2000}, {99, 2000, 1999}, {49, 2000, 2049}, {50, 2000, 1950}, {26, 2026, 2026},
                          {76, 2026, 1976}, {75, 2026, 2075}};
    for (const Case& c : cases)
        EXPECT_EQ(framework::fullYear(c.twoDigits, c.thisYear), c.full) << c.twoDigits << " in " << c.thisYear;
}

TEST(DateEntry, EntriesAndDayNumbersRoundTripAcrossTheCenturyEnd) {
    // Entries are month, day and two-digit year run together as one number, so a leading zero is
    // lost: 10100 is 01/01/00. Seen from 1999 the window is 1949 to 2048, which puts 99 in 1999
    // and both 00 and 26 in the 2000s. 22900 is valid because 2000 is a leap year.
    const rt::CivilDate today{1999, 12, 20};
    for (int64_t entry : {123199, 10100, 22900, 70426}) {
        // entryDay answers 0 for an entry that is no date, so 0 has to be ruled out before the day
        // number is turned back into an entry.
        const int32_t n = framework::entryDay(entry, today);
        ASSERT_NE(n, 0) << entry;
        EXPECT_EQ(framework::dayEntry(n), entry);
    }
    EXPECT_EQ(framework::entryDay(22999, today), 0) << "29 February 2099 is no date";
    EXPECT_EQ(framework::entryDay(133199, today), 0) << "month 13";
}

// s2j takes an entry of month and day alone, such as 704, and gives two results: the completed
// entry goes back into ENTRY and the day number goes into DATE. The scenario notes both, and the
// clock passed in fixes what today is, so the outcome does not depend on the host's date.
TEST_F(FrameworkTest, S2jChoosesTheYearNearestTodayForAMonthAndDay) {
    struct Case {
        const char* what;
        vpc::CivilTime clock;
        int64_t typed;
        int64_t entry;
        rt::CivilDate date;
    };
    // The nearest occurrence wins, whether past or future. On 20 December 2026 the 4th of July
    // lies 169 days back and the next one 196 days ahead, so 2026 is kept. On 20 December 1999 the
    // 5th of January 2000 is 16 days ahead and that of 1999 is 349 days back, so the entry becomes
    // 10500.
    const Case cases[] = {
        {"4 July typed on 1 March", {2026, 3, 1, 9, 0, 0}, 704, 70426, {2026, 7, 4}},
        {"4 July typed on 20 December", {2026, 12, 20, 9, 0, 0}, 704, 70426, {2026, 7, 4}},
        {"5 January typed on 20 December 1999", {1999, 12, 20, 9, 0, 0}, 105, 10500, {2000, 1, 5}},
        {"20 December typed on 5 January 2000", {2000, 1, 5, 9, 0, 0}, 1220, 122099, {1999, 12, 20}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log = passes("", [&](TestProgram& p) {
            p.g().ENTRY = int32_t(c.typed);
            p.call().s2j(p.g().DATE, p.g().ENTRY);
            p.note(std::to_string(p.g().ENTRY) + " " + std::to_string(p.g().DATE));
        }, c.clock);
        EXPECT_EQ(joined(log), std::to_string(c.entry) + " " + std::to_string(rt::dayNumber(c.date)) + "\n") << c.what;
    }
}

TEST_F(FrameworkTest, DatesInSixteenBitVariablesKeepTheDayLessDatebaseAndGoBack) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        p.g().ENTRY = 123199;
        // With a 16-bit variable s2j stores the day number less 65002, and j2s adds the base again
        // on the way back. The same calls work on the full DATE and on SHORTDATE; only the stored
        // value differs.
        p.call().s2j(p.g().SHORTDATE, p.g().ENTRY);
        p.note("short " + std::to_string(p.g().SHORTDATE));
        p.g().ENTRY = 0;
        p.call().j2s(p.g().ENTRY, 0, p.g().SHORTDATE);
        p.note("entry " + std::to_string(p.g().ENTRY));
        // s2j also reads KEY, so a date key left there changes the result. With 267 the entry
        // 123199 is stored as the following day, and j2s shows it as 10100. KEY is cleared
        // afterwards so that the later conversions do not step again.
        p.mg().KEY = 267;   // grey plus: the next day
        p.call().s2j(p.g().SHORTDATE, p.g().ENTRY);
        p.mg().KEY = 0;
        p.call().j2s(p.g().ENTRY, 0, p.g().SHORTDATE);
        p.note("plus " + std::to_string(p.g().ENTRY));
        // A zero entry means no date and is stored as plain 0, not as a day counted from some
        // base.
        p.g().ENTRY = 0;
        p.call().s2j(p.g().DATE, p.g().ENTRY);
        p.note("none " + std::to_string(p.g().DATE));
    });
    EXPECT_EQ(joined(log), "short " + std::to_string(rt::dayNumber(1999, 12, 31) - 65002) +
                               "\nentry 123199\nplus 10100\nnone 0\n");
}

// ---- forms ----

TEST_F(FrameworkTest, FormMessageFollowsTheRequest) {
    struct Case {
        int request;
        const char* message;
    };
    // The text is centred in 30 characters, and an odd blank goes to the right. "SMITH will be
    // Added" has 19 characters, leaving 11 blanks: 5 before and 6 after. Request 0 matches none of
    // the three messages and leaves FORMMSG as it was.
    const Case cases[] = {{1, "     SMITH will be Added      "},
                          {2, "    SMITH will be Changed     "},
                          {3, " Press Enter to Delete SMITH  "},
                          {0, "UNCHANGED                     "}};
    for (const Case& c : cases) {
        std::vector<std::string> log = passes("", [&](TestProgram& p) {
            p.g().PROGRAM.FORMMSG = "UNCHANGED";
            p.fwg().EXITSTATE = int16_t(c.request);
            // The name comes padded to ten characters, as a fixed-length field would hold it. The
            // padding must be dropped before the text is built, or blanks would stand between
            // SMITH and "will be".
            p.call().formMessage("SMITH     ");
            p.note(p.g().PROGRAM.FORMMSG.str());
        });
        EXPECT_EQ(joined(log), std::string(c.message) + "\n") << "request " << c.request;
    }
}

// Runs FORM as a screen procedure does: open it, then passes of
// ACCEPT_TEST until it says the screen is finished; each pass starts with
// the mouse results cleared (as the mouse library's hot list does) and
// `before`, and notes its result, KEY, DONEFIELD, EXITSTATE and where the
// next pass begins.
void runForm(TestProgram& p, int okEnds, const std::function<void(TestProgram&, int pass)>& before) {
    // 2 is the change request, so x2 in the notes below means that acceptTest left EXITSTATE
    // alone; it puts 0 there for OK and 255 for a cancel.
    p.fwg().EXITSTATE = 2;
    p.call().openScreen(p.form, 0, p.g().HOTLIST);
    // The limit keeps a form that never finishes from looping without end. Expected logs with no
    // r1 hold fewer than twelve notes, because the run ends inside acceptTest once the script has
    // no input left.
    for (int pass = 1; pass <= 12; ++pass) {
        // mg looks onto the shared mouse group and is not a snapshot: the KEY and DONEFIELD read
        // from it further down are the values acceptTest has just stored.
        mouse::MouseGroup mg = p.mg();
        // Cleared ahead of `before`, so that a click the hook puts in HOTKIND or HOTCLASS is still
        // there when acceptTest looks, and is gone again by the next pass.
        mg.KEY = 0, mg.HOTKIND = 0, mg.HOTCLASS = 0;
        if (before) before(p, pass);
        // 1 means the screen is finished, 0 means go on with the next field, and 2 means the
        // screen is to be started again. Only 1 ends the loop here.
        const int64_t r = p.call().acceptTest(p.g().JUMP, okEnds);
        p.note("r" + std::to_string(r) + " k" + std::to_string(mg.KEY) + " d" + std::to_string(mg.DONEFIELD) + " x" +
               std::to_string(p.fwg().EXITSTATE) + " n" + std::to_string(p.rt().screens().loop.nextField()));
        if (r == 1) return;
    }
}

// What opening FORM asks of the mouse library.
const std::string kFormOpened = "SHADOW 5 10 12 50 0\n";

// A click on field `field` before pass `at`: the mouse library reports the
// field and types the click code.
std::function<void(TestProgram&, int)> clickAt(int at, int field) {
    // Captured by value, because the returned function is kept in a case table and called long
    // after clickAt has returned.
    return [at, field](TestProgram& p, int pass) {
        if (pass != at) return;
        p.mg().HOTKIND = int16_t(field);
        // The click code is what ends the wait for input, and it shows as k3 in the notes. HOTKIND
        // alone would say where the click was without waking acceptTest.
        p.stuff(0x0003);
    };
}

TEST_F(FrameworkTest, AcceptTestClassifiesHowTheFieldLoopEnded) {
    using Before = std::function<void(TestProgram&, int)>;
    auto stuffAt1 = [](uint16_t word) { return Before([word](TestProgram& p, int pass) { if (pass == 1) p.stuff(word); }); };
    auto noEscCancel = Before([](TestProgram& p, int) { p.mg().NOESCCANCEL = 1; });
    // Sets DIRECTJUMP on every pass and then runs the wrapped hook. The hook must not be empty,
    // since it is called without the check runForm makes and an empty std::function throws.
    auto direct = [](Before b) { return Before([b](TestProgram& p, int pass) { p.mg().DIRECTJUMP = 1; b(p, pass); }); };
    struct Case {
        const char* what;
        const char* script;
        int okEnds;
        Before before;
        const char* log;
    };
    // Read "r0 k257 d1 x2 n2" as: result 0, Enter, field 1 done, EXITSTATE 2, field 2 next. Keys
    // 256, 279 and 280 are Esc, Ctrl-Esc and Ctrl-Enter. In the click on field 6 from field 2, the
    // k3 pass leaves field 2 next, then passes without a key (k0) complete fields 2 to 5 in turn,
    // and the cursor rests on 6. With DIRECTJUMP the click goes from 2 to 6 at once.
    const Case cases[] = {
        {"OK with OK-ends finishes with EXITSTATE 0", "key Ctrl-Enter", 1, {}, "r1 k280 d1 x0 n1\n"},
        {"OK without OK-ends completes every field after it, one per pass", "key Ctrl-Enter", 0, {},
         "r0 k280 d1 x2 n2\nr0 k0 d2 x2 n3\nr0 k0 d3 x2 n4\nr0 k0 d4 x2 n5\nr0 k0 d5 x2 n6\nr0 k0 d6 x2 n1\n"},
        {"Esc on field 1 cancels", "key Esc", 1, {}, "r1 k256 d1 x255 n1\n"},
        {"Esc on field 2 cancels", "key Enter\nkey Esc", 1, {}, "r0 k257 d1 x2 n2\nr1 k256 d2 x255 n2\n"},
        {"Esc on field 3 does not", "key Enter\nkey Enter\nkey Esc", 1, {},
         "r0 k257 d1 x2 n2\nr0 k257 d2 x2 n3\nr0 k256 d3 x2 n3\n"},
        {"Esc on field 1 with NOESCCANCEL carries on", "key Esc", 1, noEscCancel, "r0 k256 d1 x2 n1\n"},
        {"Ctrl-Esc finishes, leaving EXITSTATE without OK-ends", "key Ctrl-Esc", 0, {}, "r1 k279 d1 x2 n1\n"},
        {"the mouse's cancel key cancels", "", 1, stuffAt1(0x0004), "r1 k4 d1 x255 n1\n"},
        {"a click on an earlier field selects it", "key Enter\nkey Enter\nkey Enter", 1, clickAt(4, 2),
         "r0 k257 d1 x2 n2\nr0 k257 d2 x2 n3\nr0 k257 d3 x2 n4\nr0 k3 d4 x2 n2\n"},
        {"a click on a later field walks through the fields between", "key Enter", 1, clickAt(2, 6),
         "r0 k257 d1 x2 n2\nr0 k3 d2 x2 n2\nr0 k0 d2 x2 n3\nr0 k0 d3 x2 n4\nr0 k0 d4 x2 n5\nr0 k0 d5 x2 n6\n"
         "r0 k0 d6 x2 n6\n"},
        {"with DIRECTJUMP a click on a later field selects it", "key Enter", 1, direct(clickAt(2, 6)),
         "r0 k257 d1 x2 n2\nr0 k3 d2 x2 n6\n"},
        {"the pointer moved to another field: the screen restarts on the field it was on", "key Enter", 1,
         Before([](TestProgram& p, int pass) {
             if (pass == 1) p.mg().HOTCLASS = -1;
         }),
         "r2 k257 d1 x2 n1\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log = passes(c.script, [&](TestProgram& p) { runForm(p, c.okEnds, c.before); });
        // Opening the form through openScreen always logs one SHADOW line first, so it is put in
        // front of each case's own notes.
        EXPECT_EQ(joined(log), kFormOpened + c.log) << c.what;
    }
}

TEST_F(FrameworkTest, KeyboardChoicesLookLikeClicksAndAClickInATextAreaCanTypeEnter) {
    std::vector<std::string> log = passes("key Right\nkey Enter", [](TestProgram& p) {
        // The menu is opened straight on the screen stack, not through openScreen, so no SHADOW
        // line comes before the notes.
        p.rt().screens().stack.open(p.menu.id());
        p.rt().screens().loop.select(2);
        // The last argument asks for keyboard choices to be reported as clicks: Right and Enter
        // choose the second item, and HOTCLASS becomes 2 just as a click on it would make it.
        p.call().acceptTest(p.g().JUMP, 0, 0, 1);
        p.note("class " + std::to_string(p.mg().HOTCLASS) + " last " + std::to_string(p.fwg().LASTCHOICE));
        p.mg().HOTCLASS = 0x5B;   // the library reports a click in a text area
        p.stuff(0x0003);
        // Here the third argument is on instead, and the click in the text area is answered by
        // typing Enter: 7181 is 1C0D hex, scan code 1C with character 0D.
        p.call().acceptTest(p.g().JUMP, 0, 1);
        p.note("last " + std::to_string(p.fwg().LASTCHOICE));
    });
    EXPECT_EQ(joined(log), "class 2 last -1\nKEYSTUFF 7181\nlast 2\n");
}

TEST_F(FrameworkTest, WhileTheHotListIsLockedWindowsAreLeftAlone) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        p.mg().HOTLISTLOCK = 1;
        // openScreen blanks the toggles of a new window, so an X that survives shows that it
        // stopped before that step. The window is not open either and no SHADOW is logged, yet
        // windowTitle still records its text.
        p.mg().TOGGLESTATE[1] = "X";
        p.call().openScreen(p.form, 0, p.g().HOTLIST);
        p.call().windowTitle("Kept", p.form, 0, 14, 1);
        p.note(std::to_string(p.rt().screens().stack.isOpen(p.form.id())) + " [" + p.mg().TOGGLESTATE[1].str() + "] [" +
               p.mg().WINDOWTITLETEXT.clipped() + "]");
    });
    EXPECT_EQ(joined(log), "0 [X] [Kept]\n");
}

TEST_F(FrameworkTest, TheQuitKeyAbandonsTheFormForBailout) {
    Outcome o = runScenario(dir.string(), "expect-exit 0", [](TestProgram& p) {
        runForm(p, 1, [](TestProgram& q, int pass) {
            // 0006 is the quit key. acceptTest does not return for it, so neither the pass's note
            // nor "not reached" gets into the log, and the program ends with exit code 0.
            if (pass == 1) q.stuff(0x0006);
        });
        p.note("not reached");
    });
    EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
    EXPECT_EQ(joined(o.log), "SHADOW 5 10 12 50 0\n");
}

TEST_F(FrameworkTest, ARequiredFieldLeftBlankKeepsTheCursorOnIt) {
    // Only fields 3 and 5 are required: the list holds the characters 3 and 5.
    std::vector<std::string> log = passes(R"(
key Enter
key Enter
key Enter
expect 10 23 "This field is Required.   You must enter"
expect 11 23 "a valid response to complete this screen."
key Enter
type "abc"
key Enter
key Enter
key Enter
expect 12 23 "This field is Required."
key Space
type "0"
key Enter
expect 12 23 "This field is Required."
key Space
)",
                                          [](TestProgram& p) {
                                              p.call().openScreen(p.form, 0, p.g().HOTLIST);
                                              // Seven passes are noted: fields 1 and 2, field 3
                                              // blank, field 3 with "abc", field 4, field 5 blank
                                              // and field 5 with 0. The eighth acceptTest finds
                                              // the script used up and ends the run.
                                              for (int pass = 1; pass <= 8; ++pass) {
                                                  p.call().acceptTest(p.g().JUMP);
                                                  // required judges the field in DONEFIELD, so it has
                                                  // to follow acceptTest. When it answers 1 it has
                                                  // also set the next field back to that one, which is
                                                  // why "d3 1" is followed by n3 and not n4.
                                                  const int64_t missing = p.call().required(std::string("\x03\x05"));
                                                  p.note("d" + std::to_string(p.mg().DONEFIELD) + " " +
                                                         std::to_string(missing) + " n" +
                                                         std::to_string(p.rt().screens().loop.nextField()));
                                              }
                                          });
    // The message window moves with the field. For field 3 it starts at row 9 and its text is
    // expected at row 10; for field 5 it starts at row 11, with the text at row 12.
    const std::string window5 = "SHADOW 11 21 7 45 3\nSETCLMGROUP 11 21\nSHADOW 11 21 7 45 0\n";
    EXPECT_EQ(joined(log), kFormOpened + "d1 0 n2\nd2 0 n3\nSHADOW 9 21 7 45 3\nSETCLMGROUP 9 21\nSHADOW 9 21 7 45 0\n"
                                         "d3 1 n3\nd3 0 n4\nd4 0 n5\n" +
                               window5 + "d5 1 n5\n" + window5 + "d5 1 n5\n")
        << "a zero is as missing as a blank";
}

TEST_F(FrameworkTest, ABlankRequiredListChecksEveryFieldThatShowsSomething) {
    // Pause fields show nothing: they are never missing.
    std::vector<std::string> log = passes(R"(
key Enter
key Enter
key Enter
expect 10 23 "This field is Required."
key Space
)",
                                          [](TestProgram& p) {
                                              p.call().openScreen(p.form, 0, p.g().HOTLIST);
                                              for (int pass = 1; pass <= 3; ++pass) {
                                                  p.call().acceptTest(p.g().JUMP);
                                                  // The single blank names no field, so all that show
                                                  // something are checked. Fields 1 and 2 are pause
                                                  // fields and give 0; field 3 is left empty and gives
                                                  // 1.
                                                  p.note(std::to_string(p.call().required(" ")));
                                              }
                                          });
    // Only one-character entries are kept. The results are single digits, while the window calls
    // the doubles log are longer, so this drops them.
    std::vector<std::string> noted;
    for (const std::string& l : log)
        if (l.size() == 1) noted.push_back(l);
    EXPECT_EQ(joined(noted), "0\n0\n1\n");
}

TEST_F(FrameworkTest, RepeatFormPreparesTheNextRecordOfAnAddForm) {
    std::vector<std::string> log = passes(R"(
expect 12 27 "INVALID SELECT IN FORMREPEAT"
key Enter
)",
                                          [](TestProgram& p) {
                                              p.rt().screens().stack.open(p.form.id());
                                              auto state = [&] {
                                                  p.note(std::to_string(p.g().FLAG) + " [" + p.g().F3.clipped() + "][" +
                                                         p.g().F4.clipped() + "] n" +
                                                         std::to_string(p.rt().screens().loop.nextField()));
                                              };
                                              p.g().F3 = "abc", p.g().F4 = "def", p.g().FLAG = 4;
                                              // A change form handles one record only, so
                                              // repeatForm must do nothing: the count stays at 4
                                              // and both fields keep their text.
                                              p.fwg().EXITSTATE = 2;
                                              p.call().repeatForm(3, p.g().FLAG, p.g().F3);
                                              state();
                                              // On an add form the count goes from 4 to 5, the one
                                              // variable passed is blanked, and field 3 becomes
                                              // the next field. F4 was not passed and keeps "def".
                                              p.fwg().EXITSTATE = 1;
                                              p.call().repeatForm(3, p.g().FLAG, p.g().F3);
                                              state();
                                              // FORM has no field 9, so the message in the script
                                              // appears. The count and the blanking are still
                                              // carried out, for both variables this time, and the
                                              // next field is 1.
                                              p.call().repeatForm(9, p.g().FLAG, p.g().F3, p.g().F4);
                                              state();
                                          });
    EXPECT_EQ(joined(log), "4 [abc][def] n1\n5 [][def] n3\n6 [][] n1\n");
}

TEST_F(FrameworkTest, CkJump2FieldSendsTheFormOnceMoreOverFieldTwoAndAfter) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        p.rt().screens().stack.open(p.form.id());
        // With the flag at 0 nothing is asked of the form. With 1 the call answers 1, makes field
        // 2 the next one and clears the flag, so that the form is sent round once and not on every
        // later call.
        for (int flag : {0, 1}) {
            p.g().FLAG = int16_t(flag);
            const int64_t r = p.call().ckJump2Field(p.g().FLAG);
            p.note(std::to_string(r) + " " + std::to_string(p.g().FLAG) + " n" +
                   std::to_string(p.rt().screens().loop.nextField()) + " " +
                   std::to_string(p.rt().screens().loop.completingThrough()));
        }
    });
    EXPECT_EQ(joined(log), "0 0 n1 0\n1 0 n2 1\n");
}

TEST_F(FrameworkTest, WindowsKeepOnTheScreenAndGetTheirOkButtonAndTitle) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        mouse::MouseGroup mg = p.mg();
        // A corner at row 20, column 40 would push a window of 12 rows by 50 columns off the
        // screen. It is pulled back to 14,31, where it just fits: 14 + 12 - 1 = 25 and 31 + 50 - 1
        // = 80.
        mg.HOTROW = 20, mg.HOTCOL = 40;
        p.call().adjustWindow(p.form);
        p.note("adjusted " + std::to_string(mg.HOTROW) + "," + std::to_string(mg.HOTCOL));
        // Set beforehand to show that opening a window blanks old toggles.
        mg.TOGGLESTATE[3] = "X";
        mg.HOTKIND = 5;   // below offset 31: kept
        p.call().openScreen(p.form, 0x43, p.g().HOTLIST);
        std::string zone;
        // The hot list holds binary bytes, and the cast keeps one above 127 from printing as
        // negative. The first two place the button within the window: it is drawn at 13,30 in a
        // window at 5,10, so 13 - 5 + 1 = 9 and 30 - 10 + 1 = 21.
        for (int i = 0; i < 6; ++i) zone += std::to_string(uint8_t(p.g().HOTLIST.str()[size_t(i)])) + " ";
        p.note("zone " + zone + "[" + p.textAt(13, 30, 8) + "] toggle [" + mg.TOGGLESTATE[3].str() + "] kind " +
               std::to_string(mg.HOTKIND));
        // The arguments 14 and 1 are foreground and background, so the title's cells read back as
        // attribute 1E.
        p.call().windowTitle("Names   ", p.form, 2, 14, 1);
        p.note("title [" + p.textAt(15, 12, 9) + "] " + attrText(p, 15, 12) + " [" + mg.WINDOWTITLETEXT.clipped() + "]");
    });
    EXPECT_EQ(joined(log), "adjusted 14,31\nSHADOW 5 10 12 50 67\nzone 9 21 96 0 1 8 [   Ok   ] toggle [ ] kind 5\n"
                           "title [ Names   ] 1E [Names]\n");
}

// ---- reports ----

TEST_F(FrameworkTest, AKeyPausesTheReportAndEscStopsIt) {
    struct Case {
        const char* what;
        const char* script;
        const char* log;
    };
    // The first digit comes from a call with no key waiting, which does not pause and gives 0. The
    // second comes from the call that finds 'a': 1 if the pause is ended with Esc, 0 for another
    // key.
    const Case cases[] = {
        {"Esc after the pause stops", R"(
expect 10 21 "       Report Paused"
expect 11 21 "Press Any Key to continue - ESC to Quit"
expect 9 27 "    3"
expect 9 46 "   17"
key Esc
)",
         "0\n1\n"},
        {"any other key goes on", R"(
expect 10 21 "       Report Paused"
key b
expect 13 21 " Pause report "
expect 10 21 "Press Any Key To Pause Report"
)",
         "0\n0\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log = passes(c.script, [](TestProgram& p) {
            // The pause window shows these two counters, and the script looks for them
            // right-aligned in five characters.
            p.fwg().REPORTPAGE = 3, p.fwg().REPORTLINE = 17;
            p.note(std::to_string(p.call().reportPause()));
            p.stuff('a');
            p.note(std::to_string(p.call().reportPause()));
            // Without this wait the scenario would be over before the script could check the text
            // shown after the report goes on.
            p.rt().keys().waitKey();   // look at the window
        });
        // Keeps the one-digit results and drops the longer lines logged for the window.
        std::vector<std::string> noted;
        for (const std::string& l : log)
            if (l.size() == 1) noted.push_back(l);
        EXPECT_EQ(joined(noted), c.log) << c.what << "\n" << joined(log);
    }
}

// ---- menus ----

TEST_F(FrameworkTest, HotLettersAreColouredAndGivenTheirColourBack) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        bind::Routine& hilight = p.call().hilightMenu;
        const bind::Arg none = bind::Arg::omitted();
        p.rt().screens().stack.open(p.menu.id());
        // One letter gets a colour of its own, so that the restore can only come out right if each
        // letter's colour was kept separately: 1A for this one, 1E for the other two.
        p.rt().screen().recolour(4, 16, 1, 1, 0x1A);   // "Save"'s S in another colour
        auto attrs = [&](const char* when) {
            p.note(std::string(when) + " " + attrText(p, 4, 16) + " " + attrText(p, 4, 25) + " " + attrText(p, 4, 36));
        };
        // The string holds pairs of bytes, row and column within the menu window. With the
        // window's offset they give the cells that attrs reads: 2 + 2 = row 4, and 12 + 4, 21 + 4
        // and 32 + 4 = columns 16, 25 and 36. This call gives the positions and the next one,
        // without arguments, does the colouring.
        hilight(std::string("\x02\x0C\x02\x15\x02\x20  "), p.menu);
        hilight();
        attrs("coloured");
        hilight();   // once more: the red is not taken for the colour to give back
        // An empty third argument asks for the restore; the first two are omitted, so the
        // positions given earlier still apply.
        hilight(none, none, "");
        attrs("restored");
        // An empty list replaces the earlier positions. Colouring and restoring then touch no
        // cell, and the 1A set just below must stay as it is.
        hilight("");
        p.rt().screen().recolour(4, 16, 1, 1, 0x1A);
        hilight();
        hilight(none, none, "");
        attrs("no positions");
    });
    EXPECT_EQ(joined(log), "coloured 14 14 14\nrestored 1A 1E 1E\nno positions 1A 1E 1E\n")
        << "the restore gives every letter the colour it had before";
}

TEST_F(FrameworkTest, TheChosenItemIsNamedAndKeptMarked) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        p.rt().screens().stack.open(p.menu.id());
        p.rt().screens().loop.select(2);
        p.call().persistMenu(p.g().MENUHOT, p.menu, 2, 2);
        p.note("hot [" + p.mg().HOTNAME.clipped() + "]");
        // Item 9 lies past the end of the list, so the call leaves HOTNAME alone and the name from
        // the call before is still there.
        p.call().persistMenu(p.g().MENUHOT, p.menu, 2, 9);
        p.note("past the list [" + p.mg().HOTNAME.clipped() + "]");
        p.mg().HOTCLASS = 3;
        // The colours 15 and 0 give attribute 0F. Columns 25 and 28 have it and column 29 still
        // has 1E, so the marking stops with the item's last character.
        p.call().rehilight(p.g().MENUHOT, p.menu, 15, 0);
        p.note(std::to_string(p.mg().HOTROW) + "," + std::to_string(p.mg().HOTCOL) + " " + attrText(p, 4, 25) +
               attrText(p, 4, 28) + attrText(p, 4, 29));
    });
    EXPECT_EQ(joined(log), "hot [Save]\npast the list [Save]\n5,26 0F0F1E\n");
}

TEST_F(FrameworkTest, ToggleFieldsAreCheckBoxesOrRadioGroups) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        mouse::MouseGroup mg = p.mg();
        // Works out from the hot list which fields are check boxes: field 4 is one and field 5 is
        // not. assignMenu depends on this to choose between flipping a mark and storing a name, so
        // it has to come first.
        p.call().initToggle(p.g().MENUHOT);
        p.note("check " + std::to_string(mg.TOGGLEISCHECK[4]) + std::to_string(mg.TOGGLEISCHECK[5]));
        p.g().CHECK = "X";
        // With no click and no Space the call only takes up the variable's present value, so the X
        // stays.
        p.call().assignMenu(4, p.g().CHECK);
        p.note("loaded [" + p.g().CHECK.str() + "]");
        // A click on field 4 turns the X into a blank.
        mg.HOTKIND = 4;
        p.call().assignMenu(4, p.g().CHECK);
        p.note("clicked [" + p.g().CHECK.str() + "]");
        // For a radio group the variable receives the name of the clicked item, not a mark.
        mg.HOTKIND = 5, mg.HOTCLASS = 2, mg.HOTNAME = "Blue";
        p.call().assignMenu(5, p.g().CHOSEN);
        p.note("radio [" + p.g().CHOSEN.clipped() + "]");
        // Space without a click does not choose in a radio group, so Blue stays although HOTNAME
        // now says Red.
        mg.HOTKIND = 0, mg.KEY = ' ', mg.HOTNAME = "Red";
        p.call().assignMenu(5, p.g().CHOSEN);
        p.note("space [" + p.g().CHOSEN.clipped() + "]");
    });
    EXPECT_EQ(joined(log), "check 10\nloaded [X]\nclicked [ ]\nradio [Blue]\nspace [Blue]\n");
}

TEST_F(FrameworkTest, SpaceOnACheckBoxFieldFlipsIt) {
    // Three Enters bring the cursor to field 4, and the two Spaces then set the mark and take it
    // away again.
    std::vector<std::string> log = passes("key Enter\nkey Enter\nkey Enter\nkey Space\nkey Space", [](TestProgram& p) {
        p.call().openScreen(p.form, 0, p.g().HOTLIST);   // a new window starts with no toggles
        p.call().initToggle(p.g().MENUHOT);
        for (int pass = 1; pass <= 5; ++pass) {
            // Space is made an alert key before each acceptTest so that it ends the pass and comes
            // back in KEY, where assignMenu looks for it.
            p.rt().screens().loop.alert(' ');
            p.call().acceptTest(p.g().JUMP);
            p.call().assignMenu(4, p.g().CHECK);
            // n4 in both notes shows that flipping the box does not move the cursor on.
            if (p.mg().KEY == ' ') p.note("[" + p.g().CHECK.str() + "] n" + std::to_string(p.rt().screens().loop.nextField()));
        }
    });
    EXPECT_EQ(joined(log), kFormOpened + "[X] n4\n[ ] n4\n");
}

// ---- browse tables ----

const std::vector<std::pair<std::string, int>> kNames = {{"TAYLOR", 1}, {"SMITH", 1}, {"ADAMS", 2},
                                                          {"SMYTHE", 3}, {"SMALL", 1}, {"ZED", 2}};

TEST_F(FrameworkTest, TheEmptyTableWindowOffersAddAndExit) {
    struct Case {
        const char* what;
        const char* keys;
        int okAllowed;
        int mouseRow, mouseCol;
        const char* log;   // result and KEY
    };
    // The first number is the answer: 0 to add, 2 to leave, 3 for OK. Add also sets KEY to 9
    // whichever way it was chosen. When OK is not allowed, Ctrl-Enter is treated like any unknown
    // key, which is why the last case logs two chirps, one for x and one for Ctrl-Enter.
    const Case cases[] = {
        {"Esc exits", "key Esc", 0, 0, 0, "2 256"},
        {"Ins adds", "key Ins", 0, 0, 0, "0 9"},
        {"Enter on the Add button adds", "key Enter", 0, 15, 40, "0 9"},
        {"OK when allowed", "key Ctrl-Enter", 1, 0, 0, "3 280"},
        {"another key chirps and waits again", "key x\nkey Ctrl-Enter\nkey Ctrl-Esc", 0, 0, 0, "CHIRP\nCHIRP\n2 279"},
    };
    for (const Case& c : cases) {
        const std::string script = std::string("expect 9 30 \"This table is empty.\"\nexpect 15 38 \"  Add  \"\n") + c.keys;
        std::vector<std::string> log = passes(script, [&](TestProgram& p) {
            p.rt().screens().stack.open(p.form.id());
            // Enter acts on the button under the pointer, so the position is set before the window
            // opens. Row 15, column 40 lies on "  Add  ", which starts at column 38.
            p.mg().MOUSEROW = int16_t(c.mouseRow), p.mg().MOUSECOL = int16_t(c.mouseCol);
            const int64_t r = p.call().emptyTable(p.form, p.g().HOTLIST, c.okAllowed);
            p.note(std::to_string(r) + " " + std::to_string(p.mg().KEY));
        });
        std::vector<std::string> noted;
        for (const std::string& l : log)
            if (l.rfind("SHADOW", 0) != 0 && l.rfind("SETCLMGROUP", 0) != 0) noted.push_back(l);
        EXPECT_EQ(joined(noted), std::string(c.log) + "\n") << c.what;
    }
}

TEST_F(FrameworkTest, TheLocatorFindsTheFirstNameStartingWithWhatWasTyped) {
    // Each burst of typing is one search; a pause longer than 0.35 s ends it.
    std::vector<std::string> log = passes(R"(
type "SM"
wait 1
type "I"
wait 1
key Backspace
key Backspace
key Backspace
wait 1
type "ZZ"
wait 1
key Left
wait 1
type "ABCDEFGHIJKL"
wait 1
)",
                                          [](TestProgram& p) {
                                              p.fill(kNames);
                                              p.rt().screens().stack.open(p.form.id());
                                              p.mg().NEWSEARCH = 1;
                                              p.call().locator(p.g().LEN, 3, p.g().MAXLEN, 5, p.file, "TT:KNAME",
                                                               p.g().FOUND, p.g().RECORD.NAME);
                                              p.note("new " + std::to_string(p.g().LEN) + " " + std::to_string(p.g().MAXLEN));
                                              p.mg().NEWSEARCH = 0;
                                              // One round for each burst: SM, I, three Backspaces,
                                              // ZZ, Left and the long text. The Backspaces empty
                                              // the search and Left drops it, and both give 0 with
                                              // FOUND unchanged, so the same name is noted again.
                                              for (int burst = 1; burst <= 6; ++burst) {
                                                  p.rt().keys().waitKey();
                                                  const int64_t r = p.call().locator(p.g().LEN, 3, p.g().MAXLEN, 5, p.file,
                                                                                     "TT:KNAME", p.g().FOUND, p.g().RECORD.NAME);
                                                  // FOUND holds a record pointer. The record is read
                                                  // again so that the name noted is the one it points
                                                  // at, whatever the search left in the buffer.
                                                  p.file->getRecord(p.g().FOUND);
                                                  p.note(std::to_string(r) + " [" + p.textAt(8, 20, 10) + "] " +
                                                         p.g().RECORD.NAME.clipped());
                                              }
                                          });
    EXPECT_EQ(joined(log), "new 0 10\n1 [SM        ] SMALL\n1 [SMI       ] SMITH\n0 [          ] SMITH\n"
                           "1 [ZZ        ] ZED\n0 [          ] ZED\n1 [ABCDEFGHIJ] ADAMS\n")
        << "past the last name the last record is found; the display's ten characters are kept";
}

TEST_F(FrameworkTest, LookupsReadTheRelatedRecordOrAskForASelection) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        p.fill(kNames);
        // On a match the wanted field is copied into F4 and LOOKUPERROR is 0. For NOBODY, F4 is
        // blanked, so the SMITH of the first call cannot be mistaken for an answer, and
        // LOOKUPERROR is 35.
        p.call().lookup(p.g().F4, p.g().RECORD.NAME, p.g().RECORD.NAME, "SMITH", p.file, "TT:KNAME");
        p.note("[" + p.g().F4.clipped() + "] " + std::to_string(p.fwg().LOOKUPERROR));
        p.call().lookup(p.g().F4, p.g().RECORD.NAME, p.g().RECORD.NAME, "NOBODY", p.file, "TT:KNAME");
        p.note("[" + p.g().F4.clipped() + "] " + std::to_string(p.fwg().LOOKUPERROR));
        p.fwg().EXITSTATE = 2;
        for (const char* value : {"ADAMS", "", "NOBODY"}) {
            // ADAMS exists, so the result is 0 and EXITSTATE stays 2. A blank or unknown value
            // gives 1 and sets EXITSTATE to 4, the state in which buildTable opens a selection
            // list, while FLAG holds 2, the value EXITSTATE had. The loop puts 2 back for the next
            // value.
            const int64_t r = p.call().reqLookup(p.g().RECORD.NAME, value, p.file, "TT:KNAME", p.g().FLAG);
            p.note(std::to_string(r) + " " + std::to_string(p.fwg().EXITSTATE) + " " + std::to_string(p.g().FLAG));
            p.fwg().EXITSTATE = 2;
        }
    });
    EXPECT_EQ(joined(log), "[SMITH] 0\n[] 35\n0 2 0\n1 4 2\n1 4 2\n");
}

TEST_F(FrameworkTest, BuildTablePositionsASelectionListAtTheGivenKey) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        p.fill(kNames);
        p.fwg().EXITSTATE = 4;
        // No record is called SMI, so the table opens at the first name from there on in key
        // order, SMITH.
        p.g().RECORD.NAME = "SMI";
        const int64_t r = p.call().buildTable(p.g().FOUND, p.file, "TT:KNAME", p.g().FLAG);
        p.file->getRecord(p.g().FOUND);
        p.note(std::to_string(r) + " " + p.g().RECORD.NAME.clipped() + " mode " + std::to_string(p.g().FLAG));
        // Outside a selection the answer follows REDRAWREQUEST: 3 gives 2, and 1 gives 3.
        p.fwg().EXITSTATE = 0;
        p.mg().REDRAWREQUEST = 3;
        p.note(std::to_string(p.call().buildTable(p.g().FOUND, p.file, "TT:KNAME", p.g().FLAG)));
        p.mg().REDRAWREQUEST = 1;
        p.note(std::to_string(p.call().buildTable(p.g().FOUND, p.file, "TT:KNAME", p.g().FLAG)));
    });
    EXPECT_EQ(joined(log), "1 SMITH mode 1\n2\n3\n");
}

TEST_F(FrameworkTest, TableScrollMovesTheLineAndShiftsItsBits) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        auto scroll = [&](int key, int flag, int shift) {
            p.mg().KEY = int16_t(key);
            const int64_t r = p.call().tableScroll(2, 2, 5, 20, 1, p.g().TAG, p.g().LINE, p.g().LAST, flag, p.g().BITS,
                                                   shift, 1);
            p.note(std::to_string(r) + " line " + std::to_string(p.g().LINE) + " bits " + std::to_string(p.g().BITS));
        };
        p.g().LINE = 1, p.g().LAST = 2, p.g().BITS = 4;
        scroll(286, 0, 0);   // up at the top: a beep
        scroll(285, 0, 0);
        scroll(285, 0, 0);   // down at the last: a beep
        // With the flag on, the call answers 1 and shifts BITS while the line stays. -1 moves the
        // bits down, so 4 becomes 2. A count as large as 40 must give 0; a plain C++ shift by the
        // type's width or more is undefined, so the count cannot be used unchecked.
        scroll(0, 1, -1);
        scroll(0, 1, 40);
    });
    EXPECT_EQ(joined(log), "0 line 1 bits 4\n0 line 2 bits 4\n0 line 2 bits 4\n1 line 2 bits 2\n1 line 2 bits 0\n");
}

// ---- tagging ----

TEST_F(FrameworkTest, TagsToggleAndClearOverTheTagTable) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        p.fill(kNames);
        mouse::MouseGroup mg = p.mg();
        // Notes the current record's mark and then clears CHANGED, so each note tells what its own
        // step did and not what an earlier one left.
        auto state = [&](const char* what) {
            p.note(std::string(what) + " [" + p.call().tagMark(p.file, p.g().TAG, p.g().TAG.RECNO) + "] changed " +
                   std::to_string(p.g().CHANGED));
            p.g().CHANGED = 0;
        };
        p.file->getRecord(2);
        // With nothing tagged yet, the call tags the current record and sets FLAG to 1; this is
        // why the first Space below removes a mark. Later, when a tag exists, the same call gives
        // 0.
        p.call().qvagCheck(p.g().FLAG, p.file, p.g().TAG, p.g().TAG.RECNO);
        p.note("check tagged " + std::to_string(p.g().FLAG));
        mg.KEY = ' ';
        // Space flips the mark and types 20480, 5000 hex, which is the Down key, so a list moves
        // on to the next record. The Ctrl-F4 command below flips the mark without typing anything.
        p.call().qvagKey(p.file, p.g().CHANGED, p.g().TAG, p.g().TAG.RECNO);
        state("space untags");
        p.call().qvagKey(p.file, p.g().CHANGED, p.g().TAG, p.g().TAG.RECNO);
        state("space tags");
        // KEY 12 says that a command was given, and HOTWORD says which one; both must be set
        // before qvagKey is called.
        mg.KEY = 12, mg.HOTWORD = "CTRL_F4";
        p.file->getRecord(3);
        p.call().qvagKey(p.file, p.g().CHANGED, p.g().TAG, p.g().TAG.RECNO);
        state("ctrl-f4 tags");
        p.call().qvagCheck(p.g().FLAG, p.file, p.g().TAG, p.g().TAG.RECNO);
        p.note("check with tags " + std::to_string(p.g().FLAG));
        mg.HOTWORD = "CTRL_A";
        p.note("all " + std::to_string(p.call().qvagKey(p.file, p.g().CHANGED, p.g().TAG, p.g().TAG.RECNO)));
        mg.HOTWORD = "CTRL_U";
        p.call().qvagKey(p.file, p.g().CHANGED, p.g().TAG, p.g().TAG.RECNO);
        state("ctrl-u untags all");
        // Record 2 was tagged earlier and is not the one current during Ctrl-U, so its blank mark
        // shows that the whole table was cleared.
        p.file->getRecord(2);
        state("record 2 after ctrl-u");
        p.call().qvagKey(p.file, p.g().CHANGED, p.g().TAG, p.g().TAG.RECNO);
        state("ctrl-u with nothing tagged");
    });
    // FB is the check mark in the PC's character set. The last line shows that Ctrl-U reports a
    // change even when there was nothing to untag.
    EXPECT_EQ(joined(log), "check tagged 1\nKEYSTUFF 20480\nspace untags [ ] changed 1\nKEYSTUFF 20480\n"
                           "space tags [\xFB] changed 1\nctrl-f4 tags [\xFB] changed 1\ncheck with tags 0\nall 1\n"
                           "ctrl-u untags all [ ] changed 1\nrecord 2 after ctrl-u [ ] changed 0\n"
                           "ctrl-u with nothing tagged [ ] changed 1\n");
}

TEST_F(FrameworkTest, AClickInTheTagColumnOrAShiftKeyTypesCtrlF4) {
    std::vector<std::string> log = passes("hold Shift\nkey a", [](TestProgram& p) {
        // The column is given by its top-left corner 2,2, and row 6, column 3 lies in it, so
        // Ctrl-F4 is typed: 24832 is 6100 hex. At column 9 the pointer is beside it and nothing is
        // logged.
        p.mg().MOUSEROW = 6, p.mg().MOUSECOL = 3;
        p.call().qvagButton(2, 2, 5, 10, p.file);   // in the column
        p.mg().MOUSECOL = 9;
        p.call().qvagButton(2, 2, 5, 10, p.file);   // beside it
        // The first call put Ctrl-F4 in the keyboard buffer. Unless it is removed, waitKey would
        // take that key and not the script's a, and Shift would not yet be held. The last call
        // then acts on Shift alone, as the pointer is still beside the column.
        p.rt().keys().flush();
        p.rt().keys().waitKey();                    // Shift is held from here
        p.call().qvagButton(2, 2, 5, 10, p.file);
        p.note("done");
    });
    EXPECT_EQ(joined(log), "CLEARDOUBLE\nKEYSTUFF 24832\nCLEARDOUBLE\nKEYSTUFF 24832\ndone\n");
}

// Space tags SMITH and moves on, so SMYTHE comes to the top. S then jumps to SMALL, the first name
// with that letter, and the tagged SMITH is seen below it. Backspace takes the S away first, or
// the next letter would make the search SA. The click at 13,30 tags as Space does, and the one at
// 13,45 leaves.
TEST_F(FrameworkTest, ExampleListAddsToAnEmptyFileOpensAtARecordJumpsTagsAndLooksUp) {
    // The example program opened at SMITH, through the real mouse library.
    Outcome o = runOnPc(dir.string(), R"s(
expect 9 30 "This table is empty."
key Ins
expect 5 22 "Find:"
expect 7 22 "  SMITH"
expect 8 22 "  SMYTHE"
expect 10 22 "  ZED"
key Space
expect 7 22 "  SMYTHE"
type "S"
wait 1
expect 5 28 "S "
expect 7 22 "  SMALL"
expect 8 22 "√ SMITH"
key Enter
expect 12 22 "(no related record)"
key Backspace
wait 1
type "A"
wait 1
expect 7 22 "  ADAMS"
key Enter
expect 12 22 "Related: SMITH"
click 13 30
expect 7 22 "  SMALL"
type "A"
wait 1
expect 7 22 "√ ADAMS"
click 13 45
expect-exit 0
)s",
                        [](vpc::Pc& pc) { return framework::example::ExampleProgram(pc, "SMITH").run(); });
    EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
}

// ---- program control ----

TEST_F(FrameworkTest, PseudoCommandsTypeKeysOrNameTheItemAndNeverReachTheHost) {
    struct Case {
        const char* command;
        const char* expected;   // what the doubles and the scenario noted
    };
    // A number after the underscore is typed as that key word: 7178 is 1C0A hex, Ctrl-Enter, and
    // arrives as key 280. 99999 is above 65535, more than a 16-bit key word holds, so it only
    // chirps. A name after $ is put in capitals, without its extension, into both HOTNAME and
    // HOTWORD.
    const Case cases[] = {
        {"_CANCEL.COM", "KEYSTUFF2 _CANCEL.COM\n"},
        {"_7178.COM", "KEYSTUFF 7178\nkey 280\n"},
        {"_WORKTAG.COM", "KEYSTUFF 7181\nkey 257\nworktag SMITH\n"},
        {"_HELPME.COM", "EXEC HELPME\n"},
        {"_99999.COM", "CHIRP\n"},
        {"$Print.TXT", "hot PRINT/PRINT\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log = passes("", [&](TestProgram& p) {
            // _WORKTAG.COM copies this word to WORKTAGWORD before it types Enter; the $ form
            // overwrites it.
            p.mg().HOTWORD = "SMITH";
            p.call().qvRun(c.command);
            // The script is empty, so waiting without first asking keyWaiting would find no input
            // in the cases that type nothing.
            if (p.rt().keys().keyWaiting()) p.note("key " + std::to_string(p.rt().keys().waitKey()));
            if (p.fwg().WORKTAGWORD != "") p.note("worktag " + p.fwg().WORKTAGWORD.clipped());
            if (p.mg().HOTNAME != "") p.note("hot " + p.mg().HOTNAME.clipped() + "/" + p.mg().HOTWORD.clipped());
        });
        EXPECT_EQ(joined(log), c.expected) << c.command;
    }
}

TEST_F(FrameworkTest, ARealProgramRunsWithTheMouseLibrariesShutDownAroundIt) {
    std::vector<std::string> log = passes("", [](TestProgram& p) { p.call().qvRun("true", 1); });
    // The order matters: both mouse libraries are shut down before the other program gets the
    // screen, and they are started again, with the files opened, only after it is done. The first
    // MOUSERESET belongs to the shutdown and the second to the restart.
    EXPECT_EQ(joined(log), "MOUSEEXIT2\nZULMOUSE_OFF\nMOUSERESET\nMOUSERESET\nZULMOUSE_ON ABCDEFGHIJKLMNO\nG_OPENFILES\n");
}

TEST_F(FrameworkTest, CallKeepsTheInterApplicationAreaAndChainEndsTheProgram) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        vpc::Memory& m = p.rt().memory();
        // 4F0 hex is the start of the BIOS area through which programs pass data to each other.
        // The mark 5A hex, 90 in the note, must come through qvCall unchanged.
        m.write8(0x4F0, 0x5A);
        p.call().qvCall("true", 1);
        p.note("area " + std::to_string(m.read8(0x4F0)));
        // qvChain does not return, so its part of the log stops after the shutdown lines.
        p.call().qvChain("true", 1);
        p.note("not reached");
    });
    const std::string around = "MOUSEEXIT2\nZULMOUSE_OFF\nMOUSERESET\n";
    EXPECT_EQ(joined(log), around + "MOUSERESET\nZULMOUSE_ON ABCDEFGHIJKLMNO\nG_OPENFILES\narea 90\n" + around)
        << "the chained program replaces this one: nothing starts again after it";
}

TEST_F(FrameworkTest, AProgramTheProgramDoesNotListIsRefused) {
    std::vector<std::string> log = passes(R"(
expect 12 32 "Can't Run rm -rf /"
key Enter
)",
                                          [](TestProgram& p) {
                                              p.call().qvRun("rm -rf /", 1);
                                              p.note("back");
                                          });
    // No mouse shutdown is logged: the command is turned down before anything is prepared for it,
    // and the caller goes on after the message.
    EXPECT_EQ(joined(log), "back\n");
}

// ---- data files ----

TEST_F(FrameworkTest, AMissingFileIsCreatedOnlyWhenAskedAndTheRequestIsUsedUp) {
    // Created on request; then, with the request used up, a missing file
    // stops with the runtime's text and the name, and the program ends.
    Outcome o = runScenario(dir.string(), R"(
expect 12 30 "File Not Found in TAGS"
key Enter
expect-exit 0
)",
                            [](TestProgram& p) {
                                p.fwg().CREATEMISSING = 1;
                                p.call().open1File(p.file, "TAGS");
                                p.note("created " + std::to_string(p.file->isOpen()) + " " +
                                       std::to_string(p.fwg().CREATEMISSING));
                                // Closed and then deleted on the host, so that the second
                                // open1File meets an absent file with CREATEMISSING already back
                                // at 0.
                                p.file->close();
                                std::filesystem::remove(std::filesystem::path(p.file->hostPath()));
                                p.call().open1File(p.file, "TAGS");
                                p.note("not reached");
                            });
    EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
    EXPECT_EQ(joined(o.log), "created 1 0\n");
}

TEST_F(FrameworkTest, KeysThatDoNotMatchAreRebuiltAndTheFileOpened) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        // nameKeyOnly stands for the same data file with a different set of keys. A file made
        // through it has records that p.file can read and keys that do not match, which is what
        // makes open1File rebuild.
        p.nameKeyOnly->create();
        p.nameKeyOnly->open(rt::OpenMode::Exclusive);
        p.g().RECORD.NAME = "ALPHA";
        p.nameKeyOnly->add();
        // The rebuild needs the file to itself, so this handle has to be closed first. The count
        // of 1 in the note shows that ALPHA came through the rebuild.
        p.nameKeyOnly->close();
        p.call().open1File(p.file, "TAGS");
        p.note(std::to_string(p.file->isOpen()) + " " + std::to_string(p.file->records()) + " [" +
               p.textAt(25, 13, 31) + "]");
    });
    EXPECT_EQ(joined(log), "1 1 [REBUILDING KEY  FILES FOR: TAGS]\n");
}

TEST_F(FrameworkTest, KeysAnotherProgramHoldsOpenAreNotRebuiltAndTheCreateRequestIsUsedUp) {
    std::vector<std::string> log = passes(R"(
expect 12 23 "NEED EXCLUSIVE ACCESS TO REBUILD KEY"
key Enter
)",
                                          [](TestProgram& p) {
                                              p.nameKeyOnly->create();
                                              // Left open on purpose: this second user denies the
                                              // exclusive access the rebuild needs.
                                              p.nameKeyOnly->open(rt::OpenMode::Shared);   // another user
                                              p.fwg().CREATEMISSING = 1;
                                              p.call().open1File(p.file, "TAGS");
                                              // The file stays closed, and CREATEMISSING is 0
                                              // although nothing was created, so the request
                                              // cannot carry over to the next file opened.
                                              p.note(std::to_string(p.file->isOpen()) + " " +
                                                     std::to_string(p.fwg().CREATEMISSING));
                                          });
    EXPECT_EQ(joined(log), "0 0\n");
}

TEST_F(FrameworkTest, ChangedOrDeletedParentKeysReachEveryChild) {
    struct Case {
        const char* what;
        int request;
        int oldKey, newKey;
        const char* childKey;   // null: walk in record order
        const char* records;
    };
    // A, B and D have parent 1. The change to 3 along the child key is the hard one: each
    // rewritten child moves behind C in the very order being walked, so a walk that simply went on
    // from the record just written would pass over the remaining ones. All three must still be
    // reached, and E, which had 3 already, stays.
    const Case cases[] = {
        {"change in record order", 2, 1, 5, nullptr, "A:5 B:5 C:2 D:5 E:3"},
        {"change along the child key", 2, 1, 5, "TT:KPARENT", "A:5 B:5 C:2 D:5 E:3"},
        {"change to a value after others in key order", 2, 1, 3, "TT:KPARENT", "A:3 B:3 C:2 D:3 E:3"},
        {"delete in record order", 3, 1, 0, nullptr, "C:2 E:3"},
        {"delete along the child key", 3, 1, 0, "TT:KPARENT", "C:2 E:3"},
        {"no change of the value", 2, 1, 1, "TT:KPARENT", "A:1 B:1 C:2 D:1 E:3"},
        {"adding", 1, 1, 5, "TT:KPARENT", "A:1 B:1 C:2 D:1 E:3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log = passes("", [&](TestProgram& p) {
            p.fill({{"A", 1}, {"B", 1}, {"C", 2}, {"D", 1}, {"E", 3}});
            p.fwg().EXITSTATE = int16_t(c.request);
            p.g().OLDKEY = int16_t(c.oldKey);
            p.g().NEWKEY = int16_t(c.newKey);
            // Leaving the key out makes refInt go through the file in record order.
            if (c.childKey) p.call().refInt(p.g().OLDKEY, p.g().NEWKEY, p.g().RECORD.PARENT, p.file, c.childKey);
            else p.call().refInt(p.g().OLDKEY, p.g().NEWKEY, p.g().RECORD.PARENT, p.file);
            p.note(p.records());
        });
        // Only a delete or a change to a different value opens the progress window. When adding,
        // or when old and new are both 1, no SHADOW is logged and the records stay as they were.
        const bool changes = c.request != 1 && (c.request == 3 || c.oldKey != c.newKey);
        EXPECT_EQ(joined(log), (changes ? "SHADOW 10 18 4 44 3\n" : "") + std::string(c.records) + "\n") << c.what;
    }
}

TEST_F(FrameworkTest, ACascadeThatCannotRewriteAChildStopsInsteadOfGoingRound) {
    // Renaming A to B along the unique name key: the rewrite is refused.
    std::vector<std::string> log = passes(R"(
expect 12 30 "Creates Duplicate Key"
key Enter
)",
                                          [](TestProgram& p) {
                                              p.fill({{"A", 1}, {"B", 1}});
                                              p.fwg().EXITSTATE = 2;
                                              // F3 is the old value and F4 the new one. B is
                                              // already taken in the unique name key, so the
                                              // rewrite of A must fail.
                                              p.g().F3 = "A", p.g().F4 = "B";
                                              p.call().refInt(p.g().F3, p.g().F4, p.g().RECORD.NAME, p.file, "TT:KNAME");
                                              p.note(p.records());
                                          });
    // After the refusal A still matches the old value, so a cascade that looked for it again would
    // find it for ever. Only the last entry is compared, because the window calls are logged ahead
    // of it.
    EXPECT_EQ(log.back(), "A:1 B:1");
}

TEST_F(FrameworkTest, WithoutAChildFieldRefIntRemembersTheParentsValue) {
    std::vector<std::string> log = passes("", [](TestProgram& p) {
        p.g().NEWKEY = 7;
        // With just two arguments there is no child to walk: the present value is copied into
        // OLDKEY, ready to serve as the old value in a later cascade.
        p.call().refInt(p.g().OLDKEY, p.g().NEWKEY);
        p.note(std::to_string(p.g().OLDKEY));
    });
    EXPECT_EQ(joined(log), "7\n");
}

}  // namespace
}  // namespace fwtest
