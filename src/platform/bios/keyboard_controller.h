// The keyboard controller's two ports: 60h holds the last byte the
// keyboard sent (reading it empties the output buffer), 64h the status,
// whose bit 0 says a byte is waiting.  Commands written to either port are
// ignored: nothing here needs the LEDs, the typematic rate or a reset.
#pragma once

#include <cstdint>

#include "platform/core/ports.h"

namespace vpc {

class KeyboardController : public PortDevice {
public:
    static constexpr uint16_t kDataPort = 0x60;
    static constexpr uint16_t kStatusPort = 0x64;

    // A byte from the keyboard: into the output buffer.
    void latch(uint8_t byte) {
        data_ = byte;
        outputFull_ = true;
    }

    uint8_t in(uint16_t port) override;
    void out(uint16_t, uint8_t) override {}

private:
    uint8_t data_ = 0;
    bool outputFull_ = false;
};

}  // namespace vpc
