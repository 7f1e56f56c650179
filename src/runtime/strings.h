// String helpers of the runtime: case, clipping, justifying, centring,
// substrings, searching and numeric text.
//
// Strings are code page 437 bytes.  Case changes touch only the ASCII
// letters A-Z and a-z: accented letters and line-drawing characters keep
// their codes, so that text compared or stored in one case round-trips.
// Positions and lengths are 1-based, as the program's procedures count;
// a range reaching outside the text gives the part that exists (possibly
// nothing) and never fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

std::string upper(std::string_view text);
std::string lower(std::string_view text);

// The text without its trailing blanks.
std::string clip(std::string_view text);
// Leading blanks moved to the end: the same length, the text first.
std::string leftJustify(std::string_view text);
// The text without blanks around it, centred in `width` characters
// (blank padded; the extra blank of an odd remainder goes to the right).
// Text longer than `width` is cut at the right.
std::string centre(std::string_view text, int64_t width);
// Centred within its own length.
std::string centre(std::string_view text);

// `length` characters from position `start` (1-based).  Positions before
// 1 or after the end do not exist and contribute nothing.
std::string substring(std::string_view text, int64_t start, int64_t length);

// The first position (1-based) at or after `start`, stepping `step`
// positions at a time, where `pattern` occurs in `text`; 0 when it does
// not.  An empty pattern never matches; a step below 1 finds nothing; a
// start before 1 searches from 1.
int64_t position(std::string_view pattern, std::string_view text, int64_t step = 1, int64_t start = 1);

// The number the text starts with and whether the text is a number, by
// the conversion rules of values (see docs/values.md).
double numericValue(std::string_view text);
bool isNumeric(std::string_view text);

}  // namespace rt
