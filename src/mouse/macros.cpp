// Keystroke macros: playback and recording.  (Being written.)
#include "mouse/ml2.h"

namespace mouse {

void macroPlaybackStep(Ml2&) {}
bool startMacro(Ml2&) { return false; }
uint16_t recordWord(Ml2&, uint16_t w) { return w; }

}  // namespace mouse
