// The keyboard controller's ports; see keyboard_controller.h.
#include "platform/bios/keyboard_controller.h"

namespace vpc {

namespace {
namespace status {
constexpr uint8_t OutputFull = 0x01;
constexpr uint8_t SystemFlag = 0x04;    // the self-test passed
constexpr uint8_t NotInhibited = 0x10;  // the keyboard is enabled
}  // namespace status
}  // namespace

uint8_t KeyboardController::in(uint16_t port) {
    if (port == kDataPort) {
        outputFull_ = false;
        return data_;
    }
    return uint8_t(status::SystemFlag | status::NotInhibited | (outputFull_ ? status::OutputFull : 0));
}

}  // namespace vpc
