// The registration of ML2.BIN, the mouse and screen library: its
// routines, its interrupt handlers and its data layout.
#pragma once

#include "binding/code.h"
#include "mouse/ml2.h"

namespace mouse {

// `arrowRowHeight` tells the library the floating arrow's row height, so
// that clicks land on the right row on an EGA (14 scan lines) as on a VGA
// (16); without it the library counts 16 while the arrow runs.
void registerMl2(bind::Code& code, RowHeightSource arrowRowHeight = {});

}  // namespace mouse
