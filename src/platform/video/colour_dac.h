// The colours of the video adapter: the VGA's colour DAC (256 entries of
// 6-bit red, green and blue behind ports 3C6h-3C9h) and the 6-bit colour
// values of the EGA's palette registers, which the DAC's first 64 entries
// repeat after a mode set.
//
// A colour value of an EGA palette register is rgbRGB: bits 0-2 are blue,
// green and red at two thirds of full strength, bits 3-5 the same at one
// third.  On a monochrome display only bit 3 (video) and bit 4
// (intensity) count, as two thirds and one third of white.
#pragma once

#include <array>
#include <cstdint>

namespace vpc::vga {

// Red, green and blue, 0-63 each.
struct DacColour {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const DacColour&, const DacColour&) = default;
};

// The levels an EGA palette value stands for, on a colour or a
// monochrome display.
DacColour egaColour(uint8_t value);
DacColour monoLevel(uint8_t value);
// 0xRRGGBB with 8 bits a channel (3Fh becomes FFh, 2Ah AAh, 15h 55h).
uint32_t toRgb(DacColour c);

class ColourDac {
public:
    static constexpr unsigned kEntries = 256;

    // The table a VGA BIOS loads at a mode set: entries 0-3Fh as the EGA
    // colours (or grey levels for a monochrome display), the rest black.
    void loadDefault(bool mono);

    // Port 3C8h: the entry the next three data writes fill.
    void setWriteIndex(uint8_t index);
    uint8_t writeIndex() const { return writeIndex_; }
    // Port 3C7h: the entry the next three data reads return.
    void setReadIndex(uint8_t index);
    // Port 3C7h read: 3 while reading, 0 while writing.
    uint8_t state() const { return reading_ ? 3 : 0; }
    // Port 3C9h: red, green, blue in turn; after the third the index moves on.
    void writeData(uint8_t value);
    uint8_t readData();
    // Port 3C6h: the pixel mask ANDed with every colour index.
    uint8_t mask = 0xFF;

    DacColour entry(uint8_t index) const { return entries_[index]; }
    void setEntry(uint8_t index, DacColour c) { entries_[index] = c; }

private:
    std::array<DacColour, kEntries> entries_{};
    uint8_t writeIndex_ = 0;
    uint8_t readIndex_ = 0;
    unsigned writeComponent_ = 0;   // 0 red, 1 green, 2 blue
    unsigned readComponent_ = 0;
    DacColour pending_;             // the components written so far
    bool reading_ = false;
};

}  // namespace vpc::vga
