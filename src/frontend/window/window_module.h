// The window frontend as a module of its own: the editdem binary does not
// link SDL and the display libraries, which cost a terminal or headless
// run several milliseconds and megabytes at every start; it loads the
// module (built beside it) only when a window is asked for, and opens the
// window through the one function the module exports.
#pragma once

#include <string>

#include "frontend/window/window_options.h"
#include "platform/frontend_interface.h"

namespace window {

// The module's file name, in the binary's own folder.
inline constexpr const char* kModuleFile = "editdem-window.so";
// The name the module exports its opening function under, and its type:
// the frontend (to be deleted by the caller), or null with `why` set.
inline constexpr const char* kOpenSymbol = "editdem_window_open";
using OpenFunction = vpc::Frontend* (*)(const WindowOptions& options, std::string& why);

}  // namespace window
