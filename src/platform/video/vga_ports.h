// The adapter's I/O ports: routes each access to its register file.
//
// EGA and VGA decode the block 3C0h-3CFh (attribute controller,
// sequencer, graphics controller, miscellaneous output, and on a VGA the
// colour DAC); every adapter
// decodes both CRTC blocks, 3B4h-3BAh and 3D4h-3DAh, which reach the one
// CRT controller, so a program that writes the block of the other
// monitor type still moves the cursor.  Input status 1 alternates
// between "in retrace" and "displaying" on every read, so a loop that
// waits for the retrace to begin or to end finishes at once.
#pragma once

#include <cstdint>

#include "platform/core/ports.h"
#include "platform/frontend_interface.h"
#include "platform/video/vga_registers.h"

namespace vpc::vga {

class VgaPorts : public PortDevice {
public:
    VgaPorts(VgaRegisters& regs, Adapter adapter) : regs_(regs), adapter_(adapter) {}

    // Claims the ports this adapter decodes.
    void attach(PortBus& bus);
    void detach(PortBus& bus);

    uint8_t in(uint16_t port) override;
    void out(uint16_t port, uint8_t value) override;

private:
    uint8_t inCrtcBlock(uint16_t offset);
    void outCrtcBlock(uint16_t offset, uint8_t value);
    uint8_t inEgaVga(uint16_t port);
    void outEgaVga(uint16_t port, uint8_t value);

    VgaRegisters& regs_;
    Adapter adapter_;
    bool retrace_ = false;
};

}  // namespace vpc::vga
