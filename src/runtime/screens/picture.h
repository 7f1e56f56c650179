// Pictures: how an entry or display field shows its value and what may be
// typed into it.
//
//   @Sn             a string of n characters (1-255)
//   @N[-][0]w[.d]   a number in w columns, right-aligned, with d decimals;
//                   "-" lets it take a sign, "0" fills with leading zeros
//
// The width w counts the sign, the digits and the decimal point.  A value
// that does not fit shows "#" in every column, never a cut number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "binding/kinds.h"
#include "binding/value.h"

namespace rt {

struct Picture {
    enum class Type : uint8_t { String, Number };
    Type type = Type::String;
    int width = 0;
    bool allowSign = false;
    bool zeroFill = false;
    int decimals = 0;

    // The picture `text` names; none when it names none.
    static std::optional<Picture> parse(std::string_view text);

    bool numeric() const { return type == Type::Number; }
    // Digits the picture has room for before the decimal point.
    int integerDigits() const { return width - (decimals > 0 ? decimals + 1 : 0) - (allowSign ? 1 : 0); }

    // The field's text for `v`: exactly `width` characters.
    std::string format(const bind::Value& v) const;
    // Whether `typed` (trailing blanks aside) may stand in the field while
    // it is typed into: for numbers an optional leading sign (when the
    // picture takes one), digits and at most one decimal point, within the
    // picture's digits.
    bool admits(std::string_view typed) const;
    // The value a field's text stands for; none when the text is no
    // number (a field showing "#").
    std::optional<bind::Value> valueOf(std::string_view shown) const;
};

// Whether `v` can be stored in a variable of kind `k` without wrapping
// (reals are truncated toward zero first, as assignment does).
bool fitsKind(const bind::Value& v, bind::Kind k);

}  // namespace rt
