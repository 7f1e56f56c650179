// The window module's entry point (window_module.h): opens the window
// frontend for the binary that loaded it.
#include "frontend/window/window_module.h"

#include <type_traits>

#include "frontend/window/window_frontend.h"

extern "C" __attribute__((visibility("default"))) vpc::Frontend* editdem_window_open(
    const window::WindowOptions& options, std::string& why) {
    auto opened = window::WindowFrontend::open(options);
    if (auto* reason = std::get_if<std::string>(&opened)) {
        why = std::move(*reason);
        return nullptr;
    }
    return std::get<std::unique_ptr<window::WindowFrontend>>(opened).release();
}

// The pointer type the binary calls it through is the one declared.
static_assert(std::is_same_v<decltype(&editdem_window_open), window::OpenFunction>);
