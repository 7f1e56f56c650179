// Values and the one set of conversion rules between kinds.
//
// A Value is what an expression yields: a string, an integer or a real.
// Assigning it to a variable of any kind, binding it to a parameter or
// filling a module's parameter slot converts it by these rules (written
// down in docs/values.md):
//   string -> number  the number the text starts with (leading blanks, an
//                     optional sign, digits, a decimal point and digits);
//                     0 when it starts with none
//   number -> string  its decimal text, left-aligned (reals with up to 15
//                     significant digits, no exponent for ordinary sizes)
//   real -> integer   truncated toward zero, then as integer -> integer
//   integer -> integer of fewer bits: the low bits (two's complement), as
//                     a 16-bit machine stores them; BYTE keeps 0-255
//   string -> string  blank padded or cut to the target's length
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "binding/kinds.h"

namespace bind {

class Value {
public:
    Value() : v_(int64_t(0)) {}
    Value(std::string s) : v_(std::move(s)) {}          // NOLINT: values convert freely
    Value(const char* s) : v_(std::string(s)) {}        // NOLINT
    Value(std::string_view s) : v_(std::string(s)) {}   // NOLINT
    Value(int v) : v_(int64_t(v)) {}                    // NOLINT
    Value(int64_t v) : v_(v) {}                         // NOLINT
    Value(double v) : v_(v) {}                          // NOLINT

    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isInteger() const { return std::holds_alternative<int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }

    std::string asString() const;
    int64_t asInteger() const;
    double asReal() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::string, int64_t, double> v_;
};

// The number `text` starts with (see the rules above).
double leadingNumber(std::string_view text);
// Whether the whole of `text` (blanks around it aside) is a number.
bool isNumericText(std::string_view text);
// The decimal text of a real, as assignment to a string writes it.
std::string realText(double v);

// A value fitted to `kind`: integers wrapped to its width, reals kept,
// strings padded or cut to `length` (for String and Group).
Value convert(const Value& v, Kind kind, uint16_t length = 0);

}  // namespace bind
