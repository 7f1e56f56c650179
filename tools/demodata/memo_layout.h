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
// Layout: the editor's memo format.  Words are joined with one blank, two
// after ".", "?" and "!", and broken into blank-padded lines of WIDTH
// characters holding at most WIDTH - 1 characters of text, so the
// paragraph mark CHR(255) always fits right after a paragraph's last
// character; a word longer than that breaks at it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace demodata
