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

// A request the display refused.  The X library's own handler would end
// the process; such errors come, for one, from requests already on their
// way while an X server shuts down, just before the connection breaks.
int reportError(Display* display, XErrorEvent* error) {
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "editdem: the display refused a request (%s)\n", text);
    return 0;
}

}  // namespace

DisplayLoss::DisplayLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetErrorHandler(reportError);
    XSetIOErrorHandler(reportLoss);
    XSetIOErrorExitHandler(
        info.info.x11.display, [](Display* d, void* self) { onLost(d, self); }, this);
}

void DisplayLoss::onLost(void*, void* self) { static_cast<DisplayLoss*>(self)->lost_ = true; }

}  // namespace window
