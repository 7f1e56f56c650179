// The adapter's ROM font: 256 glyphs in code page 437 order, in the three
// heights a PC video BIOS offers (8x16 for VGA text, 8x14 for EGA text,
// 8x8 for CGA text and graphics).
//
// It is built from one 8-pixel-wide console font.  A font of another
// height than 16 is first fitted to 16 lines by centring (cropping or
// padding equally above and below).  The 14-line glyphs are the 16-line
// ones without their first and last line (which standard 8x16 designs
// leave blank except for box-drawing characters, which are uniform
// there); the 8-line glyphs combine each pair of lines, so that strokes
// one line thin survive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "platform/video/psf_font.h"

namespace vpc::vga {

class RomFont;
using RomFontResult = std::variant<RomFont, std::string>;

class RomFont {
public:
    static constexpr unsigned kGlyphs = 256;
    static constexpr unsigned kTall = 16;
    static constexpr unsigned kEga = 14;
    static constexpr unsigned kSmall = 8;

    // Blank glyphs (no font could be read).
    RomFont() = default;
    static RomFontResult fromPsf(const PsfFont& font);

    // The 256 glyphs of `height` (16, 14 or 8) lines, packed; nullptr for
    // any other height.
    const uint8_t* table(unsigned height) const;
    static constexpr unsigned tableBytes(unsigned height) { return kGlyphs * height; }
    bool blank() const { return blank_; }

private:
    std::array<uint8_t, kGlyphs * kTall> tall_{};
    std::array<uint8_t, kGlyphs * kEga> ega_{};
    std::array<uint8_t, kGlyphs * kSmall> small_{};
    bool blank_ = true;
};

}  // namespace vpc::vga
