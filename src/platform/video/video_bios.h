// The video BIOS: INT 10h for the text modes, the BIOS data area's video
// fields, and the ROM fonts in the video ROM segment.
//
// The display is colour unless the settings say monochrome: the PC then
// starts in mode 7 (text memory at B000h, CRT controller at 3B4h, the
// equipment word saying monochrome), an EGA/VGA BIOS reports the
// monochrome display in its data area and its switch settings, and a
// CGA-class adapter is a monochrome display adapter, which has mode 7
// only (a request for another mode sets mode 7, as a PC BIOS does when
// the equipment word says monochrome).
//
// Which functions answer depends on the adapter, as on a PC: a CGA BIOS
// knows nothing of the EGA/VGA functions (blink switch 1003h, character
// generator 11h, EGA information 12h, display combination 1A00h) and
// returns from them with every register unchanged, which is how a
// program tells the adapters apart.  The one exception: the EGA
// information call (12h, BL = 10h) leaves CX = 0 on a CGA, so that a
// program that looks for switch settings in CX finds none whatever CX
// held before.  Only an EGA/VGA has a video ROM with its signature at
// C000:0000; on a CGA the INT 10h entry and the fonts sit there in plain
// memory without one.  Functions no adapter here models
// answer as unmodelled (carry set, a line in the trace).
//
// The BIOS keeps the cursor of each of the eight pages in the data area;
// only page 0 is shown, so selecting another page is not modelled.
// Cursor shapes are given for an 8-line cell, as programs of the CGA era
// give them; on EGA/VGA they are scaled to the cell height before they
// reach the CRT controller (cursor emulation), while the data area keeps
// the shape as given.
#pragma once

#include <cstdint>

#include "platform/core/machine.h"
#include "platform/core/regs.h"
#include "platform/frontend_interface.h"
#include "platform/video/rom_font.h"
#include "platform/video/text_page.h"
#include "platform/video/vga_registers.h"
#include "platform/video/video_modes.h"
#include "platform/video/video_planes.h"

namespace vpc::vga {

class VideoBios {
public:
    VideoBios(Machine& machine, Adapter adapter, VgaRegisters& regs, VideoPlanes& planes, const RomFont& rom);

    // Writes the ROM segment, points INT 10h at the BIOS, fills the data
    // area and sets mode 3, or mode 7 on a monochrome display.
    void install();
    // Removes the INT 10h entry point (the vector is left as it is).
    void uninstall();
    void handle(Regs& r);

    // Sets a text mode as function 00h does; false for a mode not modelled.
    bool setMode(uint8_t mode, bool clear);
    const TextMode& mode() const { return mode_; }
    bool egaOrVga() const { return adapter_ != Adapter::Cga; }

    // BEL characters written through teletype output.  They are not
    // sounded: the program beeps through the speaker itself.
    unsigned bells() const { return bells_; }

private:
    // BL of function 12h asking for the EGA information.
    static constexpr uint8_t kEgaInformation = 0x10;

    // ---- functions for every adapter (video_bios.cpp) ----
    void setCursorShape(uint16_t shape);
    void setCursorPosition(uint8_t page, uint8_t row, uint8_t col);
    uint16_t cursorPosition(uint8_t page) const;
    void scroll(const Regs& r, bool up);
    void readCell(Regs& r);
    void writeCells(const Regs& r, bool withAttribute);
    void teletype(uint8_t page, uint8_t ch);
    void writeString(Regs& r);
    void getMode(Regs& r) const;
    TextPage page(uint8_t number);

    // ---- ROM segment and character generator (video_bios_fonts.cpp) ----
    void installRom();
    void pointFontVectors();
    // Map `map` holds exactly the ROM glyphs of `height` lines afterwards.
    void loadRomFont(unsigned map, unsigned height);
    void fontFunction(Regs& r);
    void loadUserGlyphs(const Regs& r);
    void fontInformation(Regs& r);

    // ---- EGA/VGA information (video_bios_ega.cpp) ----
    void initEgaVgaDataArea();
    void paletteFunction(Regs& r);
    void alternateSelect(Regs& r);
    void displayCombination(Regs& r);

    uint8_t bda8(uint16_t offset) const;
    uint16_t bda16(uint16_t offset) const;
    void setBda8(uint16_t offset, uint8_t value);
    void setBda16(uint16_t offset, uint16_t value);

    Machine& machine_;
    Adapter adapter_;
    bool monoDisplay_;
    VgaRegisters& regs_;
    VideoPlanes& planes_;
    const RomFont& rom_;
    TextMode mode_;
    unsigned bells_ = 0;
};

}  // namespace vpc::vga
