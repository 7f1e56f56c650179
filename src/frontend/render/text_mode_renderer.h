// Draws the PC's text screen as the adapter does, pixel for pixel, from
// what the screen view holds: the cells of text memory, the glyphs of the
// character generator's font RAM in the maps the registers select, the
// cell width with its ninth dot, the underline line, the sixteen colours,
// the blink switch and the cursor's scan lines.  The window shows the
// result and the headless frontend writes it as a PNG.
//
// A cell is cellWidth x cellHeight pixels.  Its glyph comes from map A
// or, with attribute bit 3 set, map B (the same map unless a program
// selected two), one byte per scan line with bit 7 leftmost; the ninth
// dot of a 9-dot cell repeats the eighth for characters C0h-DFh when line
// graphics are on and is background otherwise.  The foreground is
// attribute bits 0-3; the background bits 4-6, or 4-7 with the blink
// switch off; with it on, bit 7 makes the foreground blink.  Characters of
// foreground 1 on background 0 are underlined on the underline line.  The
// cursor fills its scan lines (clipped to the cell) and the underline its
// line across the whole cell, in the cell's foreground colour.
//
// Rendering is incremental: a cell is drawn again only when what it shows
// changed (its character or attribute, its glyph's bytes in font RAM, its
// blink or cursor state); a change of geometry, colours or maps draws
// everything.  So a moving arrow pointer, which rewrites four glyphs and
// four cells, costs four cells, and an unchanged screen costs a compare.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/render/blink_phase.h"
#include "frontend/render/image.h"
#include "platform/frontend_interface.h"

namespace render {

class TextModeRenderer {
public:
    // Brings the image up to date with `view` in `phase` and returns the
    // region that changed (empty when nothing did).
    Rect render(const vpc::ScreenView& view, BlinkPhase phase);
    const Image& image() const { return image_; }
    // The next render draws every cell.
    void invalidate() { valid_ = false; }

    // What on the last screen blinks: the frontend need wake for the
    // blink phases only when something does.
    bool cursorBlinks() const { return cursorShown_; }
    bool textBlinks() const { return textBlinks_; }

private:
    // Everything that, when it changes, changes every cell.
    struct Frame {
        int cols = 0, rows = 0, cellWidth = 0, cellHeight = 0;
        bool lineGraphics = false;
        bool blink = false;
        int underlineLine = -1;
        uint8_t fontMapA = 0, fontMapB = 0;
        bool hasFont = false;
        std::array<uint32_t, 16> palette{};
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    static constexpr unsigned kGlyphs = 256;
    static constexpr unsigned kMapSlots = 2;   // map A, map B

    static Frame frameOf(const vpc::ScreenView& view);
    // Compares the glyphs of both maps with the copies of the last frame,
    // marks the codes that changed and takes the new bytes.
    void takeGlyphs(const vpc::ScreenView& view);
    // The packed state a cell is drawn from (see render()).
    uint64_t cellState(const vpc::ScreenView& view, int row, int col, BlinkPhase phase) const;
    void drawCell(int row, int col, uint64_t state);
    const uint8_t* glyphCopy(unsigned slot, uint8_t code) const {
        return glyphs_[slot].data() + size_t(code) * vpc::kFontGlyphStride;
    }

    Image image_;
    Frame frame_;
    bool valid_ = false;
    std::vector<uint64_t> drawn_;   // per cell: the state it was last drawn with
    std::array<std::vector<uint8_t>, kMapSlots> glyphs_;
    std::array<std::array<bool, kGlyphs>, kMapSlots> glyphChanged_{};
    bool cursorShown_ = false;
    bool textBlinks_ = false;
};

}  // namespace render
