// A picture of the screen as pixels: what the window shows and what the
// headless PNG command writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// Row-major pixels, each 0x00RRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(size_t(w) * size_t(h), 0);
    }
};

// A rectangle of pixels; empty when nothing is in it.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace render
