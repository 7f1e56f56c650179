// Reads back the PNG files this program writes (8-bit indexed or RGB,
// not interlaced, every row unfiltered), to check pictures in tests.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "frontend/render/image.h"

namespace render::testing {

// Turns PNG bytes into 0xRRGGBB pixels. The file's bytes are loaded whole, then walked chunk by
// chunk to gather the size, palette and compressed data; only after the walk is the data inflated
// and split into rows. Lengths, CRCs and sizes are big-endian, and bytes go through uint8_t first
// so that a signed char cannot smear its sign over the higher bits. A failure returns no value and
// sets `why`.
inline uint32_t big32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// The image, or no value with `why` saying what was wrong.
inline std::optional<Image> decodePng(const std::string& png, std::string& why) {
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        why = "no PNG signature";
        return std::nullopt;
    }
    uint32_t width = 0, height = 0;
    int colourType = -1;
    std::string palette, data;
    // A chunk is length, type, body and CRC, so even an empty one takes 12 bytes; fewer left over
    // end the walk.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t len = big32(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string body = png.substr(at + 8, len);
        const uint32_t crc = big32(png, at + 8 + len);
        const std::string typed = png.substr(at + 4, 4 + len);
        // The CRC covers the type and the body, not the length field.
        if (crc != crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))) {
            why = "bad CRC in " + type;
            return std::nullopt;
        }
        if (type == "IHDR") {
            width = big32(body, 0);
            height = big32(body, 4);
            colourType = uint8_t(body[9]);
        } else if (type == "PLTE") {
            palette = body;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the bodies are joined
            // before inflating.
            data += body;
        }
        at += 12 + len;
    }
    const size_t bytesPerPixel = colourType == 3 ? 1 : 3;
    // Each row has one filter byte ahead of its pixels: 9 x 16 indexed needs 16 * (1 + 9) = 160
    // bytes.
    std::string raw(size_t(height) * (1 + width * bytesPerPixel), '\0');
    uLongf rawSize = uLongf(raw.size());
    // Too much data makes uncompress fail; too little shows in rawSize, which it sets to the count
    // produced.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(data.data()),
                   uLong(data.size())) != Z_OK ||
        rawSize != raw.size()) {
        why = "the pixel data does not inflate to " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    Image image;
    image.resize(int(width), int(height));
    for (uint32_t y = 0; y < height; ++y) {
        const size_t row = size_t(y) * (1 + width * bytesPerPixel);
        if (raw[row] != 0) {
            why = "row " + std::to_string(y) + " is filtered";
            return std::nullopt;
        }
        for (uint32_t x = 0; x < width; ++x) {
            const size_t p = row + 1 + x * bytesPerPixel;
            // An index selects three palette bytes: index 2 takes bytes 6 to 8.
            std::string rgb = colourType == 3 ? palette.substr(size_t(uint8_t(raw[p])) * 3, 3) : raw.substr(p, 3);
            image.pixels[size_t(y) * width + x] =
                (uint32_t(uint8_t(rgb[0])) << 16) | (uint32_t(uint8_t(rgb[1])) << 8) | uint8_t(rgb[2]);
        }
    }
    return image;
}

inline std::optional<Image> readPng(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return decodePng(bytes.str(), why);
}

}  // namespace render::testing
