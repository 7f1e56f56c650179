// What the window frontend is opened with, apart from its SDL-bound
// header, so the binary that loads the window module needs no SDL.
#pragma once

#include <string>

namespace window {

struct WindowOptions {
    bool mouse = true;               // report a mouse to the PC
    std::string title = "editdem";
};

}  // namespace window
