// Reading console fonts (both PSF versions, packed and plain), refusing
// damaged ones with a reason, and deriving the ROM font's three heights.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/video/psf_font.h"
#include "platform/video/rom_font.h"
#include "video_fixture.h"

namespace vpc::vga {
namespace {

using vpc::testing::fontByte;
using vpc::testing::psfImage;
using vpc::testing::writeFile;

// The four cases mix format version, gzip packing and glyph size, so a reader that knows only one
// header layout or only plain files fails at least one. The 10-pixel font is the one that needs
// two bytes per row.
TEST(PsfFont, BothVersionsPackedOrPlainGiveTheirGlyphs) {
    struct Case {
        const char* name;
        int version;
        unsigned height, count, width;
        bool gzip;
    };
    const Case cases[] = {
        {"v1.psf", 1, 16, 256, 8, false},
        {"v1-512.psf.gz", 1, 14, 512, 8, true},
        {"v2.psf.gz", 2, 16, 300, 8, true},
        {"v2-wide.psf", 2, 12, 256, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PsfResult r = loadPsfFile(writeFile(c.name, psfImage(c.version, c.height, c.count, c.width), c.gzip));
        // The reason is streamed only when the assertion fails, so std::get<std::string> does not
        // run, and cannot throw, while r holds a font.
        ASSERT_TRUE(std::holds_alternative<PsfFont>(r)) << std::get<std::string>(r);
        const PsfFont& f = std::get<PsfFont>(r);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.count, c.count);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.bytesPerRow, (c.width + 7) / 8);
        unsigned last = c.count - 1;
        // The last row of the last glyph is right only if header size, glyph size and row stride
        // all are. In v2-wide.psf it starts at byte 11 * 2 = 22 of glyph 255.
        EXPECT_EQ(f.glyph(last)[(c.height - 1) * f.bytesPerRow], fontByte(last, c.height - 1));
        EXPECT_EQ(f.glyph(65)[3 * f.bytesPerRow], fontByte(65, 3));
    }
}

TEST(PsfFont, DamagedFilesAreRefusedWithAReason) {
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };
    // The vector comes in by value, so v2 below stays intact and calls can be nested to change two
    // bytes.
    auto patched = [](std::vector<uint8_t> v, size_t at, uint8_t value) {
        v[at] = value;
        return v;
    };
    std::vector<uint8_t> v2 = psfImage(2, 16);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // PSF2 header fields are little-endian 32-bit numbers: header size at byte 8, glyph count at
    // 16, bytes per glyph at 20, width at 28. The huge count probes overflow: 40000100h glyphs of
    // 16 bytes make 400001000h, which 32 bits would cut to 1000h, exactly the size of the 256
    // glyphs present.
    const Case cases[] = {
        {"empty", {}},
        {"no signature", std::vector<uint8_t>(4096, 0x20)},
        {"PSF1 header only", cut(psfImage(1, 16), 3)},
        {"PSF1 glyphs cut short", cut(psfImage(1, 16), 4 + 255 * 16)},
        {"PSF1 height 0", patched(psfImage(1, 16), 3, 0)},
        {"PSF2 header cut short", cut(v2, 20)},
        {"PSF2 glyph size mismatch", patched(v2, 20, 15)},
        {"PSF2 header size below 32", patched(v2, 8, 16)},
        {"PSF2 header size past the end", patched(patched(v2, 8, 0), 11, 0x7F)},
        {"PSF2 no glyphs", patched(patched(v2, 16, 0), 17, 0)},
        {"PSF2 glyph count huge", patched(v2, 19, 0x40)},
        {"PSF2 width 0", patched(v2, 28, 0)},
    };
    for (const Case& c : cases) {
        PsfResult r = parsePsf(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.what;
        EXPECT_FALSE(std::get<std::string>(r).empty()) << c.what;
    }
}

TEST(PsfFont, UnreadableFilesNameThePath) {
    std::vector<uint8_t> packed;
    {
        std::string path = writeFile("packed.psf.gz", psfImage(1, 16), true);
        FILE* f = std::fopen(path.c_str(), "rb");
        packed.resize(8192);
        // Shrinking the buffer to what fread returned puts packed.size() / 2 inside the gzip
        // stream and not in the unused tail.
        packed.resize(std::fread(packed.data(), 1, packed.size(), f));
        std::fclose(f);
    }
    std::vector<uint8_t> truncated(packed.begin(), packed.begin() + std::ptrdiff_t(packed.size() / 2));
    std::vector<uint8_t> corrupt = packed;
    // Inverting the byte changes it whatever its value was, and the length stays right, so only
    // the content is damaged here.
    corrupt[packed.size() / 2] ^= 0xFF;
    // Both damaged streams are written with packing off, since packing them again would wrap them
    // in an intact gzip file.
    const std::string paths[] = {
        vpc::testing::tempPath("no-such-font.psf.gz"),
        writeFile("truncated.psf.gz", truncated, false),
        writeFile("corrupt.psf.gz", corrupt, false),
        ::testing::TempDir(),   // a directory
    };
    for (const std::string& path : paths) {
        PsfResult r = loadPsfFile(path);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << path;
        EXPECT_NE(std::get<std::string>(r).find(path), std::string::npos) << std::get<std::string>(r);
    }
}

TEST(RomFont, ThreeHeightsFromOneFont) {
    RomFontResult r = RomFont::fromPsf(std::get<PsfFont>(parsePsf(psfImage(1, 16))));
    ASSERT_TRUE(std::holds_alternative<RomFont>(r));
    const RomFont& rom = std::get<RomFont>(r);
    EXPECT_FALSE(rom.blank());
    // A table holds its glyphs one after another, so line l of code g in the table for height h is
    // at g * h + l.
    for (unsigned g : {0u, 0x41u, 0xC9u, 0xFFu}) {
        for (unsigned l = 0; l < 16; ++l) EXPECT_EQ(rom.table(16)[g * 16 + l], fontByte(g, l));
        // 14 lines: the first and last are dropped.
        for (unsigned l = 0; l < 14; ++l) EXPECT_EQ(rom.table(14)[g * 14 + l], fontByte(g, l + 1));
        // 8 lines: each pair combined.
        for (unsigned l = 0; l < 8; ++l)
            EXPECT_EQ(rom.table(8)[g * 8 + l], fontByte(g, 2 * l) | fontByte(g, 2 * l + 1));
    }
    EXPECT_EQ(rom.table(12), nullptr);
}

TEST(RomFont, OtherHeightsAreCentredInSixteenLines) {
    struct Case {
        unsigned height;
        int shift;   // source line = line + shift
    };
    for (const Case c : {Case{8, -4}, Case{14, -1}, Case{20, 2}}) {
        const RomFont rom = std::get<RomFont>(RomFont::fromPsf(std::get<PsfFont>(parsePsf(psfImage(1, c.height)))));
        for (unsigned l = 0; l < 16; ++l) {
            int from = int(l) + c.shift;
            uint8_t expected = from >= 0 && from < int(c.height) ? fontByte(0x42, unsigned(from)) : 0;
            EXPECT_EQ(rom.table(16)[0x42 * 16 + l], expected) << c.height << " line " << l;
        }
    }
}

TEST(RomFont, FontsThatCannotServeAreRefused) {
    // Both images parse as fonts, so the refusal comes from fromPsf: one is 9 pixels wide, the
    // other has 128 glyphs for 256 character codes.
    for (const auto& image : {psfImage(2, 16, 256, 9), psfImage(2, 16, 128)}) {
        RomFontResult r = RomFont::fromPsf(std::get<PsfFont>(parsePsf(image)));
        ASSERT_TRUE(std::holds_alternative<std::string>(r));
    }
}

TEST(RomFont, TheSystemConsoleFontLoadsWhenInstalled) {
    const char* path = "/usr/share/consolefonts/default8x16.psf.gz";
    struct stat st;
    if (stat(path, &st) != 0) GTEST_SKIP() << path << " is not installed";
    PsfResult psf = loadPsfFile(path);
    ASSERT_TRUE(std::holds_alternative<PsfFont>(psf)) << std::get<std::string>(psf);
    RomFontResult r = RomFont::fromPsf(std::get<PsfFont>(psf));
    ASSERT_TRUE(std::holds_alternative<RomFont>(r)) << std::get<std::string>(r);
    const uint8_t* tall = std::get<RomFont>(r).table(16);
    // Counts the lit pixels of a glyph, one bit each, so the checks below hold without knowing the
    // exact shapes.
    auto ink = [&](unsigned code) {
        unsigned n = 0;
        for (unsigned l = 0; l < 16; ++l) n += unsigned(__builtin_popcount(tall[code * 16 + l]));
        return n;
    };
    EXPECT_EQ(ink(' '), 0u);
    EXPECT_GT(ink('A'), 10u);
    EXPECT_EQ(ink(0xDB), 8u * 16u);   // the full block of code page 437
}

}  // namespace
}  // namespace vpc::vga
