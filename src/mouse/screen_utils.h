// The screen utility routines of ML2.BIN: SHADOW, BULLET, REBULLET,
// SCROLLBAR, QVCOLOR, CLS_, CHIRP and EXISTFILE.  They draw straight into
// text memory (clipped to the 25 x 80 screen) with the colour record
// chosen at start-up and the options of the mouse control group.
#pragma once

#include "mouse/ml2.h"

namespace mouse {

void shadow(Ml2& ml2, bind::ExtensionCall& c);
void bullet(Ml2& ml2, int row, int col);
void rebullet(Ml2& ml2);
void scrollBar(Ml2& ml2, bind::ExtensionCall& c);
void qvColor(Ml2& ml2, bind::ExtensionCall& c);
void clearScreenRoutine(Ml2& ml2);
void existFile(Ml2& ml2, bind::ExtensionCall& c);

}  // namespace mouse
