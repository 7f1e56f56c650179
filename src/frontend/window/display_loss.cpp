// Watching the display connection; see display_loss.h.
#include "frontend/window/display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace window {

namespace {

// The message in place of the X library's own; the run then ends.
int reportLoss(Display*) {
    std::fputs("editdem: the display went away; the program ends.\n", stderr);
    return 0;
}

}  // namespace

DisplayLoss::DisplayLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(reportLoss);
    XSetIOErrorExitHandler(
        info.info.x11.display, [](Display* d, void* self) { onLost(d, self); }, this);
}

void DisplayLoss::onLost(void*, void* self) { static_cast<DisplayLoss*>(self)->lost_ = true; }

}  // namespace window
