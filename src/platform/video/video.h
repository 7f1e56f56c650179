// The video adapter of the virtual PC and its BIOS: CGA, EGA or VGA, as
// the constructor says.  It owns the adapter's registers (ports 3B4h-3BAh,
// 3D4h-3DAh and, on EGA/VGA, 3C0h-3CFh), the video planes with the font
// RAM and the A000h window onto them, the ROM font, and INT 10h.  It is
// the machine's screen source: view() shows text memory as the registers
// and the BIOS data area describe it, with the cell geometry and the
// colours a frontend needs to draw it pixel for pixel.
//
// The ROM font is read from settings().fontFile at construction.  A
// missing or damaged file leaves the glyphs blank (a terminal has no use
// for them) and puts the reason in fontError() and the trace.
#pragma once

#include <string>

#include "platform/core/machine.h"
#include "platform/frontend_interface.h"
#include "platform/video/rom_font.h"
#include "platform/video/vga_ports.h"
#include "platform/video/vga_registers.h"
#include "platform/video/video_bios.h"
#include "platform/video/video_planes.h"

namespace vpc {

class Video : public ScreenSource {
public:
    Video(Machine& machine, Adapter adapter);
    // Takes the ports, the window, INT 10h's entry and the screen source
    // back from the machine, which must still exist.
    ~Video() override;
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // Claims the ports and the A000h window, points INT 10h at the BIOS,
    // becomes the machine's screen source, fills the BIOS data area and
    // sets mode 3 (a cleared 80x25 screen with the ROM font in map 0).
    void install();

    ScreenView view() override;

    Adapter adapter() const { return adapter_; }
    // Why the ROM font is blank; empty when it was read.
    const std::string& fontError() const { return fontError_; }
    // BEL characters written through INT 10h teletype output (not sounded).
    unsigned bells() const { return bios_.bells(); }
    const vga::VgaRegisters& registers() const { return regs_; }
    // Plane 2: the character generator's 64 KiB.
    const uint8_t* fontRam() const { return planes_.fontRam(); }
    const vga::RomFont& romFont() const { return rom_; }

private:
    // The cell width, ninth dot, underline and colours the registers set.
    void fillPixelGeometry(ScreenView& v) const;

    Machine& machine_;
    Adapter adapter_;
    vga::VgaRegisters regs_;
    vga::VideoPlanes planes_;
    vga::VgaPorts ports_;
    vga::VgaWindow window_;
    std::string fontError_;   // filled while rom_ is read: declared before it
    vga::RomFont rom_;
    vga::VideoBios bios_;
    bool installed_ = false;
};

}  // namespace vpc
