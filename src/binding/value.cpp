// Conversions between kinds; see value.h for the rules.
#include "binding/value.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace bind {

std::string_view kindName(Kind k) {
    switch (k) {
        case Kind::String: return "STRING";
        case Kind::Byte: return "BYTE";
        case Kind::Short: return "SHORT";
        case Kind::Long: return "LONG";
        case Kind::Real: return "REAL";
        case Kind::Group: return "GROUP";
        case Kind::Screen: return "SCREEN";
        case Kind::File: return "FILE";
    }
    return "?";
}

// Builds the number digit by digit and stops at the first character that doesn't fit, without an
// error. For "  -12.5abc" the blanks and sign are passed, value grows 1, 12, then gains 5 * 0.1,
// and the result is -12.5.
double leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value += (text[i++] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    // Text such as "-" or "." gets this far without a digit and yields plain 0.
    if (!digits) return 0;
    return negative ? -value : value;
}

bool isNumericText(std::string_view text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    size_t e = text.find_last_not_of(' ');
    std::string_view t = text.substr(b, e - b + 1);
    size_t i = 0;
    // t holds at least one non-blank character here, so t[0] exists.
    if (t[i] == '-' || t[i] == '+') ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            // Only the first point is accepted. "1.2.3" is therefore rejected as a whole, although
            // leadingNumber reads 1.2 from it.
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A lone sign or point passes the loop but is not a number.
    return digits;
}

std::string realText(double v) {
    if (std::isnan(v) || std::isinf(v)) return "0";
    // Whole values below 1e15 print as plain integers; 1e15 itself goes to the %.15g form below
    // and comes out as "1e+15".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        // Negative zero equals its truncation and prints as "-0", so its sign is dropped here.
        return std::string(buf) == "-0" ? "0" : buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string Value::asString() const {
    if (const auto* s = std::get_if<std::string>(&v_)) return *s;
    if (const auto* i = std::get_if<int64_t>(&v_)) return std::to_string(*i);
    return realText(std::get<double>(v_));
}

int64_t Value::asInteger() const {
    if (const auto* i = std::get_if<int64_t>(&v_)) return *i;
    double d = isReal() ? std::get<double>(v_) : leadingNumber(std::get<std::string>(v_));
    if (std::isnan(d)) return 0;
    // Truncation toward zero; far out-of-range values saturate before they
    // are wrapped to the target width, so the result is always defined.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    // What remains lies within 9.2e18 of zero, inside the int64_t range of about 9.22e18, so the
    // cast cannot overflow.
    return int64_t(std::trunc(d));
}

double Value::asReal() const {
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    if (const auto* i = std::get_if<int64_t>(&v_)) return double(*i);
    return leadingNumber(std::get<std::string>(v_));
}

Value convert(const Value& v, Kind kind, uint16_t length) {
    switch (kind) {
        // Going through the unsigned type keeps just the low 8 bits: 300 becomes 44 and -1 becomes
        // 255.
        case Kind::Byte: return Value(int64_t(uint8_t(uint64_t(v.asInteger()))));
        // The low 16 bits are reread as signed, so 40000 becomes 40000 - 65536 = -25536.
        case Kind::Short: return Value(int64_t(int16_t(uint16_t(uint64_t(v.asInteger())))));
        case Kind::Long: return Value(int64_t(int32_t(uint32_t(uint64_t(v.asInteger())))));
        case Kind::Real: return Value(v.asReal());
        default: {
            std::string s = v.asString();
            // A length of 0 means no fitting: the text keeps its own length.
            if (length != 0) s.resize(length, ' ');
            return Value(std::move(s));
        }
    }
}

}  // namespace bind
