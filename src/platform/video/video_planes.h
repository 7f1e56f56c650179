// Video memory of an EGA/VGA: four planes of 64 KiB, and the window at
// A000h through which the processor reaches them.
//
// Plane 2 holds the character generator's font RAM.  The window follows
// the registers as the hardware does: it is open only while the graphics
// controller maps memory at A000h; a write reaches every plane whose bit
// is set in the sequencer's map mask, a read returns the plane that the
// read map select names.  With odd/even addressing on (the text-mode
// setting) even addresses reach planes 0 and 2 and odd ones planes 1
// and 3, at the even offset.  Text memory at B000h/B800h is the
// machine's plain RAM, not these planes, so that frontends can read it
// directly.
//
// Only write mode 0 without set/reset, rotation or bit mask is
// modelled; that is how character-generator code writes glyphs.  A write
// with any of those features in use still stores its byte plainly, and
// the first such write is traced.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/memory.h"
#include "platform/video/vga_registers.h"

namespace vpc {
class Machine;
}

namespace vpc::vga {

class VideoPlanes {
public:
    static constexpr unsigned kPlanes = 4;
    static constexpr uint32_t kPlaneSize = 0x10000;
    static constexpr unsigned kFontPlane = 2;

    VideoPlanes() : bytes_(size_t(kPlanes) * kPlaneSize, 0) {}

    uint8_t* plane(unsigned n) { return bytes_.data() + size_t(n) * kPlaneSize; }
    const uint8_t* plane(unsigned n) const { return bytes_.data() + size_t(n) * kPlaneSize; }
    uint8_t* fontRam() { return plane(kFontPlane); }
    const uint8_t* fontRam() const { return plane(kFontPlane); }

private:
    std::vector<uint8_t> bytes_;
};

// The A000h-AFFFh window (four pages of the address space).
class VgaWindow : public MemoryRegion {
public:
    static constexpr uint32_t kSize = 0x10000;

    VgaWindow(Machine& machine, const VgaRegisters& regs, VideoPlanes& planes)
        : machine_(machine), regs_(regs), planes_(planes) {}

    void install(Memory& memory);
    void uninstall(Memory& memory);

    uint8_t read(uint32_t linear) override;
    void write(uint32_t linear, uint8_t value) override;

private:
    // False when the registers map memory elsewhere; else the offset in the window.
    bool mapped(uint32_t linear, uint32_t& offset) const;
    void noteUnmodelledWrite();

    Machine& machine_;
    const VgaRegisters& regs_;
    VideoPlanes& planes_;
    bool tracedUnmodelled_ = false;
};

}  // namespace vpc::vga
