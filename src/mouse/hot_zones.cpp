// Hot zones.  (Being written.)
#include "mouse/hot_routines.h"

namespace mouse {

void paintList(Ml2&, uint32_t, uint16_t, int, int) {}
void ghostList(Ml2&, uint32_t, uint16_t, int, int) {}
void removeHighlight(Ml2&) {}
std::optional<int> hitTest(Ml2&, int, int) { return std::nullopt; }
std::optional<Zone> zoneAt(Ml2&, int, int) { return std::nullopt; }
bool buttonBarMode(Ml2&) { return false; }
void setClmGroup(Ml2&, bind::ExtensionCall&) {}
void checkButton(Ml2&) {}
void ghostLast(Ml2&) {}
void panMenu(Ml2& ml2, int code) { ml2.hot().REQUEST = int16_t(code); }
void clearDouble(Ml2& ml2) { ml2.driver().DOUBLECOUNT = -1; }
void resetHot(Ml2&) {}
void clickHot(Ml2&, bind::ExtensionCall&) {}
void keyStuff2(Ml2&, bind::ExtensionCall&) {}
void exec(Ml2&, bind::ExtensionCall&) {}

}  // namespace mouse
