// Declared layouts: the documented layouts of the program's first real
// users declared and checked at compile time, their initial values as the
// image writes them, overlays, the rules a broken layout fails, and the
// typed views with their bounds.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/arrays.h"
#include "binding/binder.h"
#include "binding/views.h"
#include "binding_fixture.h"
#include "mouse/mouse_group.h"
#include "winclip/register_block.h"

namespace bind {
namespace {

// ---- layouts as their users declare them ----

// The mouse control group (src/mouse/mouse_group.h): 279 bytes, every
// documented offset pinned.
using mouse::MouseGroup;
static_assert(kLayout<MouseGroup>.size == 279);

// The register block (src/winclip/register_block.h): its byte registers
// overlay the word ones.
using winclip::RegisterBlock;
static_assert(kLayout<RegisterBlock>.size == 46);

// The editor's selection: two 4-byte units that swap as wholes.
struct BlockEnd : Group<BlockEnd, 4> {
    using Group::Group;
    Short LINE{this};
    Short COL{this};
};
struct Selection : Group<Selection, 14> {
    using Group::Group;
    Short EXTENDING{this};
    Short BLOCKDIR{this};
    BlockEnd START{this};
    BlockEnd END{this};
    Short SPARE{this};
};
static_assert(kLayout<Selection>.size == 14);
static_assert(kLayout<Selection>.fields[4].offset == 8);   // END.LINE

// A record whose memo two line arrays view.
struct DemoRecord : Group<DemoRecord> {
    using Group::Group;
    Str<25> NAME{named("SH:NAME")};
    Bytes<32832> MEMO{this};
    Array<Str<76>, 432> TEXT76{over(MEMO)};
    Array<Str<79>, 415> TEXT79{over(MEMO)};
};
static_assert(kLayout<DemoRecord>.size == 25 + 32832);

// A table of key names: each element's fields take their own initial
// values from one list per field.
inline constexpr std::string_view kKeyNames[] = {"ADD", "CHANGE", "F1_KEY"};
inline constexpr int kKeyWords[] = {0x0009, 0x000A, 0x3B00};
struct KeyName : Group<KeyName, 9> {
    using Group::Group;
    Str<7> NAME{this, kKeyNames};
    Short WORD{this, kKeyWords};
};

// Every kind with an initial value, for the image to write.
struct Kinds : Group<Kinds> {
    using Group::Group;
    Byte B{this, -1};
    Short S{this, 70000};
    Long L{this, -2};
    Real R{this, 2.5};
    Str<5> T{this, "ab"};
    Far F{this};
    Bytes<3> RAW{this};
    Array<Short, 3> A{this, kKeyWords};
    Array<Str<2>, 2> PAIR{this, "x"};
    Array<KeyName, 3> KEYS{this};
    MouseGroup MOUSE{this};
    Selection BLOCK{this};
};

struct LayoutFixture : testing::BindingFixture {
    Binder b{pc};
    std::vector<std::string> errors;
    LayoutFixture() { b.build({}, layoutOf<Kinds>()); }
    Kinds g() { return b.globalsAs<Kinds>(); }
    vpc::Memory& mem() { return pc.memory(); }
    std::string bytesAt(uint32_t at, size_t n) {
        std::string s(n, '\0');
        mem().read(at, s.data(), n);
        return s;
    }
    // Errors are recorded and the program goes on, as after Enter.
    void goOnAfterErrors() {
        b.setErrorHandler([this](const RunTimeError& e) { errors.push_back(e.what()); });
    }
};

TEST_F(LayoutFixture, TheImageWritesEveryInitialValueWhereTheLayoutPutsIt) {
    const Kinds k = g();
    const uint32_t base = b.globals();
    struct Case {
        const char* field;
        uint32_t address;
        std::string bytes;
    };
    const Case cases[] = {
        {"B = -1", k.B.address(), "\xFF"},
        {"S = 70000, stored as 16 bits", k.S.address(), std::string("\x70\x11", 2)},
        {"L = -2", k.L.address(), "\xFE\xFF\xFF\xFF"},
        {"R = 2.5", k.R.address(), std::string("\0\0\0\0\0\0\x04\x40", 8)},
        {"T padded with blanks", k.T.address(), "ab   "},
        {"F, no initial value: 0", k.F.address(), std::string(4, '\0')},
        {"RAW bytes: 0", k.RAW.address(), std::string(3, '\0')},
        {"A, one value per element", k.A.address(), std::string("\x09\0\x0A\0\x00\x3B", 6)},
        {"PAIR, one value for every element", k.PAIR.address(), "x x "},
        {"KEYS, each element's own values", k.KEYS.address(), std::string("ADD    \x09\0CHANGE \x0A\0F1_KEY \x00\x3B", 27)},
        {"MOUSE at its pinned offsets: FIRSTKEYRULE", k.MOUSE.address() + 148, "Y"},
        {"MOUSE: HOTCOLOFS -1", k.MOUSE.address() + 151, "\xFF\xFF"},
        {"MOUSE: RADIOON", k.MOUSE.address() + 158, "(\x07)"},
        {"MOUSE: FRAMECHARS, a list", k.MOUSE.address() + 173, "\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB"},
        {"MOUSE: DEBUGKEY", k.MOUSE.address() + 190, std::string("\x00\x2D", 2)},
        {"MOUSE: TOGGLESTATE blank", k.MOUSE.address() + 73, std::string(32, ' ')},
        {"MOUSE: HOTNAME blank", k.MOUSE.address() + 225, std::string(20, ' ')},
        {"MOUSE: HOTLISTLOCK, its last field", k.MOUSE.address() + 277, std::string(2, '\0')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytesAt(c.address, c.bytes.size()), c.bytes) << c.field << " at +" << (c.address - base);
    EXPECT_EQ(k.KEYS[2].NAME, "CHANGE");
    EXPECT_EQ(k.KEYS[3].WORD, 0x3B00);
    EXPECT_EQ(k.MOUSE.FRAMECHARS[6].str(), "\xDC");
}

TEST_F(LayoutFixture, ClearAndResetWriteEmptyAndInitialValues) {
    Kinds k = g();
    k.MOUSE.clear();
    EXPECT_EQ(k.MOUSE.FIRSTKEYRULE.str(), " ");
    EXPECT_EQ(k.MOUSE.HOTCOLOFS, 0);
    EXPECT_EQ(k.MOUSE.SCREENROWS, 0);
    k.MOUSE.HOTNAME = "CTRL_Z";
    k.MOUSE.reset();
    EXPECT_EQ(k.MOUSE.HOTCOLOFS, -1);
    EXPECT_EQ(k.MOUSE.SCREENROWS, 25);
    EXPECT_EQ(k.MOUSE.HOTNAME.str(), std::string(20, ' '));
    EXPECT_EQ(k.B, 255);   // nothing outside the group changed
}

TEST_F(LayoutFixture, OverlaysViewTheBytesOfWhatTheyOverlay) {
    Space& space = b.space();
    DemoRecord rec(space, 0x30000);
    rec.clear();
    rec.TEXT76[2] = "second line of seventy-six";
    // Line 2 of 76 begins at memo byte 76: in the 79-wide view, line 1's
    // last three characters and line 2's first.
    EXPECT_EQ(rec.TEXT79[1].str().substr(76), "sec");
    EXPECT_EQ(rec.TEXT79[2].str().substr(0, 20), "ond line of seventy-");
    EXPECT_EQ(rec.TEXT76.count(), 432);
    EXPECT_EQ(rec.TEXT79.count(), 415);
    EXPECT_EQ(rec.TEXT79.elementSize(), 79);

    RegisterBlock regs(space, 0x31000);
    regs.R_AX = 0x1234;
    EXPECT_EQ(regs.R_AL, 0x34);
    EXPECT_EQ(regs.R_AH, 0x12);
    regs.R_AH = 0x17;
    EXPECT_EQ(regs.R_AX, 0x1734);

    // The selection's two units swap as wholes.
    Selection sel(space, 0x32000);
    sel.clear();
    sel.START.LINE = 5;
    sel.START.COL = 3;
    sel.END.LINE = 2;
    sel.END.COL = 9;
    BlockEnd saved(space, 0x33000);
    saved.copyFrom(sel.START);
    sel.START.copyFrom(sel.END);
    sel.END.copyFrom(saved);
    EXPECT_EQ(sel.START.LINE * 100 + sel.START.COL, 209);
    EXPECT_EQ(sel.END.LINE * 100 + sel.END.COL, 503);
}

// ---- broken layouts: the rules, checked as the compiler checks them ----

template <class T>
void describeAtRunTime() {
    Describer d(nullptr, 0);
    T t{Describing{&d}};
    d.finish(t);
}

struct PinnedWrong : Group<PinnedWrong> {
    using Group::Group;
    Short A{this};
    Short B{at(3)};
};
struct TooLarge : Group<TooLarge, 3> {
    using Group::Group;
    Short A{this};
    Short B{this};
};
struct TooSmall : Group<TooSmall, 6> {
    using Group::Group;
    Short A{this};
    Short B{this};
};
struct OverlayTooLarge : Group<OverlayTooLarge> {
    using Group::Group;
    Short A{this};
    Long B{over(A)};
};
struct TextTooLong : Group<TextTooLong> {
    using Group::Group;
    Str<2> A{this, "abc"};
};
inline constexpr int kTwo[] = {1, 2};
struct ListTooShort : Group<ListTooShort> {
    using Group::Group;
    Array<Short, 3> A{this, kTwo};
};
struct InnerTooLarge : Group<InnerTooLarge, 2> {
    using Group::Group;
    Long A{this};
};
struct Outer : Group<Outer> {
    using Group::Group;
    InnerTooLarge INNER{this};
};

TEST(LayoutRules, ABrokenLayoutFailsTheRuleItBreaks) {
    struct Case {
        const char* layout;
        std::function<void()> describe;
        const char* rule;
    };
    const Case cases[] = {
        {"a field pinned where it does not fall", describeAtRunTime<PinnedWrong>, "not at its declared offset"},
        {"fields beyond the declared size", describeAtRunTime<TooLarge>, "go past their group's declared size"},
        {"fields short of the declared size", describeAtRunTime<TooSmall>, "do not fill"},
        {"an overlay larger than what it views", describeAtRunTime<OverlayTooLarge>, "overlay goes past"},
        {"an initial text too long", describeAtRunTime<TextTooLong>, "initial text is longer"},
        {"a list of initial values too short", describeAtRunTime<ListTooShort>, "list of initial values"},
        {"a nested group too large", describeAtRunTime<Outer>, "go past their group's declared size"},
    };
    for (const Case& c : cases) {
        try {
            c.describe();
            ADD_FAILURE() << c.layout << ": accepted";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.rule), std::string::npos) << c.layout << ": " << e.what();
        }
    }
}

// ---- typed views ----

TEST_F(LayoutFixture, ViewsReadAndWriteTheirKindAsAssignmentDoes) {
    Kinds k = g();
    k.B = 300;   // BYTE keeps 0-255
    EXPECT_EQ(k.B, 44);
    k.S = -1;
    EXPECT_EQ(mem().read16(k.S.address()), 0xFFFF);
    k.S += 2;
    EXPECT_EQ(k.S, 1);
    k.L = int32_t(0x80000000u);
    EXPECT_EQ(k.L, INT32_MIN);
    k.R = -0.125;
    EXPECT_EQ(double(k.R), -0.125);
    k.F = vpc::FarPtr(0x1234, 0x0010);
    EXPECT_EQ(k.F.linear(), 0x12350u);
    k.T = "abcdefgh";   // cut
    EXPECT_EQ(k.T.str(), "abcde");
    k.T = "x";          // padded
    EXPECT_EQ(k.T.str(), "x    ");
    EXPECT_EQ(k.T.clipped(), "x");
    EXPECT_TRUE(k.T == "x");      // trailing blanks do not count
    EXPECT_TRUE(k.T == "x  ");
    EXPECT_FALSE(k.T == " x");
    // Assigning a view writes its value; the views stay where they are.
    k.MOUSE.HOTWORD = "WORD";
    k.MOUSE.HOTNAME = k.MOUSE.HOTWORD;
    EXPECT_EQ(k.MOUSE.HOTNAME.clipped(), "WORD");
    EXPECT_NE(k.MOUSE.HOTNAME.address(), k.MOUSE.HOTWORD.address());
    k.MOUSE.KEY = k.S;            // between kinds through the integer
    EXPECT_EQ(k.MOUSE.KEY, 1);
    // A view gives its variable to the generic paths.
    EXPECT_EQ(load(mem(), k.MOUSE.HOTNAME.ref()), Value("WORD" + std::string(16, ' ')));
    EXPECT_EQ(k.MOUSE.ref(), VarRef::group(k.MOUSE.address(), 279));
}

TEST_F(LayoutFixture, AnIndexOutOfBoundsIsError21AndTheProgramGoesOnWithAnEmptyElement) {
    Kinds k = g();
    // Without anyone to show it, the error is thrown.
    try {
        (void)k.A[0];
        ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code(), err::SubscriptOutOfRange);
        EXPECT_EQ(e.detail(), "index 0 of 1..3");
    }
    goOnAfterErrors();
    const std::string before = bytesAt(b.globals(), b.image().globalBytes());
    struct Case {
        long index;
        const char* detail;
    };
    for (const Case& c : {Case{0, "index 0 of 1..3"}, Case{4, "index 4 of 1..3"}, Case{-70000, "index -70000 of 1..3"}}) {
        errors.clear();
        k.A[c.index] = 77;                   // goes nowhere
        EXPECT_EQ(k.A[c.index], 0) << c.index;   // reads as empty
        ASSERT_EQ(errors.size(), 2u) << c.index;
        EXPECT_EQ(errors[0], std::string("Error 21: Subscript Out Of Range (") + c.detail + ")");
    }
    errors.clear();
    k.PAIR[3] = "zz";
    EXPECT_EQ(k.PAIR[3].str(), "  ");   // an empty string of the element's length
    EXPECT_EQ(k.KEYS[9].NAME.str(), std::string(7, ' '));
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(bytesAt(b.globals(), b.image().globalBytes()), before);   // none of the program's data changed
}

}  // namespace
}  // namespace bind
