// The attribute controller's index/data flip-flop; the other register
// files are header-only (vga_registers.h).
#include "platform/video/vga_registers.h"

namespace vpc::vga {

void AttributeController::write(uint8_t value) {
    if (expectIndex_) {
        // Bits 0-4 pick the register; bit 5 (palette address source) is
        // kept so that reading the index port shows it back.
        index_ = uint8_t(value & (ac::kIndexMask | ac::kPaletteAddressSource));
    } else {
        set(uint8_t(index_ & ac::kIndexMask), value);
    }
    expectIndex_ = !expectIndex_;
}

}  // namespace vpc::vga
