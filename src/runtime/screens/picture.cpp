// Parsing pictures, formatting values through them and reading values
// back from a field's text; see picture.h.
#include "runtime/screens/picture.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rt {

namespace {

// Reads a picture string into a type, a width and digit limits, and applies these in both
// directions between values and field text. parse builds the Picture; format then lays a value out
// in exactly that width, admits judges text while it is still being typed, and valueOf turns
// finished text back into a value. fitsKind is a separate test of whether such a value can be
// stored in a given kind of variable. Bad input is reported through an empty optional, false or a
// row of "#", not through exceptions of this code's own.
constexpr int kMaxStringWidth = 255;
constexpr int kMaxNumberWidth = 40;

// Reads a run of decimal digits at `i` (at most 3); -1 when there is none.
int readCount(std::string_view t, size_t& i) {
    // A fourth digit is left unread, and the caller's end-of-text test then refuses the picture:
    // "@S1000" stops after 100 with one 0 remaining.
    size_t from = i;
    int n = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && i - from < 3) n = n * 10 + (t[i++] - '0');
    return i == from ? -1 : n;
}

std::string_view trimmed(std::string_view t) {
    size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::optional<Picture> Picture::parse(std::string_view t) {
    // The shortest pictures, such as "@N5", have three characters.
    if (t.size() < 3 || t[0] != '@') return std::nullopt;
    Picture p;
    size_t i = 2;
    const char type = char(std::toupper(static_cast<unsigned char>(t[1])));
    if (type == 'S') {
        p.type = Type::String;
        // A missing count comes back as -1 and fails the width test on the next line.
        p.width = readCount(t, i);
        if (i != t.size() || p.width < 1 || p.width > kMaxStringWidth) return std::nullopt;
        return p;
    }
    if (type != 'N') return std::nullopt;
    p.type = Type::Number;
    // The order is fixed as sign, zero, width, decimals: "@N-09.2" takes a sign, fills with zeros,
    // and has width 9 and 2 decimals. In "@N0" the zero is taken as the fill flag, which leaves no
    // width, so it is refused.
    if (i < t.size() && t[i] == '-') {
        p.allowSign = true;
        ++i;
    }
    if (i < t.size() && t[i] == '0') {
        p.zeroFill = true;
        ++i;
    }
    p.width = readCount(t, i);
    if (i < t.size() && t[i] == '.') {
        ++i;
        p.decimals = readCount(t, i);
        if (p.decimals < 1) return std::nullopt;
    }
    // At least one integer digit must remain after the sign, point and decimals: "@N-9.2" leaves 9
    // - 3 - 1 = 5, but "@N2.2" leaves -1 and is refused.
    if (i != t.size() || p.width < 1 || p.width > kMaxNumberWidth || p.integerDigits() < 1) return std::nullopt;
    return p;
}

std::string Picture::format(const bind::Value& v) const {
    if (!numeric()) {
        std::string s = v.asString();
        // Strings are padded with blanks or cut to the width; only numbers show "#" when too long.
        s.resize(size_t(width), ' ');
        return s;
    }
    std::string digits;
    // Integers skip the conversion to double, which could not hold every value beyond 2^53
    // exactly.
    if (v.isInteger() && decimals == 0) {
        digits = std::to_string(v.asInteger());
    } else {
        double x = v.asReal();
        if (!std::isfinite(x)) x = 0;
        // Large enough for any finite double: 309 integer digits, a sign, a point and at most 38
        // decimals, the limit set by parse's width of 40.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
        digits = buf;
        // A value that rounds to zero shows no sign.
        if (digits[0] == '-' && digits.find_first_not_of("-0.") == std::string::npos) digits.erase(0, 1);
    }
    if (zeroFill) {
        // The sign is set aside so that the zeros go after it: -42 in width 5 becomes "-0042".
        const bool negative = digits[0] == '-';
        const size_t room = size_t(width) - (negative ? 1 : 0);
        std::string body = negative ? digits.substr(1) : digits;
        if (body.size() < room) body.insert(0, room - body.size(), '0');
        digits = negative ? "-" + body : body;
    }
    if (digits.size() > size_t(width)) return std::string(size_t(width), '#');
    return std::string(size_t(width) - digits.size(), ' ') + digits;
}

bool Picture::admits(std::string_view typed) const {
    // Only trailing blanks are ignored; in a number a leading or inner blank is refused.
    size_t end = typed.find_last_not_of(' ');
    std::string_view t = end == std::string_view::npos ? std::string_view{} : typed.substr(0, end + 1);
    if (t.size() > size_t(width)) return false;
    if (!numeric()) return true;
    size_t i = 0;
    if (!t.empty() && t[0] == '-') {
        if (!allowSign) return false;
        ++i;
    }
    int before = 0, after = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            (point ? after : before) += 1;
        } else if (t[i] == '.' && !point && decimals > 0) {
            point = true;
        } else {
            return false;
        }
    }
    // Both sides of the point have their own limit: "@N-9.2" admits "-12345.67" but not "123456",
    // although that is shorter than the field. Unfinished text such as "-" or "5." passes, so that
    // typing can go on.
    return before <= integerDigits() && after <= decimals;
}

std::optional<bind::Value> Picture::valueOf(std::string_view shown) const {
    if (!numeric()) return bind::Value(std::string(shown));
    std::string_view t = trimmed(shown);
    // An empty field, or one holding only a sign or a point, is zero.
    if (t.find_first_of("0123456789") == std::string_view::npos) {
        // Without digits, anything besides signs and points, such as the "#" of an overflow, has
        // no value.
        if (t.find_first_not_of("-.") != std::string_view::npos) return std::nullopt;
        return bind::Value(int64_t(0));
    }
    if (!bind::isNumericText(t)) return std::nullopt;
    // Text of up to 18 characters without a point cannot overflow 64 bits, so it is read exactly
    // as an integer; the rest goes through leadingNumber.
    if (t.find('.') == std::string_view::npos && t.size() <= 18)
        return bind::Value(int64_t(std::strtoll(std::string(t).c_str(), nullptr, 10)));
    return bind::Value(bind::leadingNumber(t));
}

bool fitsKind(const bind::Value& v, bind::Kind k) {
    auto within = [&](int64_t lo, int64_t hi) {
        double x = v.asReal();
        if (!std::isfinite(x)) return false;
        // Truncating before comparing lets 255.9 fit a byte as 255, and -0.5 fit as zero.
        x = std::trunc(x);
        return x >= double(lo) && x <= double(hi);
    };
    switch (k) {
        case bind::Kind::Byte: return within(0, 255);
        case bind::Kind::Short: return within(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
        case bind::Kind::Long: return within(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        case bind::Kind::Real: return std::isfinite(v.asReal());
        default: return true;
    }
}

}  // namespace rt
