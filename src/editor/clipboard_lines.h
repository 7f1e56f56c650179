// Memo lines and the desktop clipboard's text: the two pure conversions
// of the clipboard link, apart from the buffer and the clip file so they
// can be tested on their own.
//
// The clipboard's text has CR LF line ends.  Going out, a paragraph mark
// becomes CR LF; with "each line a paragraph" every line ends in one CR
// LF, otherwise the lines of a paragraph are joined with one blank (two
// after ".", "?" or "!").  Coming in, the text is read a piece at a time
// and each piece gives one memo line: a CR LF ends it with a paragraph
// mark (a blank with "each line a paragraph"), a longer line is split at
// its last blank within the memo's width, and a piece with no blank
// there is split at the width.  The characters that stand for a paragraph
// mark in the memo come in as blanks (a no-break space of the desktop is
// one of them in the PC's code page).
#pragma once

#include <string>
#include <string_view>

namespace editor {

inline constexpr std::string_view kCrLf = "\r\n";

// The clipboard text one clip-file record sends.
std::string clipboardTextOf(std::string_view record, char mark, bool eachLinePara);

// One memo line made from the front of the clipboard text still to be
// read, and how many of its characters it used (at least one, so reading
// always moves on).
struct PastedLine {
    std::string record;
    int used = 0;
};

// `text` is the piece read: the characters from the reading position on,
// up to the text's terminating NUL or the piece's length, whichever comes
// first (it must not be empty).  `width` is the memo's line width.
PastedLine pastedLineOf(std::string_view text, int width, char mark, bool eachLinePara);

}  // namespace editor
