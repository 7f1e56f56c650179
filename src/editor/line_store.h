// The memo as the editor's algorithms see it: an array of equal-width,
// blank-padded lines numbered from 1, with one block move that opens or
// closes room between lines.
//
// The algorithms (movement, edits, re-flow) work on this interface only,
// so they can be tested on a plain vector of strings; the editor's
// procedures hand them the caller's array in the PC's memory, whose moves
// go through the line mover routine.
//
// Invariants every implementation keeps: a line outside 1..capacity()
// reads as blank and a write to it is dropped; a written line is cut or
// padded to width(); a move never touches bytes outside the array.
#pragma once

#include <string>
#include <string_view>

namespace editor {

class LineStore {
public:
    virtual ~LineStore() = default;

    virtual int width() const = 0;      // LINEWIDTH
    virtual int capacity() const = 0;   // MAXLINES
    // Line i with its padding (blank outside the array).
    virtual std::string line(int i) const = 0;
    // Writes line i, cut or padded to the width; dropped outside the array.
    virtual void setLine(int i, std::string_view text) = 0;
    // Moves `count` lines from line `from` to line `to` (the ranges may
    // overlap).  Moving towards line 1 closes a gap: the (from - to) lines
    // after the moved block are blanked.  Moving away opens one and fills
    // nothing.  The caller keeps both ranges inside the array.
    virtual void moveLines(int to, int from, int count) = 0;
};

}  // namespace editor
