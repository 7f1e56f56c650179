// The PNG encoder; see png_writer.h.  Each chunk is length, type, data
// and the CRC-32 of type and data; the pixels are rows each led by a
// filter byte (0: none), compressed with zlib.
#include "frontend/render/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <unordered_map>
#include <vector>

namespace render {

namespace {

// The array also holds the literal's closing NUL, which is not part of the signature; encodePng
// drops it with sizeof - 1.
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourRgb = 2;
constexpr uint8_t kColourIndexed = 3;
constexpr uint8_t kFilterNone = 0;
// An index is one byte, 0 to 255, so 256 colours are the most it can tell apart.
constexpr size_t kMaxPaletteColours = 256;

// PNG stores integers high byte first: 640 (0x280) goes out as 00 00 02 80.
void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(uint8_t(v >> shift));
}

// The length counts the data alone while the CRC covers type and data, so the two are joined
// first. `type` is exactly four characters and the NUL.
void chunk(std::string& out, const char type[5], const std::string& data) {
    put32(out, uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// The image's colours in order of first appearance, with each pixel's
// index; no value when there are more than fit an indexed PNG.
std::optional<std::vector<uint32_t>> paletteOf(const Image& image, std::vector<uint8_t>& indices) {
    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, uint8_t> index;
    // When the function gives up, `indices` is left partly filled; encodePng reads it only when
    // there is a palette.
    indices.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // The unused top byte is masked off, so pixels that differ only there share one palette
        // entry.
        const uint32_t c = image.pixels[i] & 0xFFFFFF;
        auto found = index.find(c);
        if (found == index.end()) {
            // Checked before the insert, so the size cast to a byte below is at most 255. The
            // 257th distinct colour ends the search.
            if (colours.size() == kMaxPaletteColours) return std::nullopt;
            found = index.emplace(c, uint8_t(colours.size())).first;
            colours.push_back(c);
        }
        indices[i] = found->second;
    }
    return colours;
}

std::string compressed(const std::string& raw) {
    // `size` goes in as the buffer's capacity and comes back as the compressed length, to which
    // the string is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    // With a buffer of compressBound's size only a lack of memory fails.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    out.resize(size);
    return out;
}

}  // namespace

// Expects `pixels` to hold width x height entries. Sizes are not checked here; writePng turns away
// empty ones first.
std::string encodePng(const Image& image) {
    std::vector<uint8_t> indices;
    const std::optional<std::vector<uint32_t>> palette = paletteOf(image, indices);

    std::string header;
    put32(header, uint32_t(image.width));
    put32(header, uint32_t(image.height));
    header += char(kBitDepth);
    header += char(palette ? kColourIndexed : kColourRgb);
    header += std::string(3, '\0');   // deflate, adaptive filtering, no interlace

    std::string raw;
    const size_t width = size_t(image.width);
    // One filter byte leads each row: 720 x 400 takes 400 * 721 = 288,400 bytes indexed, or 400 *
    // 2,161 = 864,400 as RGB.
    raw.reserve(size_t(image.height) * (1 + width * (palette ? 1 : 3)));
    for (int y = 0; y < image.height; ++y) {
        raw += char(kFilterNone);
        const size_t row = size_t(y) * width;
        for (size_t x = 0; x < width; ++x) {
            if (palette) {
                raw += char(indices[row + x]);
            } else {
                const uint32_t c = image.pixels[row + x];
                raw += char(uint8_t(c >> 16));
                raw += char(uint8_t(c >> 8));
                raw += char(uint8_t(c));
            }
        }
    }

    std::string out(kSignature, sizeof kSignature - 1);
    chunk(out, "IHDR", header);
    // The palette has to precede the pixel data, and its entries keep the order in which paletteOf
    // numbered them.
    if (palette) {
        std::string plte;
        for (uint32_t c : *palette) {
            plte += char(uint8_t(c >> 16));
            plte += char(uint8_t(c >> 8));
            plte += char(uint8_t(c));
        }
        chunk(out, "PLTE", plte);
    }
    chunk(out, "IDAT", compressed(raw));
    chunk(out, "IEND", "");
    return out;
}

std::optional<std::string> writePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) return std::string("there is no picture to write (nothing was shown yet)");
    // Encoded before the file is opened, since opening truncates it: running out of memory here
    // leaves an existing file as it was.
    const std::string bytes = encodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot create " + path + ": " + std::strerror(errno);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a disk that
    // filled up late.
    file.close();
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace render
