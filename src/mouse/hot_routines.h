// The hot-zone routines of ML2.BIN: SETCLMGROUP, CHECKBUTTON, GHOSTLAST,
// PANMENU, CLEARDOUBLE, RESET_HOT and CLICK_HOT, and the key routines
// KEYSTUFF2 and EXEC.
#pragma once

#include "mouse/ml2.h"

namespace mouse {

void setClmGroup(Ml2& ml2, bind::ExtensionCall& c);
void checkButton(Ml2& ml2);
void ghostLast(Ml2& ml2);
void panMenu(Ml2& ml2, int code);
void clearDouble(Ml2& ml2);
void resetHot(Ml2& ml2);
void clickHot(Ml2& ml2, bind::ExtensionCall& c);
void keyStuff2(Ml2& ml2, bind::ExtensionCall& c);
void exec(Ml2& ml2, bind::ExtensionCall& c);

}  // namespace mouse
