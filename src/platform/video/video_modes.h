// The text modes the video BIOS sets (2 and 3: 80x25 at B800h; 7: 80x25
// monochrome at B000h), the register values each needs, and the cursor
// shape emulation of EGA/VGA.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/core/memory_map.h"
#include "platform/frontend_interface.h"
#include "platform/video/vga_registers.h"

namespace vpc::vga {

struct TextMode {
    uint8_t number = 3;
    uint16_t segment = memory_map::kColourTextSeg;   // text memory
    uint16_t crtcBase = port::kColourCrtcBase;
    uint8_t modeControl = 0x29;     // CGA/MDA mode-control value, kept in the BIOS data area
    bool mono = false;
    uint8_t columns = 80;
    uint8_t rows = 25;
};

inline constexpr uint32_t kTextWindowBytes = 0x8000;   // text memory of a mode: 32 KiB
inline constexpr uint16_t kPageBytes = 0x1000;         // one 80x25 page, rounded up
inline constexpr uint8_t kPages = 8;

// The mode with this number (bit 7 already removed), or no value for a
// mode that is not modelled.
std::optional<TextMode> findTextMode(uint8_t number);

// Scan lines per character: 16 on VGA, 14 on EGA and on a monochrome
// display, 8 on CGA.
unsigned cellHeight(Adapter adapter, const TextMode& mode);

// The cursor shape a mode set leaves in the BIOS data area.
uint16_t defaultCursorShape(Adapter adapter, const TextMode& mode);

// EGA/VGA cursor emulation: a shape given for an 8-line cell (start
// line high byte, end line low byte) scaled to `height` lines.  Shapes
// already past line 7, or with the cursor-off bit, pass unchanged.
uint16_t emulateCursor(uint16_t shape, unsigned height);

// The palette registers a mode set loads: the sixteen text colours, or
// the monochrome display's normal and bright levels.
const std::array<uint8_t, ac::kPaletteCount>& textPaletteRegisters(bool mono);

// Loads the registers with the standard values of `mode` (on a VGA, the
// colour DAC's default table too).
void programTextMode(VgaRegisters& regs, Adapter adapter, const TextMode& mode);

}  // namespace vpc::vga
