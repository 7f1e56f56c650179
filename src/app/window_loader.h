// Loads the window module beside the editdem binary and opens the window
// through it (frontend/window/window_module.h).
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "frontend/window/window_module.h"

namespace app {

// The window frontend, or a sentence naming editdem that says why there
// is none (no module, no display).
std::variant<std::unique_ptr<vpc::Frontend>, std::string> openWindow(const window::WindowOptions& options);

}  // namespace app
