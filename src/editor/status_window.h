// The small status window the editor's long commands show over the text
// (Format, Clip, Paste, Searching, Reading, Writing, Printing, and the
// spell check's Setup and Spelling): 4 rows by 18 columns with a text and
// a running count.
//
// One window for the whole program: a command opens it, shows its text,
// counts, and closes it before it ends.  The text and the count live in
// the editor's globals (STATUSTEXT, STATUSCOUNT); the window is declared
// on first use.  Like every screen it belongs to the procedure that opened
// it, so a command that fails half-way cannot leave it standing.
#pragma once

#include <string_view>

#include "editor/editor_globals.h"
#include "runtime/runtime.h"

namespace editor {

class StatusWindow {
public:
    StatusWindow(rt::Runtime& rt, EditorGlobals& globals) : rt_(rt), g_(globals) {}

    // Opens the window when it is not open and shows `text` with the
    // count at 0.
    void open(std::string_view text);
    // Shows another text, keeping the count (opens the window if needed).
    void show(std::string_view text);
    // Shows `n` as the count; step() counts one more.
    void count(long n);
    void step() { count(long(g_.STATUSCOUNT) + 1); }
    void close();
    bool isOpen() const;

private:
    void declare();
    void refresh();

    rt::Runtime& rt_;
    EditorGlobals& g_;
    rt::ScreenId id_ = 0;
};

}  // namespace editor
