// OSC 52 clipboard sequences; see osc52.h.
#include "frontend/terminal/osc52.h"

#include <cstdint>

namespace terminal {

// Packs each three bytes into 24 bits and writes them as four 6-bit digits; clipboardSequence
// wraps the result, whose alphabet has no control character that could end the sequence early.
std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the uint8_t step, a byte from 80h up would sign-extend where char is signed and
        // overwrite its neighbours' bits.
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                           uint8_t(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "M" gives "TQ==", "Ma" gives "TWE=".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> clipboardSequence(std::string_view utf8) {
    // The limit counts bytes before encoding, which adds about a third.
    if (utf8.size() > kMaxClipboardText) return std::nullopt;
    return "\x1b]52;c;" + base64(utf8) + "\x07";
}

}  // namespace terminal
