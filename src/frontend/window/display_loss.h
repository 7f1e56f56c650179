// Notices that the window's display went away (the X server ended, the
// connection broke), so the run can end cleanly instead of the X library
// ending the process on the spot.
//
// On X11 the library's fatal I/O error handler is told to return: the
// display connection is then dead, every later call on it returns at
// once, and `lost()` is true.  A request the display refuses is reported
// on standard error instead of ending the process.  Other display systems
// are not watched.
#pragma once

#include <SDL_video.h>

namespace window {

class DisplayLoss {
public:
    // Watches the display `window` is on.
    explicit DisplayLoss(SDL_Window* window);
    bool lost() const { return lost_; }

private:
    static void onLost(void* display, void* self);
    bool lost_ = false;
};

}  // namespace window
