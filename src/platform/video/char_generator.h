// The character generator's layout in plane 2: eight maps of 256 glyphs,
// each glyph 32 bytes (one byte per scan line, bit 7 the leftmost pixel,
// unused lines after the character height).  Maps 0-3 start at 0000h,
// 4000h, 8000h and C000h, maps 4-7 at 2000h, 6000h, A000h and E000h; an
// EGA has maps 0-3 only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/frontend_interface.h"

namespace vpc::vga::char_gen {

inline constexpr unsigned kMaps = 8;
inline constexpr unsigned kGlyphs = 256;
inline constexpr unsigned kGlyphStride = kFontGlyphStride;
inline constexpr unsigned kMapBytes = kGlyphs * kGlyphStride;

// Offset of map `map` (0-7) in plane 2.
constexpr uint32_t mapOffset(unsigned map) { return fontMapOffset(map); }
constexpr uint32_t glyphOffset(unsigned map, unsigned code) {
    return mapOffset(map) + (code & 0xFFu) * kGlyphStride;
}

// The two maps text mode shows, from the sequencer's character map
// select register: bits 4,1,0 pick the map for attribute bit 3 clear,
// bits 5,3,2 the map for attribute bit 3 set.
struct ShownMaps {
    uint8_t bit3Clear = 0;
    uint8_t bit3Set = 0;
};
constexpr ShownMaps decodeMapSelect(uint8_t reg) {
    return ShownMaps{uint8_t((reg & 0x03) | ((reg >> 2) & 0x04)),
                     uint8_t(((reg >> 2) & 0x03) | ((reg >> 3) & 0x04))};
}

// Copies `count` glyphs of `height` bytes each (packed, one after the
// other) into map `map` from code `first` on; glyphs that would pass code
// FFh are dropped, and lines past `height` keep what they held.
// Returns the number of glyphs written.
unsigned loadGlyphs(uint8_t* plane2, unsigned map, unsigned first, unsigned count, unsigned height,
                    const uint8_t* glyphs);

}  // namespace vpc::vga::char_gen
