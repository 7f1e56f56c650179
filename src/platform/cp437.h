// Code page 437, the PC's character set, and its Unicode forms.  One
// table serves the terminal's output, the script language, the screen
// dumps and the host clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vpc::cp437 {

// The Unicode character a PC screen shows for `byte` (0x01-0x1F and 0x7F
// as their PC glyphs; 00h and FFh as a blank).
char32_t glyph(uint8_t byte);
// The same as UTF-8.
std::string glyphUtf8(uint8_t byte);

// The byte for a Unicode character (also the PC glyphs of 01h-1Fh), or
// no value when code page 437 lacks it.
std::optional<uint8_t> fromUnicode(char32_t c);

// Text conversions for the clipboard: CR, LF and Tab pass as themselves,
// every other byte becomes its glyph (FFh a no-break space).
std::string toUtf8Text(std::string_view cp437);
// Text for host files and programs (file names, printer output): bytes
// below 80h pass as themselves, control codes included; every other byte
// becomes its character (FFh a no-break space).
std::string toUtf8KeepAscii(std::string_view cp437);
// Characters code page 437 lacks, and broken UTF-8, become `unknown`.
std::string fromUtf8Text(std::string_view utf8, uint8_t unknown = '?');

// What the bytes at the front of a UTF-8 text hold.  Decoding is strict:
// overlong forms, surrogates (D800h-DFFFh) and values above 10FFFFh are
// broken, as is a lead byte no character starts with or a missing
// continuation byte.  Incomplete: the bytes so far begin a valid
// character, but it does not end before the text does.  A broken front
// is one byte long, so a reader drops that byte and reads on.
struct Utf8Front {
    enum class Kind : uint8_t { Char, Incomplete, Broken };
    Kind kind = Kind::Broken;
    char32_t c = 0;      // the character, for Char
    size_t length = 1;   // bytes it takes (for Incomplete: the bytes seen)
};
Utf8Front utf8Front(std::string_view s);

// Decodes one UTF-8 character at `pos` and moves past it; broken or cut
// off input moves one byte and gives no value.
std::optional<char32_t> decodeUtf8(std::string_view s, size_t& pos);

}  // namespace vpc::cp437
