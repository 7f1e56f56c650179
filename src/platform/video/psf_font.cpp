// PSF1/PSF2 parsing and loading; see psf_font.h.
#include "platform/video/psf_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace vpc::vga {

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr size_t kPsf1HeaderSize = 4;

constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr size_t kPsf2HeaderSize = 32;
constexpr unsigned kMaxDimension = 64;   // pixels either way

// Little-endian whatever the host's byte order. The caller must make sure that four bytes exist at
// the offset; parsePsf2 does so by checking the header size first.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

// Expects the dimensions and count in font to be filled in and checked already. Bytes after the
// glyphs, such as a Unicode table, are ignored.
PsfResult takeGlyphs(std::span<const uint8_t> bytes, size_t offset, PsfFont font) {
    size_t glyphBytes = size_t(font.height) * font.bytesPerRow;
    size_t needed = size_t(font.count) * glyphBytes;
    // The offset is tested first so that the subtraction cannot wrap; comparing the remainder also
    // avoids overflow in offset + needed.
    if (offset > bytes.size() || bytes.size() - offset < needed)
        return std::string("the file ends inside its glyphs (" + std::to_string(font.count) +
                           " glyphs of " + std::to_string(glyphBytes) + " bytes announced)");
    font.glyphs.assign(bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + needed));
    return font;
}

PsfResult parsePsf1(std::span<const uint8_t> bytes) {
    if (bytes.size() < kPsf1HeaderSize) return std::string("the PSF1 header is cut short");
    PsfFont font;
    font.width = 8;
    font.bytesPerRow = 1;
    font.height = bytes[3];
    font.count = (bytes[2] & kPsf1Has512) ? 512 : 256;
    // The height is a single header byte, so zero and anything above 64 must be refused here.
    if (font.height == 0 || font.height > kMaxDimension)
        return std::string("the PSF1 header gives a glyph height of " + std::to_string(font.height));
    return takeGlyphs(bytes, kPsf1HeaderSize, std::move(font));
}

PsfResult parsePsf2(std::span<const uint8_t> bytes) {
    if (bytes.size() < kPsf2HeaderSize) return std::string("the PSF2 header is cut short");
    uint32_t headerSize = le32(bytes, 8);
    uint32_t count = le32(bytes, 16);
    uint32_t charSize = le32(bytes, 20);
    uint32_t height = le32(bytes, 24);
    uint32_t width = le32(bytes, 28);
    if (width == 0 || width > kMaxDimension || height == 0 || height > kMaxDimension)
        return std::string("the PSF2 header gives glyphs of " + std::to_string(width) + "x" +
                           std::to_string(height) + " pixels");
    PsfFont font;
    font.width = width;
    font.height = height;
    // Rows are padded to whole bytes: a width of 12 takes 2 bytes, so a 12x24 glyph must announce
    // 48.
    font.bytesPerRow = (width + 7) / 8;
    if (charSize != font.height * font.bytesPerRow)
        return std::string("the PSF2 header's glyph size does not match its width and height");
    // A glyph takes at least one byte, so a count above the file size cannot be genuine. Refusing
    // it here bounds the multiplication in takeGlyphs. A header longer than 32 bytes is accepted,
    // and the glyphs then start at its stated size.
    if (headerSize < kPsf2HeaderSize || count == 0 || count > bytes.size())
        return std::string("the PSF2 header is damaged");
    font.count = count;
    return takeGlyphs(bytes, headerSize, std::move(font));
}

}  // namespace

PsfResult parsePsf(std::span<const uint8_t> bytes) {
    // The size test comes before memcmp so that a very short file is not read past its end.
    if (bytes.size() >= 2 && std::memcmp(bytes.data(), kPsf1Magic, 2) == 0) return parsePsf1(bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPsf2Magic, 4) == 0) return parsePsf2(bytes);
    return std::string("not a PSF font (no PSF1 or PSF2 signature)");
}

PsfResult loadPsfFile(const std::string& path) {
    // gzread passes a file that is not compressed through unchanged.
    errno = 0;
    // The deleter closes the file on every return below, including the error paths.
    std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), &gzclose);
    // gzopen can fail without setting errno, hence the clearing above and the fallback text.
    if (!file) return std::string(path + ": " + (errno ? std::strerror(errno) : "cannot open"));
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        int n = gzread(file.get(), chunk, sizeof chunk);
        if (n < 0) {
            int code = 0;
            const char* msg = gzerror(file.get(), &code);
            std::string why = msg && *msg ? msg : "read error";
            // Z_ERRNO marks a failure of the file system rather than of the compressed stream.
            if (code == Z_ERRNO) return std::string(path + ": cannot read (" + why + ")");
            return std::string(path + ": damaged compressed data (" + why + ")");
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Checked after each chunk on the unpacked size, so a small file that expands enormously
        // is stopped at most one chunk past the limit.
        if (bytes.size() > kMaxPsfBytes) return std::string(path + ": too large for a console font");
    }
    PsfResult result = parsePsf(bytes);
    // The parsers do not know the path, so it is put in front of their message here.
    if (auto* error = std::get_if<std::string>(&result)) *error = path + ": " + *error;
    return result;
}

}  // namespace vpc::vga
