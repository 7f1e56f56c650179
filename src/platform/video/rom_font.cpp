// Building the ROM font's three heights; see rom_font.h.
#include "platform/video/rom_font.h"

namespace vpc::vga {

RomFontResult RomFont::fromPsf(const PsfFont& font) {
    if (font.width > 8) return std::string("its glyphs are " + std::to_string(font.width) + " pixels wide, not 8");
    if (font.count < kGlyphs)
        return std::string("it has " + std::to_string(font.count) + " glyphs, fewer than 256");
    RomFont rom;
    rom.blank_ = false;
    // Centre the source height in 16 lines: a positive shift crops
    // lines at the top, a negative one pads there.
    int shift = (int(font.height) - int(kTall)) / 2;
    for (unsigned g = 0; g < kGlyphs; ++g) {
        const uint8_t* src = font.glyph(g);
        uint8_t* tall = rom.tall_.data() + g * kTall;
        for (unsigned line = 0; line < kTall; ++line) {
            int from = int(line) + shift;
            tall[line] = (from >= 0 && from < int(font.height)) ? src[size_t(from) * font.bytesPerRow] : 0;
        }
        for (unsigned line = 0; line < kEga; ++line) rom.ega_[g * kEga + line] = tall[line + 1];
        for (unsigned line = 0; line < kSmall; ++line)
            rom.small_[g * kSmall + line] = uint8_t(tall[2 * line] | tall[2 * line + 1]);
    }
    return rom;
}

const uint8_t* RomFont::table(unsigned height) const {
    switch (height) {
        case kTall: return tall_.data();
        case kEga: return ega_.data();
        case kSmall: return small_.data();
        default: return nullptr;
    }
}

}  // namespace vpc::vga
