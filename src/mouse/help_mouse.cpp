// The mouse in the runtime's help windows.  (Being written.)
#include "mouse/ml2.h"

namespace mouse {

void enterHelpMode(Ml2& ml2) {
    ml2.hidePointer();
    ml2.keys().HELPMODE = 1;
    ml2.keys().HELPDELAY = int16_t(ml2.group().HELPPOINTERDELAY);
}
void leaveHelpMode(Ml2& ml2) { ml2.keys().HELPMODE = 0; }
void helpEvent(Ml2&, int, int, int) {}
void helpKeyRead(Ml2&) {}

}  // namespace mouse
