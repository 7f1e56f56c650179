// The video ROM segment and the character-generator services of INT 10h
// (function 11h): ROM fonts, user glyphs, the map select and font
// information.  See video_bios.h.
#include "platform/video/video_bios.h"

#include <cstring>
#include <vector>

#include "platform/core/bios_data_area.h"
#include "platform/video/char_generator.h"
#include "platform/video/video_rom.h"

namespace vpc::vga {

namespace {

// Subfunctions of 11h; 1xh are the same loads for a program that also
// wants the screen re-proportioned to the new height.  The screen here
// stays 25 rows, so both forms only load.
constexpr uint8_t kLoadUser = 0x00;
constexpr uint8_t kLoad8x14 = 0x01;
constexpr uint8_t kLoad8x8 = 0x02;
constexpr uint8_t kSetBlockSpecifier = 0x03;
constexpr uint8_t kLoad8x16 = 0x04;
// Masked off before the dispatch, so 11h, 12h and 14h run the same loads as 01h, 02h and 04h.
constexpr uint8_t kRecalculating = 0x10;
constexpr uint8_t kFontInformation = 0x30;

// The two fixed marker bytes are followed by the ROM length in 512-byte blocks, the standard
// option ROM header.
constexpr uint8_t kRomSignature[3] = {0x55, 0xAA, video_rom::kSizeBlocks};

}  // namespace

void VideoBios::installRom() {
    Memory& m = machine_.memory();
    // An option ROM's signature, which programs look for to find an EGA/VGA.
    if (egaOrVga())
        m.write(FarPtr(video_rom::kSeg, video_rom::kSignature).linear(), kRomSignature, sizeof kRomSignature);
    const struct {
        uint16_t offset;
        unsigned height;
    } tables[] = {{video_rom::kFont16, RomFont::kTall}, {video_rom::kFont14, RomFont::kEga},
                  {video_rom::kFont8, RomFont::kSmall}};
    // Copied into guest memory on each adapter, because font vectors and fontInformation() hand
    // out addresses in this segment. loadRomFont() reads rom_ directly instead.
    for (const auto& t : tables)
        m.write(FarPtr(video_rom::kSeg, t.offset).linear(), rom_.table(t.height), RomFont::tableBytes(t.height));
    // An alternate 9-dot table lists replacement glyphs and ends at a zero character code, so a
    // single zero byte makes it empty.
    m.write8(FarPtr(video_rom::kSeg, video_rom::kAlt9x14), 0);
    m.write8(FarPtr(video_rom::kSeg, video_rom::kAlt9x16), 0);
}

// Vector 1Fh gets the upper half of the 8x8 font and 43h the adapter's main font. setMode() calls
// this each time, so vectors a program changed are reset; the font loads of function 11h leave
// them alone.
void VideoBios::pointFontVectors() {
    machine_.setVector(0x1F, FarPtr(video_rom::kSeg, video_rom::kFont8Upper));
    uint16_t font = adapter_ == Adapter::Vga ? video_rom::kFont16 : video_rom::kFont14;
    machine_.setVector(0x43, FarPtr(video_rom::kSeg, font));
}

void VideoBios::loadRomFont(unsigned map, unsigned height) {
    uint8_t* plane2 = planes_.fontRam();
    for (unsigned code = 0; code < char_gen::kGlyphs; ++code)
        std::memset(plane2 + char_gen::glyphOffset(map, code), 0, char_gen::kGlyphStride);
    char_gen::loadGlyphs(plane2, map, 0, RomFont::kGlyphs, height, rom_.table(height));
}

void VideoBios::fontFunction(Regs& r) {
    // A VGA has eight font maps and an EGA four, so BL is cut to three or two bits.
    const unsigned map = r.bl() & (adapter_ == Adapter::Vga ? 7u : 3u);
    const uint8_t sub = r.al();
    // This and the block specifier are matched on the unmasked value, so 13h does not count as
    // 03h: it reaches the default case below.
    if (sub == kFontInformation) return fontInformation(r);
    if (sub == kSetBlockSpecifier) {
        regs_.seq.set(seq::kCharMapSelect, uint8_t(r.bl() & (adapter_ == Adapter::Vga ? 0x3F : 0x0F)));
        return;
    }
    switch (sub & ~kRecalculating) {
        case kLoadUser: loadUserGlyphs(r); return;
        case kLoad8x14: loadRomFont(map, RomFont::kEga); return;
        case kLoad8x8: loadRomFont(map, RomFont::kSmall); return;
        case kLoad8x16:
            // An EGA has no 8x16 font and ignores the request.
            if (adapter_ == Adapter::Vga) loadRomFont(map, RomFont::kTall);
            return;
        default: machine_.unhandled(r, "INT 10h AH=11h (font function)"); return;
    }
}

void VideoBios::loadUserGlyphs(const Regs& r) {
    const unsigned height = r.bh();
    const unsigned first = r.dx;
    // A zero height or a first code past the map loads nothing, and it also keeps the subtraction
    // below from wrapping.
    if (height == 0 || first >= char_gen::kGlyphs) return;
    unsigned count = r.cx;
    // With 256 glyphs to a map, DX=F0h and CX=100h load only the last 16.
    if (count > char_gen::kGlyphs - first) count = char_gen::kGlyphs - first;
    // Guest glyphs are packed at height bytes each, so 16 glyphs of 14 lines take 224 bytes.
    // Unlike loadRomFont(), nothing is cleared first, so glyphs outside the range stay.
    std::vector<uint8_t> glyphs(size_t(count) * height);
    machine_.memory().read(FarPtr(r.es, r.bp).linear(), glyphs.data(), glyphs.size());
    const unsigned map = r.bl() & (adapter_ == Adapter::Vga ? 7u : 3u);
    char_gen::loadGlyphs(planes_.fontRam(), map, first, count, height, glyphs.data());
}

void VideoBios::fontInformation(Regs& r) {
    FarPtr table;
    switch (r.bh()) {
        // Read from the live vector, so a font the program has installed there is the one
        // reported.
        case 0: table = machine_.vector(0x1F); break;
        case 1: table = machine_.vector(0x43); break;
        case 2: table = FarPtr(video_rom::kSeg, video_rom::kFont14); break;
        case 3: table = FarPtr(video_rom::kSeg, video_rom::kFont8); break;
        case 4: table = FarPtr(video_rom::kSeg, video_rom::kFont8Upper); break;
        case 5: table = FarPtr(video_rom::kSeg, video_rom::kAlt9x14); break;
        case 6:
        case 7:
            if (adapter_ == Adapter::Vga) {
                table = FarPtr(video_rom::kSeg, r.bh() == 6 ? video_rom::kFont16 : video_rom::kAlt9x16);
                break;
            }
            // On an EGA, 6 and 7 end up as unhandled, and the function returns before ES, BP, CX
            // or DL is set.
            [[fallthrough]];
        default: machine_.unhandled(r, "INT 10h AX=1130h (no such font)"); return;
    }
    r.es = table.seg;
    r.bp = table.off;
    // The height belongs to the mode last set, not to the table asked for: BH=3 on a VGA returns
    // the 8x8 table with CX=16.
    r.cx = bda16(bda::kCharHeight);
    r.setDl(bda8(bda::kRowsMinusOne));
}

}  // namespace vpc::vga
