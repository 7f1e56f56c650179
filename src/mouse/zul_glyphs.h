// The floating arrow's pictures and how they are laid over the four
// glyphs under the pointer: the arrow's clear and draw masks, the
// indicator glyphs, and the composition of a 2 x 2-cell bitmap.
#pragma once

#include <array>
#include <cstdint>

namespace mouse::zul {

inline constexpr unsigned kMaskLines = 16;
inline constexpr unsigned kMaxCharHeight = 16;
inline constexpr unsigned kIndicatorGlyphs = 8;

// Lines 0-15, bit 7 the leftmost pixel: AND clears the arrow's outline,
// OR draws its body.
inline constexpr std::array<uint8_t, kMaskLines> kArrowAnd = {0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00, 0x03,
                                                              0x01, 0x01, 0x00, 0xF0, 0xF0, 0xFF, 0xFF, 0xFF};
inline constexpr std::array<uint8_t, kMaskLines> kArrowOr = {0x00, 0x40, 0x60, 0x70, 0x78, 0x7C, 0x7E, 0x78,
                                                             0x6C, 0x4C, 0x06, 0x06, 0x00, 0x00, 0x00, 0x00};

// The indicator halves, in the order of the parameter block's bytes 6-13:
// box with X, empty box, circle with dot, empty circle (left, right each).
extern const std::array<std::array<uint8_t, 16>, kIndicatorGlyphs> kIndicators;

// Two cells side by side over two rows: line i holds the left cell's byte
// (high) and the right cell's byte (low); lines 0 to h-1 are the upper
// cells, h to 2h-1 the lower ones.
struct Block {
    unsigned height = kMaxCharHeight;
    std::array<uint16_t, 2 * kMaxCharHeight> lines{};
};

// Lays the arrow over `block` with its tip at pixel column `pixel` (0-7)
// and scan line `scanLine` of the upper left cell: the mask lines from
// `scanLine` on, shifted right by `pixel` into the right cell, lines past
// the block dropped.
void layArrow(Block& block, unsigned pixel, unsigned scanLine);

// Whether `code` is a line-drawing character, shown nine pixels wide with
// its eighth column repeated on a VGA.
constexpr bool isLineDrawing(uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

}  // namespace mouse::zul
