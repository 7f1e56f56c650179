// A test program around the editor: its own procedure table listing
// QVEDIT, its companions and the routines it calls, its own globals with
// a small memo, and test doubles for the mouse library, the line mover
// and the framework, so the editor runs headlessly through the real
// binding on the virtual PC.
//
// The main procedure EDTEST calls QVEDIT on the memo (full-screen, or in
// a form's memo field in field mode), then shows on row 25
// "RESULT r LINES n" (EDITRESULT and LINECOUNT) and waits for one key.
// The SETCLMGROUP double runs on every pass of the editor's main loop and
// records every pass at which the editor's invariant did not hold.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/arrays.h"
#include "binding/views.h"
#include "editor/editor_globals.h"
#include "mouse/mouse_group.h"
#include "runtime/program_host.h"

namespace editor::test {

inline constexpr int kMemoWidth = 20;
inline constexpr int kMemoLines = 30;

struct TestGlobals : bind::Group<TestGlobals> {
    using Group::Group;
    bind::Str<36> HELPFILE{this, "TEST.HLP"};
    mouse::MouseGroup MOUSEGROUP{this};
    EditorGlobals EDITOR{this};
    bind::Array<bind::Str<kMemoWidth>, kMemoLines> LINES{this};
    bind::Short FIELD{this, 2};          // the form's memo field, for field mode
    bind::Str<12> HOTLIST{this};         // the form's mouse zones (not read by the doubles)
    bind::Str<20> FILENAME{this};
};

// What a run leaves for the test to look at.
struct Observed {
    std::vector<std::string> lines;      // the memo after the run, clipped
    int lineCount = 0, editResult = -1, abandoned = -1;
    std::vector<std::string> broken;     // passes where the invariant did not hold
    bool snapshotLeft = false;           // a QVE*.TMP file was still there
    std::vector<int> panned;             // the keys PANMENU was called with
};

struct Options {
    std::vector<std::string> text;       // the memo's lines
    bool fieldMode = false;
    std::string fileName;                // passed as the file to edit when not empty
    bool writeFails = false;             // unused: a test makes a file fail by a directory of its name
    // After the editor returns, EDTEST calls the companions through the
    // table: QVEFORMAT on lines 1-2 with the right margin at 12 and on the
    // blank line 5 past the text, QVESPAGE, and
    // QVEWORDLEFT on "alpha beta" from column 10; row 24 shows
    // "FORMAT a b WORD c" (the two results and the scan column).
    bool companions = false;
};

class EditorProgram {
public:
    EditorProgram(vpc::Pc& pc, const Options& options);
    ~EditorProgram();
    rt::RunResult run() { return host_.run("EDTEST"); }
    const std::string& lastError() const { return host_.lastError(); }
    Observed observed();

private:
    struct Doubles;
    TestGlobals& g() { return *globals_; }
    rt::ProgramHost host_;
    Options options_;
    std::unique_ptr<TestGlobals> globals_;
    std::unique_ptr<Doubles> doubles_;
};

}  // namespace editor::test
