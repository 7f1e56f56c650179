// The SDL clipboard; see sdl_clipboard.h.
#include "frontend/window/sdl_clipboard.h"

#include <SDL_clipboard.h>
#include <SDL_stdinc.h>

namespace window {

bool SdlClipboard::setText(std::string_view utf8) {
    // SDL takes a C string: the text ends at its first NUL, as a clipboard text does.
    return enabled_ && SDL_SetClipboardText(std::string(utf8).c_str()) == 0;
}

std::optional<std::string> SdlClipboard::text() {
    if (!enabled_ || !SDL_HasClipboardText()) return std::nullopt;
    char* got = SDL_GetClipboardText();
    if (!got) return std::nullopt;
    std::string out(got);
    SDL_free(got);
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace window
