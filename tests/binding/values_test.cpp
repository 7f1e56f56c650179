// The assignment conversions between kinds, as a table.
#include <gtest/gtest.h>

#include "binding/error_codes.h"
#include "binding/variable.h"

namespace bind {
namespace {

TEST(Values, AssignmentConvertsByOneSetOfRules) {
    struct Case { Value from; Kind to; uint16_t len; Value expect; };
    const Case cases[] = {
        {Value("42abc"), Kind::Short, 0, Value(42)},          // the number the text starts with
        {Value("  -7.9x"), Kind::Short, 0, Value(-7)},        // blanks, sign, fraction truncated
        {Value("abc"), Kind::Long, 0, Value(0)},              // no number: 0
        {Value(""), Kind::Real, 0, Value(0.0)},
        {Value("3.25"), Kind::Real, 0, Value(3.25)},
        {Value(".5"), Kind::Real, 0, Value(0.5)},
        {Value(70000), Kind::Short, 0, Value(4464)},          // low 16 bits
        {Value(-1), Kind::Byte, 0, Value(255)},               // BYTE is 0-255
        {Value(256), Kind::Byte, 0, Value(0)},
        {Value(int64_t(0x1'0000'0001LL)), Kind::Long, 0, Value(1)},
        {Value(2.99), Kind::Short, 0, Value(2)},              // toward zero
        {Value(-2.99), Kind::Long, 0, Value(-2)},
        {Value(1e300), Kind::Long, 0, Value(-1)},             // saturated, then the low bits: defined
        {Value(12), Kind::String, 5, Value("12   ")},         // left-aligned, padded
        {Value(-3.5), Kind::String, 6, Value("-3.5  ")},
        {Value(2.0), Kind::String, 3, Value("2  ")},
        {Value(0.1), Kind::String, 4, Value("0.1 ")},
        {Value("abcdef"), Kind::String, 3, Value("abc")},     // cut
        {Value("ab"), Kind::Group, 4, Value("ab  ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert(c.from, c.to, c.len), c.expect)
            << c.from.asString() << " to " << kindName(c.to) << "(" << c.len << ") should be " << c.expect.asString();
}

TEST(Values, VariablesInMemoryKeepTheirKindAndLayout) {
    vpc::Memory m;
    VarRef s = VarRef::string(0x1000, 6);
    store(m, s, Value(123));
    EXPECT_EQ(load(m, s), Value("123   "));
    EXPECT_EQ(Var(m, s).clipped(), "123");
    VarRef w = VarRef::shortInt(0x1010);
    store(m, w, Value("-2"));
    EXPECT_EQ(m.read16(0x1010), 0xFFFE);                  // little-endian two's complement
    VarRef r = VarRef::real(0x1020);
    store(m, r, Value(1.5));
    EXPECT_EQ(m.read32(0x1024), 0x3FF80000u);             // IEEE double, low word first
    EXPECT_EQ(load(m, r), Value(1.5));
    // A group's field overlays the group's bytes.
    VarRef g = VarRef::group(0x1100, 8);
    store(m, g.field(2, Kind::Short), Value(0x4241));
    EXPECT_EQ(load(m, g).asString().substr(2, 2), "AB");
    // A variable at the very end of memory: what lies past the end reads FFh.
    VarRef last = VarRef::longInt(vpc::Memory::kSize - 2);
    store(m, last, Value(0x1234));
    EXPECT_EQ(m.read16(vpc::Memory::kSize - 2), 0x1234);
    EXPECT_EQ(load(m, last), Value(int64_t(int32_t(0xFFFF1234))));
}

TEST(Values, FarAddressesReachTheirVariable) {
    struct Case { uint32_t linear; uint16_t seg, off; };
    const Case cases[] = {
        {0x00000, 0x0000, 0x0},
        {0x12345, 0x1234, 0x5},
        {0xFFFFF, 0xFFFF, 0x0F},     // the last byte below 1 MiB
        {0x100000, 0xFFFF, 0x10},    // the high memory area: segment FFFFh
        {0x10FFEF, 0xFFFF, 0xFFFF},  // the last byte FFFF:FFFF reaches
        {0x10FFF0, 0x0FFF, 0x0},     // beyond it: wraps at 1 MiB
    };
    for (const Case& c : cases) {
        const vpc::FarPtr p = VarRef::byte(c.linear).far();
        EXPECT_EQ(p, vpc::FarPtr(c.seg, c.off)) << std::hex << c.linear;
        if (c.linear <= 0x10FFEF) {
            EXPECT_EQ(p.linear(), c.linear) << std::hex << c.linear;
        }
    }
}

TEST(Values, ArraysAreIndexedFromOneAndCheckTheirBounds) {
    ArrayRef a{VarRef::shortInt(0x2000), 3, 2};
    EXPECT_EQ(a.at(1).addr, 0x2000u);
    EXPECT_EQ(a.at(3).addr, 0x2004u);
    const ArrayRef none{VarRef::shortInt(0x2000), 0, 2};   // an array without elements
    struct Case { const ArrayRef* array; long index; };
    for (const Case& c : {Case{&a, 0}, Case{&a, 4}, Case{&a, -1}, Case{&none, 0}, Case{&none, 1}}) {
        try {
            c.array->at(c.index);
            ADD_FAILURE() << c.index << " of " << c.array->count;
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.code(), err::SubscriptOutOfRange) << c.index << " of " << c.array->count;
        }
    }
}

TEST(Values, NumericTextTest) {
    EXPECT_TRUE(isNumericText(" 12 "));
    EXPECT_TRUE(isNumericText("-1.5"));
    EXPECT_FALSE(isNumericText("1.2.3"));
    EXPECT_FALSE(isNumericText("12a"));
    EXPECT_FALSE(isNumericText("   "));
}

}  // namespace
}  // namespace bind
