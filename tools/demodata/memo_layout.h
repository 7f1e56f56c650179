// The demo data's readable source and its layout as memo lines.
//
// Source (data/VELDEMO.demo): lines starting with "#" are comments; a
// record starts with "== NAME WIDTH" (the topic's name, at most 25
// characters, stored in upper case; the memo's line width).  The text
// below it is paragraphs ended by a blank line; each blank line between
// two paragraphs stays as an empty paragraph (a line holding only the
// mark), so the memo shows them apart as the source does.  The lines of a
// paragraph are joined.
//
// Layout: exactly the editor's own re-flow (editor/reflow.h) over the
// whole text, as its Format command does it, with the margins the editor
// starts with on a memo WIDTH columns wide (the left margin at column 1,
// the right one at WIDTH, no paragraph indent): words joined with one
// blank, two after ".", "?" and "!", in blank-padded lines of WIDTH
// characters, each paragraph's last line ending in the mark CHR(255).
// So the user's first edit or Format leaves every paragraph as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/line_store.h"
#include "editor/reflow.h"

namespace demodata {

inline constexpr char kParagraphMark = '\xFF';

struct Topic {
    std::string name;            // upper case, not padded
    int width = 0;               // the memo's line width
    std::vector<std::string> paragraphs;   // each one line of text ("" for an empty paragraph)
    int line = 0;                // where it starts in the source
};

struct Parsed {
    std::vector<Topic> topics;
    std::vector<std::string> errors;   // "LINE: message"
};

// Reads the source; `maxBytes` is the memo's size (a topic laid out
// longer is an error).
Parsed parse(std::string_view source, int maxBytes);

// The paragraphs as memo lines of `width` characters each.
std::vector<std::string> layOut(const std::vector<std::string>& paragraphs, int width);

// The re-flow state the editor starts with on a memo `width` columns
// wide, in a window as wide.
editor::ReflowState startingState(int width);

// Re-flows every paragraph of lines 1..lineCount from the first line on,
// as the editor's Format does: the line count afterwards, or -1 when the
// lines have no room for the text.
int reflowWhole(editor::LineStore& lines, int lineCount, int width);

}  // namespace demodata
