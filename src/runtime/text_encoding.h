// The encoding of the host's text files: the characters of the PC's code
// page 437 as the bytes a host file holds, one character at a time when
// reading and a line at a time when writing.
//
// With code page 437 the bytes are the characters.  With UTF-8, ASCII and
// the control codes (tab, CR, Ctrl-Z ...) are themselves, and every other
// character of code page 437 is its UTF-8 form (FFh, the no-break space,
// included), so writing never loses a character and reading what was
// written gives the same bytes back.  A character code page 437 cannot
// hold as a printable character (one it lacks, or one that is only the
// glyph of a control code, such as U+263A for 01h), and a byte that is not
// part of valid UTF-8, are read as kUnknownChar and counted, so a reader
// can tell the text is not the file's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace rt {

using vpc::TextEncoding;

// What stands in the text for a character that cannot be kept (the
// square, 254).
inline constexpr uint8_t kUnknownChar = 0xFE;

// One character from the front of host bytes.
struct HostChar {
    uint8_t byte = kUnknownChar;   // the character in code page 437
    size_t length = 1;             // host bytes it took (at least 1)
    bool exact = true;             // false: kUnknownChar stands for it
};

// Decodes the character at the front of `front` (not empty; at most four
// bytes are looked at, and a character cut off by the end of `front` is
// broken, so pass what is there up to the end of the data).
HostChar decodeHostChar(std::string_view front, TextEncoding encoding);

// Code page 437 text as the bytes of a host file.
std::string encodeHostText(std::string_view cp437, TextEncoding encoding);

}  // namespace rt
