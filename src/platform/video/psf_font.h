// Reading console fonts in the PC Screen Font formats (version 1 and 2),
// gzip-compressed or plain.  Only the glyph bitmaps are taken; a Unicode
// table, if the file has one, is ignored (the glyphs are expected in
// code page 437 order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vpc::vga {

struct PsfFont {
    unsigned width = 8;        // pixels
    unsigned height = 16;      // scan lines
    unsigned count = 0;        // glyphs
    unsigned bytesPerRow = 1;
    std::vector<uint8_t> glyphs;   // count x height x bytesPerRow, row-major, bit 7 leftmost

    const uint8_t* glyph(unsigned n) const { return glyphs.data() + size_t(n) * height * bytesPerRow; }
};

// A font, or the reason there is none.
using PsfResult = std::variant<PsfFont, std::string>;

// Files larger than this (after decompression) are refused: no console
// font comes near it.
inline constexpr size_t kMaxPsfBytes = 4u << 20;

PsfResult parsePsf(std::span<const uint8_t> bytes);
PsfResult loadPsfFile(const std::string& path);

}  // namespace vpc::vga
