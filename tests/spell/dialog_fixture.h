// The fixture of the spell check's end-to-end tests: the demo program in
// a start directory of its own (with a small dictionary there unless the
// test wants the shipped one), its full-screen editor with a paragraph
// typed after the demo text, and what a run leaves to look at: the words
// the dialog asked about, the typed paragraph as the memo holds it, and
// the engine's file and expanded memory at every wait.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_runner.h"
#include "engine_fixture.h"
#include "shell/program.h"

namespace spell::testing {

// The small dictionary of the tests.  "Thsi" gets This, The, These and
// That; "caat" gets cat and cats.
inline const std::vector<std::string> kTestWords = {"a",   "an",   "is",    "it",  "in",  "on",   "to",   "the",
                                                    "this", "that", "these", "cat", "cats", "sat", "mat", "hat",
                                                    "dog", "dogs", "don't", "tis", "text", "here"};

// One wait of the program: the word the dialog shows (empty when no
// dialog is up) and the column of the first highlighted cell on the
// editor's first row, the expanded-memory pages free and the DOS file
// handles open.
struct Wait {
    std::string word;
    int highlight = 0;
    unsigned emsFree = 0;
    int handles = 0;
};

// The demo menu, the full-screen editor, a new paragraph after the demo
// text holding `text`, the cursor on its first line, and the spell check.
inline std::string checkTyped(const std::string& text, const std::string& before = "key Home\n") {
    return "expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Enter\nexpect 1 3 \"File\"\n"
           "key Ctrl-PgDn End Enter\ntype \"" + text + "\"\n" + before + "key Ctrl-Z\n";
}

// A hot letter of the dialog (Alt with the letter).
inline std::string alt(char letter) { return std::string("hold Alt\nkey ") + letter + "\nrelease Alt\n"; }

// The dialog with `word` in it.
inline std::string asked(const std::string& word) { return "expect 5 18 \"Incorrect   Word:" + word + "\"\n"; }

struct SpellCheckScript : ::testing::Test {
    TempDir dir;
    std::filesystem::path start = dir.path();   // the PC's start directory
    std::vector<Wait> waits;
    std::vector<std::string> memo;       // the full-screen memo's lines at the end, clipped, marks taken off
    long statusCount = -1;
    std::string statusText;
    unsigned emsAtEnd = 0;

    void useTestDictionary() { writeDictionary(start, kTestWords); }

    // Runs the script, which must pass.
    void passes(const std::string& script, DialogRunOptions options = {});

    // The words asked about, in order: one entry per dialog (a wait with
    // no dialog, or another word or place, starts a new one).
    std::vector<std::string> questions() const;
    // The first memo line after the demo text that starts with `prefix`.
    std::string lineStarting(const std::string& prefix) const;
};

}  // namespace spell::testing
