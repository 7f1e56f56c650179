// Comparing and testing the values the framework's procedures are handed
// by address, whatever their kind.
#pragma once

#include "binding/value.h"
#include "runtime/strings.h"

namespace framework {

// Numbers by value, texts without their trailing blanks.
inline bool sameValue(const bind::Value& a, const bind::Value& b) {
    if (a.isString() || b.isString()) return rt::clip(a.asString()) == rt::clip(b.asString());
    if (a.isReal() || b.isReal()) return a.asReal() == b.asReal();
    return a.asInteger() == b.asInteger();
}

}  // namespace framework
