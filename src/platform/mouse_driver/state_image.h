// The driver state as a block of bytes in the PC's memory, for the
// functions that let a program save the driver's state before running
// another program and restore it afterwards.
//
// The layout is private to the driver (a program only learns its size),
// little-endian words in the order of visitFields in state_image.cpp.
#pragma once

#include <cstdint>

#include "platform/core/far_ptr.h"
#include "platform/mouse_driver/driver_state.h"

namespace vpc {
class Memory;
}

namespace vpc::mouse {

// Bytes of the saved image.
uint16_t stateImageSize();

void saveStateImage(const DriverState& s, Memory& memory, FarPtr at);

// Reads an image back; whatever the bytes hold, the result is a state the
// driver can work with (see sanitise).
DriverState loadStateImage(const Memory& memory, FarPtr at);

}  // namespace vpc::mouse
