// Pictures, the entry field's text while it is typed into, and the menu
// bar's moves: the rules the field loop applies, case by case.
#include <gtest/gtest.h>

#include "runtime/screens/entry_edit.h"
#include "runtime/screens/menu_moves.h"
#include "runtime/screens/picture.h"

namespace rt {
namespace {

TEST(Pictures, ParseNamesOnlyWellFormedPictures) {
    struct Case {
        const char* text;
        bool ok;
        Picture::Type type;
        int width, decimals;
        bool sign, zeros;
    };
    const Case cases[] = {
        {"@S20", true, Picture::Type::String, 20, 0, false, false},
        {"@s1", true, Picture::Type::String, 1, 0, false, false},
        {"@N5", true, Picture::Type::Number, 5, 0, false, false},
        {"@N-9.2", true, Picture::Type::Number, 9, 2, true, false},
        {"@N05", true, Picture::Type::Number, 5, 0, false, true},
        {"@S0", false, {}, 0, 0, false, false},
        {"@S256", false, {}, 0, 0, false, false},
        {"@N", false, {}, 0, 0, false, false},
        {"@N3.2", false, {}, 0, 0, false, false},    // no room for a digit before the point
        {"@N-2.", false, {}, 0, 0, false, false},
        {"@N5x", false, {}, 0, 0, false, false},
        {"S20", false, {}, 0, 0, false, false},
        {"@D1", false, {}, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = Picture::parse(c.text);
        ASSERT_EQ(p.has_value(), c.ok);
        if (!p) continue;
        EXPECT_EQ(p->type, c.type);
        EXPECT_EQ(p->width, c.width);
        EXPECT_EQ(p->decimals, c.decimals);
        EXPECT_EQ(p->allowSign, c.sign);
        EXPECT_EQ(p->zeroFill, c.zeros);
    }
}

TEST(Pictures, FormatFitsTheWidthOrShowsHashes) {
    struct Case {
        const char* picture;
        bind::Value value;
        const char* shown;
    };
    const Case cases[] = {
        {"@S5", "ab", "ab   "},
        {"@S3", "abcdef", "abc"},
        {"@S4", 42, "42  "},
        {"@N5", 42, "   42"},
        {"@N5", 123456, "#####"},
        {"@N-9.2", -12.5, "   -12.50"},
        {"@N-9.2", 3, "     3.00"},
        {"@N-6.2", -0.001, "  0.00"},   // no sign on a value that rounds to zero
        {"@N05", 42, "00042"},
        {"@N-05", -42, "-0042"},
        {"@N3", -5, " -5"},             // a negative value keeps its sign
        {"@N4", "17 apples", "  17"},   // a string variable through a number picture
        {"@N5.1", 2.25, "  2.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(Picture::parse(c.picture)->format(c.value), c.shown);
    }
}

TEST(Pictures, ValueOfReadsTheFieldBackAndRefusesNonNumbers) {
    const Picture money = *Picture::parse("@N-9.2");
    const Picture count = *Picture::parse("@N5");
    EXPECT_EQ(money.valueOf("   -12.50"), bind::Value(-12.5));
    EXPECT_EQ(count.valueOf("   42"), bind::Value(int64_t(42)));
    EXPECT_EQ(count.valueOf("42   "), bind::Value(int64_t(42)));
    EXPECT_EQ(count.valueOf("     "), bind::Value(int64_t(0)));
    EXPECT_EQ(money.valueOf("-        "), bind::Value(int64_t(0)));
    EXPECT_FALSE(count.valueOf("#####")) << "an overflowing field stands for no value";
    EXPECT_FALSE(count.valueOf("4 2  "));
    EXPECT_EQ(Picture::parse("@S4")->valueOf("ab  "), bind::Value("ab  "));
}

TEST(Pictures, FitsKindKeepsValuesFromWrapping) {
    using bind::Kind;
    EXPECT_TRUE(fitsKind(bind::Value(int64_t(255)), Kind::Byte));
    EXPECT_FALSE(fitsKind(bind::Value(int64_t(256)), Kind::Byte));
    EXPECT_FALSE(fitsKind(bind::Value(int64_t(-1)), Kind::Byte));
    EXPECT_TRUE(fitsKind(bind::Value(-32768.9), Kind::Short));   // truncated first
    EXPECT_FALSE(fitsKind(bind::Value(int64_t(32768)), Kind::Short));
    EXPECT_FALSE(fitsKind(bind::Value(int64_t(1) << 31), Kind::Long));
    EXPECT_TRUE(fitsKind(bind::Value(1e300), Kind::Real));
    EXPECT_TRUE(fitsKind(bind::Value(int64_t(99999)), Kind::String));
}

// One step of editing: a key letter and what it does.
//   printable characters type themselves; < > left, right; ^ $ home, end;
//   B backspace; D del; C clear; K clear to end; I toggles insert.
struct EditCase {
    const char* picture;
    const char* shown;
    const char* steps;
    const char* text;      // afterwards
    int cursor;
    const char* refused;   // one letter per step: x refused, . done
};

std::string run(const EditCase& c, EntryEdit& e) {
    std::string refused;
    bool insert = false;
    std::string_view steps = c.steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        bool ok = true;
        // A backslash types the next step letter as a character.
        char s = steps[i];
        if (s == '\\') {
            ok = e.type(uint8_t(steps[++i]), insert);
            refused.push_back(ok ? '.' : 'x');
            continue;
        }
        switch (s) {
            case '<': e.left(); break;
            case '>': e.right(); break;
            case '^': e.home(); break;
            case '$': e.end(); break;
            case 'B': ok = e.backspace(); break;
            case 'D': ok = e.erase(); break;
            case 'C': e.clear(); break;
            case 'K': e.clearToEnd(); break;
            case 'I': insert = !insert; break;
            default: ok = e.type(uint8_t(s), insert); break;
        }
        refused.push_back(ok ? '.' : 'x');
    }
    return refused;
}

TEST(EntryEdits, TypingAndCursorKeysFollowTheFieldsRules) {
    const EditCase cases[] = {
        // Strings: overwrite at first, insert after I; nothing is pushed off the end.
        {"@S6", "hello ", "J", "Jello ", 1, "."},
        {"@S6", "hello ", "I>>XY", "heXllo", 3, "....x"},
        {"@S5", "hello", "I\\x", "hello", 0, ".x"},
        {"@S3", "", "abcd", "abc", 3, "...x"},   // full: the cursor stands after it
        {"@S5", "abcde", "$B^D", "bcd  ", 0, "...."},
        {"@S5", "abcde", "^B>>>>>>D", "abcde", 5, ".x......x"},
        {"@S5", "abcde", ">>K", "ab   ", 2, "..."},
        {"@S5", "abcde", ">>C", "     ", 0, "..."},
        {"@S5", "ab   ", "$>>>>>>", "ab   ", 5, "......."},
        // Numbers: edited left-aligned; only what keeps a number of the picture.
        {"@N5", "   42", "", "42   ", 0, ""},
        {"@N5", "   42", "$7", "427  ", 3, ".."},
        {"@N5", "   42", "\\-", "42   ", 0, "x"},             // no sign in this picture
        {"@N-5", "", "-12", "-12  ", 3, "..."},
        {"@N-5", "", "1\\-", "1    ", 1, ".x"},              // the sign only comes first
        {"@N-7.2", "", "3.141", "3.14   ", 4, "....x"},
        {"@N7.2", "", "1234.5", "1234.5 ", 6, "......"},
        {"@N-7.2", "", "1234", "123    ", 3, "...x"},       // the sign takes a column
        {"@N-7.2", "", "1.2\\.", "1.2    ", 3, "...x"},
        {"@N6.2", "", "12.34<<B", "12.34 ", 3, ".......x"},   // removing the point leaves too many digits
        {"@N5", "   42", "\\ ", "42   ", 0, "x"},
        {"@N5", "#####", "", "     ", 0, ""},               // an overflowing field starts empty
        {"@N5", "123", "$>>>", "123  ", 3, "...."},          // the cursor stays within the digits
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " [" + c.shown + "] " + c.steps);
        EntryEdit e(*Picture::parse(c.picture), c.shown);
        EXPECT_EQ(run(c, e), c.refused);
        EXPECT_EQ(e.text(), c.text);
        EXPECT_EQ(e.cursor(), c.cursor);
    }
}

TEST(EntryEdits, ChangedOnlyWhenTheTextChanged) {
    EntryEdit e(*Picture::parse("@S4"), "abcd");
    e.right();
    e.end();
    EXPECT_FALSE(e.changed());
    e.type('a', false);   // at the end: refused
    EXPECT_FALSE(e.changed());
    e.home();
    e.type('a', false);   // the same character again
    EXPECT_FALSE(e.changed());
    e.erase();
    EXPECT_TRUE(e.changed());
}

TEST(MenuMoves, ArrowsFollowTheLayout) {
    // A grid: row 1 holds items 0-2, row 3 items 3-4; item 5 alone on row 5.
    const std::vector<MenuItem> grid = {{1, 1, "a"}, {1, 10, "b"}, {1, 20, "c"}, {3, 2, "d"}, {3, 19, "e"}, {5, 11, "f"}};
    const std::vector<MenuItem> bar = {{1, 1, "one"}, {1, 10, "two"}, {1, 20, "three"}};
    struct Case {
        const std::vector<MenuItem>* items;
        size_t from;
        MenuMove move;
        std::optional<size_t> to;
    };
    const Case cases[] = {
        {&grid, 0, MenuMove::Next, 1},
        {&grid, 5, MenuMove::Next, 0},      // wraps
        {&grid, 0, MenuMove::Previous, 5},
        {&grid, 2, MenuMove::Down, 4},      // nearest column on the next row down
        {&grid, 1, MenuMove::Down, 3},
        {&grid, 3, MenuMove::Down, 5},
        {&grid, 5, MenuMove::Down, 1},      // past the bottom row: the top row
        {&grid, 0, MenuMove::Up, 5},        // past the top row: the bottom row
        {&grid, 4, MenuMove::Up, 2},
        {&grid, 4, MenuMove::First, 0},
        {&grid, 0, MenuMove::Last, 5},
        {&bar, 1, MenuMove::Down, std::nullopt},   // one row: Up and Down leave the menu
        {&bar, 1, MenuMove::Up, std::nullopt},
        {&bar, 2, MenuMove::Next, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " move " << int(c.move));
        EXPECT_EQ(menuMove(*c.items, c.from, c.move), c.to);
    }
}

}  // namespace
}  // namespace rt
