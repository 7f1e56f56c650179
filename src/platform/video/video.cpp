// The video adapter and its screen view; see video.h.
#include "platform/video/video.h"

#include <algorithm>

#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/video/char_generator.h"
#include "platform/video/video_modes.h"

namespace vpc {

namespace {

// Bounds the view keeps to whatever a program pokes into the data area.
constexpr int kMaxCols = 132;
constexpr int kMaxRows = 60;
constexpr int kMaxCellHeight = 32;

vga::RomFont readRomFont(const std::string& path, std::string& error) {
    vga::PsfResult psf = vga::loadPsfFile(path);
    if (auto* why = std::get_if<std::string>(&psf)) {
        error = *why;
        return {};
    }
    vga::RomFontResult rom = vga::RomFont::fromPsf(std::get<vga::PsfFont>(psf));
    if (auto* why = std::get_if<std::string>(&rom)) {
        error = path + ": " + *why;
        return {};
    }
    return std::get<vga::RomFont>(rom);
}

// The sixteen attribute colours as the display shows them.  On an
// EGA/VGA a colour goes through the colour plane enable mask and its
// palette register; a VGA then looks the result up in the DAC, with bits
// 6-7 of the index (and, when the mode control asks for it, bits 4-5)
// from the colour select register.
std::array<uint32_t, 16> shownPalette(const vga::VgaRegisters& regs, Adapter adapter, bool mono) {
    std::array<uint32_t, 16> out{};
    for (uint8_t i = 0; i < 16; ++i) {
        if (adapter == Adapter::Cga) {
            const uint8_t value = vga::textPaletteRegisters(mono)[i];
            out[i] = vga::toRgb(mono ? vga::monoLevel(value) : vga::egaColour(value));
            continue;
        }
        const uint8_t colour = uint8_t(i & regs.ac.get(vga::ac::kColourPlaneEnable) & 0x0F);
        const uint8_t value = uint8_t(regs.ac.get(colour) & 0x3F);
        if (adapter == Adapter::Ega) {
            out[i] = vga::toRgb(mono ? vga::monoLevel(value) : vga::egaColour(value));
            continue;
        }
        const uint8_t select = regs.ac.get(vga::ac::kColourSelect);
        uint8_t index = value;
        if (regs.ac.get(vga::ac::kModeControl) & vga::ac::mode_control::kPaletteBits54)
            index = uint8_t((index & 0x0F) | ((select & 0x03) << 4));
        index = uint8_t(index | ((select & 0x0C) << 4));
        out[i] = vga::toRgb(regs.dac.entry(uint8_t(index & regs.dac.mask)));
    }
    return out;
}

}  // namespace

Video::Video(Machine& machine, Adapter adapter)
    : machine_(machine),
      adapter_(adapter),
      ports_(regs_, adapter),
      window_(machine, regs_, planes_),
      rom_(readRomFont(machine.settings().fontFile, fontError_)),
      bios_(machine, adapter, regs_, planes_, rom_) {}

Video::~Video() {
    if (!installed_) return;
    // Nothing the machine keeps may lead here once the adapter is gone.
    ports_.detach(machine_.ports());
    if (adapter_ != Adapter::Cga) window_.uninstall(machine_.memory());
    bios_.uninstall();
    machine_.setScreenSource(nullptr);
}

void Video::install() {
    ports_.attach(machine_.ports());
    // A CGA has no memory at A000h: there it stays plain RAM.
    if (adapter_ != Adapter::Cga) window_.install(machine_.memory());
    if (!fontError_.empty())
        machine_.trace("video: ROM font not loaded, characters have no glyphs: " + fontError_);
    bios_.install();
    machine_.setScreenSource(this);
    installed_ = true;
}

ScreenView Video::view() {
    const Memory& memory = machine_.memory();
    const vga::TextMode& mode = bios_.mode();
    ScreenView v;

    int cols = memory.read16(memory_map::bda(bda::kColumns));
    int rows = memory.read8(memory_map::bda(bda::kRowsMinusOne)) + 1;
    v.cols = cols >= 1 && cols <= kMaxCols ? cols : mode.columns;
    v.rows = rows >= 1 && rows <= kMaxRows ? rows : mode.rows;
    int height = memory.read16(memory_map::bda(bda::kCharHeight));
    v.cellHeight = height >= 1 && height <= kMaxCellHeight ? height : int(vga::cellHeight(adapter_, mode));

    // The display starts where the CRTC's start address says, within the
    // mode's text memory (a start too close to its end shows the last
    // whole screen).
    const uint32_t bytes = uint32_t(v.cols * v.rows * 2);
    const uint16_t start = regs_.crtc.startAddress();
    uint32_t offset = std::min<uint32_t>(uint32_t(start) * 2u % vga::kTextWindowBytes, vga::kTextWindowBytes - bytes);
    v.cells = memory.span((uint32_t(mode.segment) << 4) + offset, bytes);

    const uint8_t cursorStart = regs_.crtc.cursorStart();
    v.cursorStart = cursorStart & vga::crtc::kCursorLineMask;
    v.cursorEnd = regs_.crtc.cursorEnd() & vga::crtc::kCursorLineMask;
    const unsigned cell = uint16_t(regs_.crtc.cursorLocation() - start);
    v.cursorRow = int(cell / unsigned(v.cols));
    v.cursorCol = int(cell % unsigned(v.cols));
    v.cursorVisible = (cursorStart & vga::crtc::kCursorOff) == 0 && cell < unsigned(v.cols * v.rows) &&
                      v.cursorStart <= v.cursorEnd && v.cursorStart < v.cellHeight;

    v.monochrome = mode.mono;
    v.blink = adapter_ == Adapter::Cga ? (regs_.modeControl & vga::mode_control::kBlink) != 0 : regs_.ac.blink();
    v.fontRam = planes_.fontRam();
    vga::char_gen::ShownMaps maps = vga::char_gen::decodeMapSelect(regs_.seq.charMapSelect());
    v.fontMapA = maps.bit3Clear;
    v.fontMapB = maps.bit3Set;
    fillPixelGeometry(v);
    return v;
}

void Video::fillPixelGeometry(ScreenView& v) const {
    if (adapter_ == Adapter::Cga) {
        // A colour graphics adapter draws 8-dot cells; a monochrome
        // display adapter 9-dot ones, underlining on its next-to-last line.
        v.cellWidth = v.monochrome ? 9 : 8;
        v.lineGraphics = v.monochrome;
        v.underlineLine = v.monochrome ? v.cellHeight - 2 : -1;
    } else {
        const bool eightDots = (regs_.seq.get(vga::seq::kClockingMode) & vga::seq::clocking::kEightDots) != 0;
        v.cellWidth = eightDots ? 8 : 9;
        v.lineGraphics = (regs_.ac.get(vga::ac::kModeControl) & vga::ac::mode_control::kLineGraphics) != 0;
        const int underline = regs_.crtc.get(vga::crtc::kUnderline) & vga::crtc::kCursorLineMask;
        v.underlineLine = underline < v.cellHeight ? underline : -1;
    }
    v.palette = shownPalette(regs_, adapter_, v.monochrome);
}

}  // namespace vpc
