// The order of key values (strings blank padded, optionally without case;
// numbers by value; several components) and the checks on declarations.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "binding/error_codes.h"
#include "datafile_fixture.h"
#include "runtime/datafile/key_codec.h"

namespace rt {
namespace {

std::string image(std::string_view text, size_t size) {
    std::string s(text);
    s.resize(size, ' ');
    return s;
}

int sign(int v) { return (v > 0) - (v < 0); }
int order(const std::string& a, const std::string& b) { return sign(a.compare(b)); }

TEST(KeyOrder, StringsCompareBlankPaddedAndOptionallyWithoutCase) {
    struct Case { std::string a, b; bool ignoreCase; int expect; };
    const Case cases[] = {
        {"ABC", "ABD", false, -1},
        {"AB", "ABC", false, -1},             // shorter text sorts as if padded with blanks
        {"AB\x01", "AB", false, -1},          // ... so a control character sorts before the blank
        {"Windows", "WINDOWS", false, 1},     // case counts: 'i' > 'I'
        {"Windows", "WINDOWS", true, 0},      // not for a key declared without case
        {"a", "B", true, -1},
        {"a", "B", false, 1},
        {"\x81", "\x9A", true, -1},           // only a-z fold: accented letters keep their codes
        {"[", "a", true, 1},                  // '[' (5Bh) stays above 'A' (41h)
        {"ZEBRA", "\x80", false, -1},         // codes above 127 sort high
    };
    for (const Case& c : cases) {
        KeyLayout k{{{bind::Kind::String, 0, 5}}, true, c.ignoreCase};
        EXPECT_EQ(order(encodeKey(k, image(c.a, 5)), encodeKey(k, image(c.b, 5))), c.expect) << c.a << " vs " << c.b;
    }
}

std::string number(bind::Kind kind, double v) {
    std::string s(8, '\0');
    int64_t i = int64_t(v);
    switch (kind) {
        case bind::Kind::Byte: s[0] = char(uint8_t(i)); break;
        case bind::Kind::Short: s[0] = char(i & 0xFF); s[1] = char((i >> 8) & 0xFF); break;
        case bind::Kind::Long: for (int b = 0; b < 4; ++b) s[size_t(b)] = char((i >> (8 * b)) & 0xFF); break;
        default: {
            uint64_t bits = std::bit_cast<uint64_t>(v);
            for (int b = 0; b < 8; ++b) s[size_t(b)] = char((bits >> (8 * b)) & 0xFF);
        }
    }
    return s;
}

TEST(KeyOrder, NumbersCompareByValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { bind::Kind kind; double a, b; int expect; };
    const Case cases[] = {
        {bind::Kind::Byte, 1, 255, -1},          // BYTE is unsigned
        {bind::Kind::Short, -1, 1, -1},          // two's complement, not byte order
        {bind::Kind::Short, -32768, 32767, -1},
        {bind::Kind::Short, 256, 255, 1},        // little-endian bytes would say otherwise
        {bind::Kind::Long, -70000, -69999, -1},
        {bind::Kind::Real, -2.5, -2.25, -1},
        {bind::Kind::Real, -0.0, 0.0, 0},        // one zero
        {bind::Kind::Real, -inf, -1e308, -1},
        {bind::Kind::Real, inf, nan, -1},        // NaN above everything, one value
        {bind::Kind::Real, nan, -nan, 0},
    };
    for (const Case& c : cases) {
        KeyLayout k{{{c.kind, 0, bind::sizeOf(c.kind)}}, true, false};
        EXPECT_EQ(order(encodeKey(k, number(c.kind, c.a)), encodeKey(k, number(c.kind, c.b))), c.expect)
            << bind::kindName(c.kind) << " " << c.a << " vs " << c.b;
    }
}

TEST(KeyOrder, ComponentsCompareInTurn) {
    // A string(3) then a short: the string decides unless equal.
    KeyLayout k{{{bind::Kind::String, 0, 3}, {bind::Kind::Short, 3, 2}}, false, false};
    auto value = [&](std::string_view s, int n) {
        std::string img = image(s, 3) + number(bind::Kind::Short, n).substr(0, 2);
        return encodeKey(k, img);
    };
    EXPECT_LT(value("AB", 500), value("AC", -5));
    EXPECT_LT(value("AB", -5), value("AB", 3));
    EXPECT_EQ(value("AB", 7), value("AB ", 7));
}

using DeclarationTest = testing::DataFileTest;

TEST_F(DeclarationTest, ADeclarationThatDoesNotHoldTogetherIsReportedByEveryOperation) {
    struct Case { const char* what; void (*spoil)(DataFileDecl&); };
    const Case cases[] = {
        {"field outside the record", [](DataFileDecl& d) { d.fields[0].offset = 10; }},
        {"key on an unknown field", [](DataFileDecl& d) { d.keys[0].components = {"SH:NAMES"}; }},
        {"key without components", [](DataFileDecl& d) { d.keys[0].components.clear(); }},
        {"field declared twice", [](DataFileDecl& d) { d.fields.push_back(d.fields[0]); }},
        {"empty memo", [](DataFileDecl& d) { d.memo = bind::VarRef::group(testing::kTopicMemo, 0); }},
        {"field of a kind records cannot hold", [](DataFileDecl& d) { d.fields[0].kind = bind::Kind::Screen; }},
    };
    for (const Case& c : cases) {
        DataFileDecl d = testing::topicDecl();
        c.spoil(d);
        auto f = make(d);
        EXPECT_EQ(f->create(), bind::err::InvalidRecord) << c.what;
        EXPECT_EQ(f->open(OpenMode::Shared), bind::err::InvalidRecord) << c.what;
        EXPECT_FALSE(f->errorDetail().empty()) << c.what;
        EXPECT_EQ(f->errorText(), "Invalid Record Declaration");
    }
}

}  // namespace
}  // namespace rt
