// Key values as byte strings whose byte order is the key's order.
//
// A key value is the concatenation of its components, each of a fixed
// width, so comparing two values byte by byte (as the database's index
// does) compares them component by component:
//   string or group  its bytes as stored (blank padded, so shorter text
//                    sorts as if padded with blanks); with ignoreCase the
//                    letters a-z are taken as A-Z and nothing else changes
//   number           8 bytes: the value as a real, sign-flipped big-endian
//                    so that the bytes order as the numbers do (-0 is 0;
//                    every NaN is one value above all numbers)
#pragma once

#include <string>
#include <string_view>

#include "runtime/datafile/declaration.h"

namespace rt {

// The key value of the record image `image` (at least as long as the
// record the layout was resolved for).
std::string encodeKey(const KeyLayout& key, std::string_view image);

}  // namespace rt
