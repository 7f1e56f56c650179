// The registration of ML2.BIN, the mouse and screen library: its
// routines, its interrupt handlers and its data layout.
#pragma once

#include "binding/code.h"

namespace mouse {

void registerMl2(bind::Code& code);

}  // namespace mouse
