// Writing glyphs into the character generator; see char_generator.h.
#include "platform/video/char_generator.h"

#include <algorithm>
#include <cstring>

namespace vpc::vga::char_gen {

unsigned loadGlyphs(uint8_t* plane2, unsigned map, unsigned first, unsigned count, unsigned height,
                    const uint8_t* glyphs) {
    // Also keeps the subtraction below from wrapping.
    if (first >= kGlyphs) return 0;
    count = std::min(count, kGlyphs - first);
    unsigned lines = std::min(height, kGlyphStride);
    // The source advances by the full height even when fewer lines are copied: glyphs of 40 bytes
    // give their first 32, and the next starts at byte 40.
    for (unsigned i = 0; i < count; ++i)
        std::memcpy(plane2 + glyphOffset(map, first + i), glyphs + size_t(i) * height, lines);
    return count;
}

}  // namespace vpc::vga::char_gen
