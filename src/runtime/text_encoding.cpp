// The encoding of the host's text files; see text_encoding.h.
#include "runtime/text_encoding.h"

#include "platform/cp437.h"

namespace rt {

namespace {

constexpr uint8_t kFirstNonAscii = 0x80;

}  // namespace

HostChar decodeHostChar(std::string_view front, TextEncoding encoding) {
    const uint8_t first = uint8_t(front.empty() ? 0 : front[0]);
    if (encoding == TextEncoding::Cp437 || first < kFirstNonAscii) return HostChar{first, 1, true};
    const vpc::cp437::Utf8Front f = vpc::cp437::utf8Front(front.substr(0, 4));
    if (f.kind != vpc::cp437::Utf8Front::Kind::Char) return HostChar{kUnknownChar, 1, false};
    // Only the printable characters above ASCII: a glyph of a control code
    // would be written back as the control code.
    const std::optional<uint8_t> b = vpc::cp437::fromUnicode(f.c);
    if (!b || *b < kFirstNonAscii) return HostChar{kUnknownChar, f.length, false};
    return HostChar{*b, f.length, true};
}

std::string encodeHostText(std::string_view cp437, TextEncoding encoding) {
    if (encoding == TextEncoding::Cp437) return std::string(cp437);
    return vpc::cp437::toUtf8KeepAscii(cp437);
}

}  // namespace rt
