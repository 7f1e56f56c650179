// Clipboard text conversions; see clipboard_text.h.
#include "platform/multiplex/clipboard_text.h"

#include "platform/cp437.h"

namespace vpc::clipboard_text {

std::string fromDos(std::string_view dos) {
    size_t end = dos.find('\0');
    if (end != std::string_view::npos) dos = dos.substr(0, end);
    std::string lines;
    lines.reserve(dos.size());
    for (size_t i = 0; i < dos.size(); ++i) {
        if (dos[i] == '\r' && i + 1 < dos.size() && dos[i + 1] == '\n') continue;
        lines.push_back(dos[i]);
    }
    return cp437::toUtf8Text(lines);
}

std::string toDos(std::string_view utf8) {
    // U+0000 is not a character of code page 437's text, so the converted
    // text never holds a NUL that would end it early.
    std::string bytes = cp437::fromUtf8Text(utf8);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out.push_back('\r');
        out.push_back(bytes[i]);
    }
    return out;
}

}  // namespace vpc::clipboard_text
