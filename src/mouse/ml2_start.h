// Start and stop of ML2.BIN: MOUSERESET, MOUSEEXIT2, MOUSESHOW,
// MOUSEHIDE and KEYSTUFF.
#pragma once

#include "mouse/ml2.h"

namespace mouse {

void mouseReset(Ml2& ml2, bind::ExtensionCall& c);
void mouseExit2(Ml2& ml2);
void mouseShow(Ml2& ml2);
void mouseHide(Ml2& ml2);
void keyStuff(Ml2& ml2, uint16_t word);

// Opens `name` (a file in the current directory) for reading through
// DOS; the handle, or none.  The name is written into the module's
// result area for the call.
std::optional<uint16_t> openForReading(Ml2& ml2, std::string_view name);
void closeFile(Ml2& ml2, uint16_t handle);

}  // namespace mouse
