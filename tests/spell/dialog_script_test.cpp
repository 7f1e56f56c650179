// The spell check end to end: the demo's full-screen editor with a
// paragraph of known misspellings typed after its text, checked with
// Ctrl-Z, and every button, key and click of the "Spelling" dialog, the
// user word list across checks and runs, replacements re-flowing their
// paragraph, and the engine stopped on every way out.
#include <gtest/gtest.h>

#include <fstream>

#include "dialog_fixture.h"

namespace spell::testing {
namespace {

using Words = std::vector<std::string>;

TEST_F(SpellCheckScript, EachButtonKeyAndClickOfTheDialog) {
    useTestDictionary();
    struct Case {
        const char* what;
        std::string keys;   // after the dialog came up on "Thsi"
        const char* line;   // the paragraph afterwards
        Words asked;
    };
    const std::string thsi = asked("Thsi"), caat = asked("caat");
    const Case cases[] = {
        {"Ignore, twice", alt('i') + caat + alt('i'), "Thsi caat sat", {"Thsi", "caat"}},
        {"Replace with the first suggestion", "key Down Down\nexpect 6 18 \"Replacement Word:This\"\n" + alt('r') + caat +
                                                  "key Esc\n",
         "This caat sat", {"Thsi", "caat"}},
        {"Enter on a suggestion", "key Down Down Down\nkey Enter\n" + caat + "key Esc\n", "The caat sat", {"Thsi", "caat"}},
        {"Ctrl-Enter on a suggestion", "key Down Down Down Down\nkey Ctrl-Enter\n" + caat + "key Esc\n", "These caat sat",
         {"Thsi", "caat"}},
        {"Tab moves as Down does", "key Tab Tab\n" + alt('r') + caat + "key Esc\n", "This caat sat", {"Thsi", "caat"}},
        {"Enter with the word unchanged stays", "key Enter\n" + thsi + "key Esc\n", "Thsi caat sat", {"Thsi"}},
        {"Replace with the word unchanged ignores it", alt('r') + caat + "key Esc\n", "Thsi caat sat", {"Thsi", "caat"}},
        {"a typed replacement", "key Down\ntype \"Thus\"\nexpect 6 18 \"Replacement Word:Thus \"\n" + alt('r') + caat +
                                    "key Esc\n",
         "Thus caat sat", {"Thsi", "caat"}},
        {"Esc stops the check", "key Esc\n", "Thsi caat sat", {"Thsi"}},
        {"Cancel stops the check", alt('c'), "Thsi caat sat", {"Thsi"}},
        {"a click on Cancel", "click 20 52\n", "Thsi caat sat", {"Thsi"}},
        {"a click on Ignore", "click 10 52\n" + caat + "key Esc\n", "Thsi caat sat", {"Thsi", "caat"}},
        {"a click on a suggestion chooses it", "click 11 20\nexpect 6 18 \"Replacement Word:These\"\n" + alt('r') + caat +
                                                   "key Esc\n",
         "These caat sat", {"Thsi", "caat"}},
        {"a double click on a suggestion replaces", "dblclick 10 20\n" + caat + "key Esc\n", "The caat sat",
         {"Thsi", "caat"}},
        {"two clicks a second apart only choose", "click 10 20\nwait 1\nclick 12 20\n" + thsi +
                                                       "expect 6 18 \"Replacement Word:That\"\nkey Esc\n",
         "Thsi caat sat", {"Thsi"}},
        {"a suggestion takes no typing", "key Down Down\ntype \"xy\"\nexpect 9 18 \"This \"\n"
                                         "expect 6 18 \"Replacement Word:This \"\n" + alt('r') + caat + "key Esc\n",
         "This caat sat", {"Thsi", "caat"}},
        {"an empty suggestion leaves the replacement", "key Down Down Down Down Down Down\n"
                                                       "expect 6 18 \"Replacement Word:That\"\n" + alt('r') + caat +
                                                       "key Esc\n",
         "That caat sat", {"Thsi", "caat"}},
        {"F1 shows the dialog's help (which hides the dialog a while)",
         "key F1\nexpect 3 35 \"Spell Check\"\nkey Esc\n" + thsi + "key Esc\n", "Thsi caat sat", {"Thsi", "Thsi"}},
        {"the Help button types F1", alt('h') + "expect 3 35 \"Spell Check\"\nkey Esc\n" + thsi + "key Esc\n",
         "Thsi caat sat", {"Thsi", "Thsi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passes(checkTyped("Thsi caat sat") + thsi + c.keys);
        EXPECT_EQ(lineStarting("T"), c.line);
        EXPECT_EQ(questions(), c.asked);
    }
}

TEST_F(SpellCheckScript, TheDialogShowsTheWordHighlightedAndItsSuggestions) {
    useTestDictionary();
    passes(checkTyped("it is Thsi") + asked("Thsi") + R"(
expect 6 18 "Replacement Word:Thsi"
expect 8 17 "┌──┤Suggestions├──────────┐"
expect 9 18 "This"
expect 10 18 "The"
expect 11 18 "These"
expect 12 18 "That"
expect 13 18 "                         "
expect 8 49 "add to Dict"
expect 10 51 "Ignore"
expect 12 49 "iGnore all"
expect 14 51 "Replace"
expect 16 49 "replace alL"
expect 18 52 "Help"
expect 20 52 "Cancel"
expect 4 15 "█▀▀▀"
expect 22 15 "█▄▄▄"
expect 2 1 "it is Thsi"
expect-attr 2 1 6 1F
expect-attr 2 7 4 4E
expect-attr 2 11 3 1F
key Esc
)");
    EXPECT_EQ(questions(), Words{"Thsi"});
    EXPECT_EQ(statusText, "Spelling");
    EXPECT_EQ(statusCount, 3) << "it, is and Thsi were checked";
}

TEST_F(SpellCheckScript, TheToolsMenuReachesTheSpellCheck) {
    useTestDictionary();
    passes("expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Enter\nkey Ctrl-PgDn End Enter\ntype \"caat\"\n"
           "click 1 16\nexpect 3 17 \"Spell Check\"\nkey Enter\n" + asked("caat") + "key Esc\n");
    EXPECT_EQ(questions(), Words{"caat"});
}

TEST_F(SpellCheckScript, TheWindowedEditorIsCheckedInItsField) {
    // The information screen's memo area starts at row 3, column 3; its
    // text begins "The Editor in Windowed Mode".
    useTestDictionary();
    passes("expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Right Enter\nexpect 1 3 \"ABOUT VORPEX ED\"\n"
           "key Down\nkey Ctrl-Z\n" + asked("Editor") + "expect-attr 3 7 6 4E\nexpect-attr 3 3 4 70\nkey Esc\n"
           "expect 3 3 \"The Editor in Windowed Mode\"\n");
    EXPECT_EQ(questions(), Words{"Editor"});
}

TEST_F(SpellCheckScript, IgnoreAllAndReplaceAllHoldForTheRestOfTheCheckOnly) {
    useTestDictionary();
    const std::string text = "caat sat caat on caat";
    // Ignore all: the later ones pass; the next check asks again (its
    // start purges the records of this one).
    passes(checkTyped(text) + asked("caat") + alt('g') + "expect 2 1 \"caat sat\"\nkey Ctrl-Z\n" + asked("caat") +
           "key Esc\n");
    EXPECT_EQ(questions(), (Words{"caat", "caat"}));
    EXPECT_EQ(lineStarting("caat"), text);
    // Replace all: every one replaced, only the first asked.
    passes(checkTyped(text) + asked("caat") + "key Down Down\n" + alt('l') + "expect 2 1 \"cat sat cat on cat\"\n");
    EXPECT_EQ(questions(), Words{"caat"});
    EXPECT_EQ(lineStarting("cat"), "cat sat cat on cat");
    // Replace all with the word unchanged is Ignore all.
    passes(checkTyped(text) + asked("caat") + alt('l') + "expect 2 1 \"caat sat\"\n");
    EXPECT_EQ(questions(), Words{"caat"});
    EXPECT_EQ(lineStarting("caat"), text);
}

TEST_F(SpellCheckScript, AddToDictHoldsInLaterChecksAndLaterRuns) {
    useTestDictionary();
    passes(checkTyped("caat sat") + asked("caat") + alt('d') + "expect 2 1 \"caat sat\"\nkey Ctrl-Z\nexpect 2 1 \"caat\"\n");
    EXPECT_EQ(questions(), Words{"caat"});
    // The program's next run keeps the word list.
    passes(checkTyped("sat caat"));
    EXPECT_EQ(lineStarting("sat"), "sat caat");
    EXPECT_EQ(questions(), Words{});
    // A replacement typed before Add to Dict: this one stays, the later
    // ones are replaced without asking, in this check and the next.
    passes(checkTyped("dgo sat dgo") + asked("dgo") + "key Down\ntype \"dog\"\n" + alt('d') +
           "expect 2 1 \"dgo sat dog\"\nkey Ctrl-Z\nexpect 2 1 \"dog sat dog\"\n");
    EXPECT_EQ(questions(), Words{"dgo"});
    EXPECT_TRUE(std::filesystem::exists(start / "data" / "C" / "VELDEMO" / "QVDICT.DAT"));
}

TEST_F(SpellCheckScript, EachCheckStartsByPurgingTheRecordsOfTheLastOne) {
    useTestDictionary();
    // Added for good: caat.  For this check only: dgo and hta, which the
    // next two checks ask about again.
    const std::string again = "key Ctrl-Z\n" + asked("dgo") + alt('g') + asked("hta") + alt('g');
    passes(checkTyped("caat dgo hta") + asked("caat") + alt('d') + asked("dgo") + alt('g') + asked("hta") + alt('g') +
           again + again + "expect 2 1 \"caat dgo hta\"\n");
    EXPECT_EQ(questions(), (Words{"caat", "dgo", "hta", "dgo", "hta", "dgo", "hta"}));
}

TEST_F(SpellCheckScript, AReplacementReflowsItsParagraph) {
    useTestDictionary();
    // The first line is full: the longer replacement sends its last word
    // to the second line.
    std::string first = "Thsi";
    for (int i = 0; i < 18; ++i) first += " sat";
    first += " on";
    ASSERT_EQ(first.size(), 79u);
    passes(checkTyped(first + " dog dogs", "key Up Home\n") + asked("Thsi") + "key Down Down Down Down\n" + alt('r'));
    std::string expected = "These";
    for (int i = 0; i < 18; ++i) expected += " sat";
    EXPECT_EQ(lineStarting("These"), expected);
    EXPECT_EQ(lineStarting("on"), "on dog dogs");
    // A shorter replacement on the second line pulls its words up.
    std::string full = "cat";
    for (int i = 0; i < 19; ++i) full += " sat";
    ASSERT_EQ(full.size(), 79u);
    passes(checkTyped(full + " caaaat dog", "key Up Home\n") + asked("caaaat") + "key Down\ntype \"a\"\n" + alt('r'));
    EXPECT_EQ(lineStarting("cat"), full);
    EXPECT_EQ(lineStarting("a dog"), "a dog");
}

TEST_F(SpellCheckScript, AReplacementKeepsTheFirstLinesIndent) {
    useTestDictionary();
    struct Case {
        const char* what;
        std::string typed;   // the paragraph, and how it was laid out
    };
    const Case cases[] = {
        {"the paragraph margin's (not added twice)",
         "Thsi sat\"\nkey Ctrl-A Down Down\ntype \"3\"\nkey Enter Ctrl-Enter\nexpect 25 1 \"   Thsi sat\"\ntype \""},
        {"typed blanks before the first word", "   Thsi sat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passes(checkTyped(c.typed) + asked("Thsi") + "key Down Down\n" + alt('r') + "expect 2 1 \"   This sat \"\n");
        EXPECT_EQ(lineStarting("   T"), "   This sat");
    }
}

TEST_F(SpellCheckScript, EscTypedAheadStopsTheCheckBetweenLines) {
    useTestDictionary();
    // Keys typed ahead while the dialog is up on line 1: the first suggestion,
    // Enter to replace with it, and Esc, which the walk finds before line 2.
    bool typed = false;
    DialogRunOptions options;
    options.eachWait = [&typed](vpc::Pc& pc) {
        if (typed || screenRow(pc, 5).find("Incorrect   Word:Thsi") == std::string::npos) return;
        typed = true;
        for (uint16_t word : {uint16_t(0x5000), uint16_t(0x5000), uint16_t(0x1C0D), uint16_t(0x011B)}) typeAhead(pc, word);
    };
    // Ctrl is let go before the keys are read (a key with Ctrl would hold it
    // down until the next input, and Esc would read as Ctrl-Esc).
    std::string script = checkTyped("Thsi sat", "key Enter\ntype \"caat sat\"\nkey Up Home\n");
    script.replace(script.find("key Ctrl-Z\n"), 11, "hold Ctrl\nkey z\nrelease Ctrl\n");
    passes(script + "expect 2 1 \"This sat\"\nexpect 3 1 \"caat sat\"\n", options);
    EXPECT_TRUE(typed);
    EXPECT_EQ(lineStarting("Th"), "This sat");
    EXPECT_EQ(lineStarting("caat"), "caat sat");
    EXPECT_EQ(questions(), Words{"Thsi"});
}

TEST_F(SpellCheckScript, AWordLongerThanTheFieldIsNeverCut) {
    useTestDictionary();
    // 30 letters: the dialog and the replacement show its first 25.
    const std::string longWord = "Abcdefghijklmnopqrstuvwxyzabcd";
    const std::string text = longWord + " sat " + longWord;
    passes(checkTyped(text) + asked(longWord.substr(0, 25)) + alt('r') + asked(longWord.substr(0, 25)) + alt('l') +
           "expect 2 1 \"" + longWord + " sat\"\n");
    EXPECT_EQ(lineStarting("Abc"), text) << "Replace and Replace all with the word as shown change nothing";
    EXPECT_EQ(questions(), (Words{longWord.substr(0, 25), longWord.substr(0, 25)}));
}

TEST_F(SpellCheckScript, AnEngineThatWillNotStartLeavesTextAndListAlone) {
    // A dictionary in the current directory without its index: the path
    // found is kept for the next check, even once the file is gone (the
    // shipped dictionary in the program's folder is not looked for).
    std::ofstream(start / "QVDICT.D") << "not a dictionary";
    DialogRunOptions options;
    options.eachWait = [this](vpc::Pc& pc) {
        if (screenRow(pc, 10).find("SPELL LEM INIT ERROR:") != std::string::npos) std::filesystem::remove(start / "QVDICT.D");
    };
    auto warning = [](const std::string& message) {
        return "expect 10 20 \"SPELL LEM INIT ERROR:\"\nexpect 11 20 \"" + message + "\"\n";
    };
    passes(checkTyped("Thsi caat") + warning("Can not open the dictionary index file.") + "key Enter\nkey Ctrl-Z\n" +
               warning("Can not open the dictionary data file.") + "key Enter\n",
           options);
    EXPECT_EQ(questions(), Words{});
    EXPECT_EQ(lineStarting("Thsi"), "Thsi caat");
    EXPECT_FALSE(std::filesystem::exists(start / "data" / "C" / "VELDEMO" / "QVDICT.DAT")) << "the list is not opened";
}

TEST_F(SpellCheckScript, TheEngineStopsOnEveryWayOut) {
    // The shipped dictionary, found in the program's folder, with so
    // little conventional memory that its blocks go to expanded memory;
    // the marker file DEBUG arms the quit key (Alt-X).
    struct Case {
        const char* what;
        std::string keys;   // after the dialog came up on "Thsi", or the stop box
        bool listIsADirectory;
        bool programEnds;
    };
    const std::string thsi = asked("Thsi");
    const Case cases[] = {
        {"Esc", thsi + "key Esc\n", false, false},
        {"Cancel", thsi + alt('c'), false, false},
        {"the end of the text", thsi + alt('i') + "expect 2 1 \"Thsi is\"\n", false, false},
        {"a replacement, then the end", thsi + "key Down Down\n" + alt('r') + "expect 2 1 \"This is\"\n", false, false},
        {"the quit key", thsi + "key Alt-X\nexpect-exit\n", false, true},
        {"Esc at the stop box", "expect 12 27 \"Access Denied in QVDICT.DAT\"\nkey Esc\nexpect-exit\n", true, true},
        {"Enter at the stop box", "expect 12 27 \"Access Denied in QVDICT.DAT\"\nkey Enter\nexpect-exit\n", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start = dir.path() / ("run" + std::to_string(++n));
        const std::filesystem::path folder = start / "data" / "C" / "VELDEMO";
        std::filesystem::create_directories(folder);
        std::ofstream(start / "DEBUG") << "";
        if (c.listIsADirectory) std::filesystem::create_directory(folder / "QVDICT.DAT");
        DialogRunOptions options;
        options.setup = [](vpc::Settings& s) { s.conventionalKiB = 320; };
        passes(checkTyped("Thsi is") + c.keys, options);
        ASSERT_FALSE(waits.empty());
        // Only the engine takes expanded memory: the waits with pages
        // taken are the check's, the one before them is in the editor.
        const unsigned pages = waits.front().emsFree;
        size_t first = 0;
        while (first < waits.size() && waits[first].emsFree == pages) ++first;
        ASSERT_LT(first, waits.size()) << "the engine never ran with its blocks in expanded memory";
        ASSERT_GT(first, 0u);
        const Wait& before = waits[first - 1];
        EXPECT_GT(waits[first].handles, before.handles) << "the engine holds its data file";
        // Afterwards both are back: in the editor, or once the program ended.
        if (!c.programEnds) {
            EXPECT_EQ(waits.back().handles, before.handles);
            EXPECT_EQ(waits.back().emsFree, pages);
        }
        EXPECT_EQ(emsAtEnd, pages);
    }
}

}  // namespace
}  // namespace spell::testing
