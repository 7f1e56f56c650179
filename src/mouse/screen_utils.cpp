// The screen utility routines; see screen_utils.h.  (Being written.)
#include "mouse/screen_utils.h"

namespace mouse {

void shadow(Ml2&, bind::ExtensionCall&) {}
void bullet(Ml2&, int, int) {}
void rebullet(Ml2&) {}
void scrollBar(Ml2& ml2, bind::ExtensionCall& c) { ml2.hot().SCROLLBAR = bind::farAddress(c.str(1).address()); }
void qvColor(Ml2&, bind::ExtensionCall&) {}
void clearScreenRoutine(Ml2&) {}
void existFile(Ml2&, bind::ExtensionCall& c) { c.returnLong(0); }
void rowColourRefresh(Ml2&) {}
void armRowColourRefresh(Ml2&) {}

}  // namespace mouse
