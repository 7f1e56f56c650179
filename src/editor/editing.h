// The basic edits on one line of the memo, as text in, text out: typing a
// character, removing one, cutting to the end, toggling a letter's case,
// centring between runs of "=", and switching the paragraph marks between
// hidden and shown.  Every result is cut or padded to the line width.
// The editor's procedures put the results back and redraw.
#pragma once

#include <string>
#include <string_view>

#include "editor/line_store.h"

namespace editor {

// Every mark left of column `col` becomes a blank (typing after a
// paragraph's end continues the paragraph).
std::string continueParagraph(std::string_view text, int col, char mark);
// The character put at column `col`: inserted (the rest moves right) or
// over the one there.
std::string putChar(std::string_view text, int col, char c, bool insert, int width);
// The character at column `col` removed; the rest moves left.
std::string removeChar(std::string_view text, int col, int width);
// The first col - 1 characters.
std::string cutToEnd(std::string_view text, int col, int width);
// A-Z and a-z at column `col` change case; anything else stays.
std::string toggleCase(std::string_view text, int col);
// The line centred between runs of "=", ending in the mark: applying it
// twice gives the same line when the text has no "=" of its own.
std::string centred(std::string_view text, int width, char mark);
// Replaces every `from` in lines 1..capacity by `to`; true when a line
// changed.
bool swapMarks(LineStore& lines, char from, char to);
// Whether any of lines 1..min(capacity, 30) holds the visible mark.
bool holdsVisibleMarks(const LineStore& lines);

}  // namespace editor
