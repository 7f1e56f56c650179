// The window module's loader; see window_loader.h.
#include "app/window_loader.h"

#include <dlfcn.h>

#include <filesystem>

namespace app {

std::variant<std::unique_ptr<vpc::Frontend>, std::string> openWindow(const window::WindowOptions& options) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string path = ((ec ? std::filesystem::path(".") : exe.parent_path()) / window::kModuleFile).string();
    // Loaded for the rest of the run: the frontend's code lives in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        return "editdem cannot open a window: its window module cannot be loaded (" +
               std::string(error ? error : path) + ").";
    }
    auto open = reinterpret_cast<window::OpenFunction>(dlsym(module, window::kOpenSymbol));
    if (!open) return "editdem cannot open a window: " + path + " has no " + window::kOpenSymbol + ".";
    std::string why;
    std::unique_ptr<vpc::Frontend> frontend(open(options, why));
    if (!frontend) return why;
    return frontend;
}

}  // namespace app
