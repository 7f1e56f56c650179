// Text mode tables and cursor emulation; see video_modes.h.
#include "platform/video/video_modes.h"

#include <array>

namespace vpc::vga {

namespace {

constexpr TextMode kModes[] = {
    {2, memory_map::kColourTextSeg, port::kColourCrtcBase, 0x2D, false, 80, 25},   // colour burst off
    {3, memory_map::kColourTextSeg, port::kColourCrtcBase, 0x29, false, 80, 25},
    {7, memory_map::kMonoTextSeg, port::kMonoCrtcBase, 0x29, true, 80, 25},
};

// Horizontal and vertical timing of an 80x25 text mode (registers
// 00h-18h); the cell height, underline and cursor registers are filled in
// per mode.
constexpr std::array<uint8_t, crtc::kCount> kCrtcText = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
constexpr uint8_t kNoUnderline = 0x1F;

// The sixteen text colours through the attribute controller's palette.
constexpr std::array<uint8_t, ac::kPaletteCount> kTextPalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr std::array<uint8_t, ac::kPaletteCount> kMonoPalette = {
    0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};

constexpr uint8_t kMiscColour = 0x67;   // colour I/O block, 28 MHz clock, RAM enabled
constexpr uint8_t kMiscMono = 0x66;

}  // namespace

const std::array<uint8_t, ac::kPaletteCount>& textPaletteRegisters(bool mono) {
    return mono ? kMonoPalette : kTextPalette;
}

std::optional<TextMode> findTextMode(uint8_t number) {
    for (const TextMode& m : kModes)
        if (m.number == number) return m;
    return std::nullopt;
}

unsigned cellHeight(Adapter adapter, const TextMode& mode) {
    switch (adapter) {
        case Adapter::Vga: return 16;
        case Adapter::Ega: return 14;
        case Adapter::Cga: return mode.mono ? 14 : 8;
    }
    return 16;
}

uint16_t defaultCursorShape(Adapter adapter, const TextMode& mode) {
    // A monochrome card without EGA/VGA emulation has its own 14-line shape.
    if (adapter == Adapter::Cga && mode.mono) return 0x0B0C;
    return 0x0607;
}

uint16_t emulateCursor(uint16_t shape, unsigned height) {
    unsigned start = (shape >> 8) & 0x3F;
    unsigned end = shape & crtc::kCursorLineMask;
    if (height <= 8 || end >= 8 || start >= crtc::kCursorOff) return shape;
    // A two-line cursor stays two lines thick at the bottom of the cell;
    // any other keeps its proportions.
    if (end == start + 1)
        start = (end + 1) * height / 8 - 2;
    else
        start = (start + 1) * height / 8 - 1;
    end = (end + 1) * height / 8 - 1;
    return uint16_t((start << 8) | end);
}

void programTextMode(VgaRegisters& regs, Adapter adapter, const TextMode& mode) {
    const bool vga = adapter == Adapter::Vga;
    const unsigned height = cellHeight(adapter, mode);

    regs.seq.set(seq::kReset, 0x03);
    regs.seq.set(seq::kClockingMode, vga ? 0x00 : 0x01);   // 9-dot cells on VGA, 8-dot on EGA
    regs.seq.set(seq::kMapMask, 0x03);
    regs.seq.set(seq::kCharMapSelect, 0x00);
    regs.seq.set(seq::kMemoryMode, vga ? seq::memory_mode::kExtendedMemory
                                       : seq::memory_mode::kExtendedMemory | seq::memory_mode::kText);

    for (uint8_t r = 0; r < gc::kCount; ++r) regs.gc.set(r, 0x00);
    regs.gc.set(gc::kMode, gc::mode::kOddEven);
    uint8_t map = uint8_t(uint8_t(mode.mono ? gc::MemoryMap::B000_32K : gc::MemoryMap::B800_32K)
                          << gc::misc::kMemoryMapShift);
    regs.gc.set(gc::kMisc, uint8_t(map | gc::misc::kChainOddEven));   // 0Eh, or 0Ah in mode 7
    regs.gc.set(gc::kColourDontCare, 0x00);
    regs.gc.set(gc::kBitMask, 0xFF);

    for (uint8_t r = 0; r < ac::kPaletteCount; ++r) regs.ac.set(r, textPaletteRegisters(mode.mono)[r]);
    if (vga) regs.dac.loadDefault(mode.mono);
    regs.ac.set(ac::kModeControl, uint8_t(ac::mode_control::kBlink | ac::mode_control::kLineGraphics |
                                          (mode.mono ? ac::mode_control::kMonochrome : 0)));
    regs.ac.set(ac::kOverscan, 0x00);
    regs.ac.set(ac::kColourPlaneEnable, 0x0F);
    regs.ac.set(ac::kHorizontalPanning, vga ? 0x08 : 0x00);
    regs.ac.set(ac::kColourSelect, 0x00);
    regs.ac.resetFlipFlop();

    for (uint8_t r = 0; r < crtc::kCount; ++r) regs.crtc.set(r, kCrtcText[r]);
    regs.crtc.set(crtc::kMaxScanLine, uint8_t((vga ? 0x40 : 0x00) | (height - 1)));
    regs.crtc.set(crtc::kUnderline, mode.mono ? uint8_t(height - 1) : kNoUnderline);
    regs.crtc.setStartAddress(0);
    regs.crtc.setCursorLocation(0);

    regs.miscOutput = mode.mono ? kMiscMono : kMiscColour;
    regs.modeControl = mode.modeControl;
    regs.colourSelect = 0x30;
}

}  // namespace vpc::vga
