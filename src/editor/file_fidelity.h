// What of a text file the memo cannot keep as the file had it, counted
// while the file is read, and the texts that tell the user: the warning
// shown when such a file is read and the question Done asks before it
// writes the file back.
//
// A memo line is a file line: reading keeps every character the line
// array can hold, and writing the text back unchanged gives the file's
// bytes back, line ends (CR LF or LF) and the missing line end of a last
// line included.  What it cannot keep:
//   - characters the encoding cannot give in code page 437 (and bytes
//     that are not UTF-8): shown as the square, 254;
//   - lines longer than the memo's width: split into several memo lines,
//     so written back as several file lines;
//   - blanks at line ends: a memo line is blank padded;
//   - the paragraph-mark characters 255 and 20 (the no-break space and
//     the pilcrow in UTF-8): the memo takes them for paragraph marks,
//     which are not written;
//   - line ends of the kind the file has fewer of: written like the rest;
//   - in a code page 437 file, the Ctrl-Z that ends it and what follows;
//   - lines that did not fit the memo, or that a failed read left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text_file.h"

namespace editor {

struct FileLosses {
    uint32_t unknownChars = 0;
    uint32_t splitLines = 0;
    uint32_t trailingBlanks = 0;
    uint32_t markChars = 0;
    uint32_t otherLineEnds = 0;
    uint32_t afterEnd = 0;
    uint32_t notRead = 0;

    uint32_t total() const {
        return unknownChars + splitLines + trailingBlanks + markChars + otherLineEnds + afterEnd + notRead;
    }
};

// The losses a reader found (`stats`) together with what the editor
// counted: file lines it split, mark characters, lines that did not fit.
FileLosses lossesOf(const rt::TextFile::ReadStats& stats, uint32_t splitLines, uint32_t markChars, uint32_t notRead);

// The characters of `text` the memo takes for paragraph marks.
uint32_t markCharsIn(std::string_view text);

// The warning (a message for the warning box, "~" ending its lines) for a
// file read with `losses`, which are not all zero; `width` is the memo's.
std::string lossWarning(const FileLosses& losses, int width);

// Done's question before it writes a file read with `total` losses.
std::string lossQuestion(uint32_t total);

}  // namespace editor
