// Key values as ordered byte strings; see key_codec.h.
#include "runtime/datafile/key_codec.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rt {

namespace {

uint64_t littleEndian(std::string_view bytes) {
    uint64_t v = 0;
    // Runs from the last byte to the first, so the bytes 34 12 give 0x1234 whatever the host's
    // byte order.
    for (size_t i = bytes.size(); i-- > 0;) v = (v << 8) | uint8_t(bytes[i]);
    return v;
}

double numberAt(const KeyPart& p, std::string_view image) {
    const uint64_t raw = littleEndian(image.substr(p.offset, p.size));
    switch (p.kind) {
        case bind::Kind::Byte: return double(uint8_t(raw));
        // The cast to the signed type restores the sign: raw 0xFFFF becomes -1, not 65535.
        case bind::Kind::Short: return double(int16_t(uint16_t(raw)));
        case bind::Kind::Long: return double(int32_t(uint32_t(raw)));
        default: return std::bit_cast<double>(raw);
    }
}

void appendNumber(std::string& out, double v) {
    // NaNs differ in sign and payload; one bit pattern for them gives equal key bytes.
    if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
    if (v == 0) v = 0;   // -0 and 0 are one value
    uint64_t bits = std::bit_cast<uint64_t>(v);
    // Negative numbers have all bits inverted, others just the sign bit set: -1.0 (BFF0...)
    // becomes 400F..., 1.0 (3FF0...) becomes BFF0..., so -1.0 sorts first.
    bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(char(uint8_t(bits >> shift)));
}

}  // namespace

std::string encodeKey(const KeyLayout& key, std::string_view image) {
    std::string out;
    for (const KeyPart& p : key.parts) {
        if (bind::isNumeric(p.kind)) {
            appendNumber(out, numberAt(p, image));
            continue;
        }
        std::string_view text = image.substr(p.offset, p.size);
        for (char c : text) out.push_back(key.ignoreCase && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
    return out;
}

}  // namespace rt
