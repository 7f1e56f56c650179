// String helpers: case of A-Z only, clipping, justifying, centring,
// substrings out of range, and searching.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/strings.h"

namespace rt {
namespace {

TEST(Strings, CaseChangesOnlyAsciiLetters) {
    // 0x81 u-umlaut, 0x9A U-umlaut, 0xA4 n-tilde, '@' and '[' sit next to A-Z, '`' and '{' next to a-z.
    const std::string mixed = "Ab@[`{z\x81\x9A\xA4 9";
    // Bytes from 80h up stay as they are, even the umlaut pair 81h and 9Ah, and so do the
    // neighbours of both letter ranges.
    EXPECT_EQ(upper(mixed), "AB@[`{Z\x81\x9A\xA4 9");
    EXPECT_EQ(lower(mixed), "ab@[`{z\x81\x9A\xA4 9");
    EXPECT_EQ(upper(""), "");
}

TEST(Strings, ClipJustifyCentre) {
    struct Case { std::string in, clipped, justified, centred; };
    const Case cases[] = {
        {"", "", "", ""},
        {"   ", "", "   ", "   "},
        {"abc", "abc", "abc", "abc"},
        {"  abc", "  abc", "abc  ", " abc "},
        {"abc    ", "abc", "abc    ", "  abc  "},
        {" a b  ", " a b", "a b   ", " a b  "},
        {"\tx ", "\tx", "\tx ", "\tx "},   // only blanks count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clip(c.in), c.clipped) << "[" << c.in << "]";
        EXPECT_EQ(leftJustify(c.in), c.justified) << "[" << c.in << "]";
        // With no width given, the text keeps its own length: blanks on both sides are pooled and
        // shared out again. " a b  " has 3 to share, 1 left and 2 right, as the odd one goes to
        // the right.
        EXPECT_EQ(centre(c.in), c.centred) << "[" << c.in << "]";
    }
    // Five spare blanks split into 2 and 3.
    EXPECT_EQ(centre("ab", 7), "  ab   ");
    EXPECT_EQ(centre("  ab ", 6), "  ab  ");
    // A width too small cuts the text at the right; zero or less gives an empty string.
    EXPECT_EQ(centre("abcdef", 4), "abcd");
    EXPECT_EQ(centre("ab", 0), "");
    EXPECT_EQ(centre("ab", -3), "");
}

TEST(Strings, SubstringGivesWhatExists) {
    struct Case { int64_t start, length; std::string out; };
    const Case cases[] = {
        {1, 3, "abc"}, {4, 3, "def"}, {5, 10, "ef"}, {6, 1, "f"}, {7, 1, ""}, {100, 5, ""},
        {0, 3, "ab"}, {-2, 4, "a"}, {-2, 3, ""}, {2, 0, ""}, {2, -1, ""},
        {1, INT64_MAX, "abcdef"}, {3, INT64_MAX, "cdef"}, {INT64_MIN, INT64_MAX, ""}, {INT64_MAX, INT64_MAX, ""},
    };
    // Positions count from 1, and those before the text still use up length: start 0, length 3
    // covers 0, 1 and 2 and gives "ab". Start 3 with INT64_MAX passes the largest int64_t if
    // simply added, so the end has to be limited to the text first.
    for (const Case& c : cases) EXPECT_EQ(substring("abcdef", c.start, c.length), c.out) << c.start << "," << c.length;
}

TEST(Strings, PositionOfAPattern) {
    struct Case { std::string pattern, text; int64_t step, start, pos; };
    const Case cases[] = {
        {"b", "abcabc", 1, 1, 2},   {"bc", "abcabc", 1, 3, 5}, {"abc", "abcabc", 1, 2, 4},
        {"x", "abcabc", 1, 1, 0},   {"", "abc", 1, 1, 0},      {"", "", 1, 1, 0},
        {"abcd", "abc", 1, 1, 0},   {"c", "abc", 1, 4, 0},     {"a", "abc", 1, -5, 1},
        {"ab", "xabab", 2, 1, 0},   {"ab", "xxabab", 2, 1, 3}, {"a", "abc", 0, 1, 0},
        {"c", "abc", INT64_MAX, 3, 3}, {"c", "abc", INT64_MAX, 1, 0},
        {"A", "a", 1, 1, 0},        // case counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(position(c.pattern, c.text, c.step, c.start), c.pos)
            << "[" << c.pattern << "] in [" << c.text << "] step " << c.step << " from " << c.start;
}

TEST(Strings, NumericTextFollowsTheValueRules) {
    // The number at the front counts and the rest is ignored; with none there the value is 0.
    EXPECT_EQ(numericValue("  -12.5kg"), -12.5);
    EXPECT_EQ(numericValue("kg"), 0);
    // Here the whole text must be a number. Blanks around it are allowed, but blanks alone are not
    // one.
    EXPECT_TRUE(isNumeric(" 42 "));
    EXPECT_FALSE(isNumeric("42abc"));
    EXPECT_FALSE(isNumeric("   "));
}

}  // namespace
}  // namespace rt
