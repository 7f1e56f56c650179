// Hand-made screen views for the renderer tests: text memory and font RAM
// the test fills itself, and pictures of pixels as text, one hex digit
// per pixel naming its colour in the view's palette.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/render/image.h"
#include "platform/frontend_interface.h"

namespace render::testing {

struct ViewRig {
    ViewRig(int cols, int rows) : cells(size_t(cols) * size_t(rows) * 2, 0), fontRam(0x10000, 0) {
        view.cols = cols;
        view.rows = rows;
        view.cells = cells.data();
        view.fontRam = fontRam.data();
        view.cursorVisible = false;
    }

    void put(int row, int col, uint8_t ch, uint8_t attr) {
        const size_t at = (size_t(row) * size_t(view.cols) + size_t(col)) * 2;
        cells[at] = ch;
        cells[at + 1] = attr;
    }
    // Glyph `code` of map `map`: `lines` from scan line 0 on, the rest blank.
    void glyph(unsigned map, uint8_t code, std::vector<uint8_t> lines) {
        uint8_t* g = fontRam.data() + vpc::fontMapOffset(map) + size_t(code) * vpc::kFontGlyphStride;
        std::fill(g, g + vpc::kFontGlyphStride, 0);
        std::copy(lines.begin(), lines.end(), g);
    }

    std::vector<uint8_t> cells;
    std::vector<uint8_t> fontRam;
    vpc::ScreenView view;
};

// The pixels of `rect` as rows of palette digits ('?': not in the palette).
inline std::vector<std::string> art(const Image& image, const vpc::ScreenView& view, Rect rect) {
    std::vector<std::string> out;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        std::string row;
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            char c = '?';
            for (int i = 15; i >= 0; --i)
                if (view.palette[size_t(i)] == image.at(x, y)) c = "0123456789ABCDEF"[i];
            row += c;
        }
        out.push_back(row);
    }
    return out;
}

// The cell at (row, col) as art.
inline std::vector<std::string> cellArt(const Image& image, const vpc::ScreenView& view, int row, int col) {
    return art(image, view, Rect{col * view.cellWidth, row * view.cellHeight, view.cellWidth, view.cellHeight});
}

// `lines` rows of `text`, for the expected side of cellArt.
inline std::vector<std::string> rows(int lines, const std::string& text) {
    return std::vector<std::string>(size_t(lines), text);
}

}  // namespace render::testing
