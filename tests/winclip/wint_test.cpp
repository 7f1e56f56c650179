// WINT.BIN through the real binding on the assembled PC: interrupts
// raised from the register block with the registers and carry stored
// back, the high halves of the fields kept, far addresses of variables,
// the sign-extending WINTCWD, and a block too short to be kept.
#include <gtest/gtest.h>

#include "binding/routine.h"
#include "platform/pc/pc.h"
#include "runtime/program_host.h"
#include "support/fake_frontend.h"
#include "winclip/register_block.h"
#include "winclip/wint.h"

namespace winclip {
namespace {

using bind::SlotType;
using RoutineKind = bind::layout::RoutineKind;

struct Globals : bind::Group<Globals> {
    using Group::Group;
    RegisterBlock REGS{this};
    bind::Str<12> NAME{this, "SOME TEXT"};
    bind::Str<45> TOOSHORT{this};
};

bind::Table table() {
    return {{"WINT.BIN",
             true,
             {{"WINTSETUP", RoutineKind::ExtensionProcedure, {SlotType::String}},
              {"WINT", RoutineKind::ExtensionProcedure, {SlotType::Short}},
              {"WINTPTR", RoutineKind::ExtensionProcedure, {SlotType::String}},
              {"WINTCWD", RoutineKind::ExtensionFunction, {SlotType::Long}}}}};
}

bind::Code code() {
    bind::Code c;
    registerWint(c);
    return c;
}

struct WintTest : ::testing::Test {
    vpc::testing::FakeFrontend fe;
    vpc::Pc pc{fe, vpc::Settings{}};
    rt::ProgramHost host{pc};
    Globals g = (host.build(table(), code(), bind::layoutOf<Globals>()), host.globals<Globals>());
    bind::Routine setup{host.binder(), "WINTSETUP"}, wint{host.binder(), "WINT"}, wintPtr{host.binder(), "WINTPTR"};
    bind::Function<int64_t> wintCwd{host.binder(), "WINTCWD"};
};

TEST_F(WintTest, RaisesTheInterruptWithTheBlocksRegisters) {
    setup(g.REGS);
    // DOS version: AH = 30h; the answer comes back in AX and BX.
    g.REGS.R_AX = int32_t(0x7FFF0000 | 0x3000);   // a high half the program stored
    wint(0x21);
    EXPECT_EQ(uint16_t(g.REGS.R_AX.get()), 0x0005);           // DOS 5.00 by default
    EXPECT_EQ(uint32_t(g.REGS.R_AX.get()) >> 16, 0x7FFFu);    // the high half kept
    EXPECT_EQ(g.REGS.R_AL, 5);
    EXPECT_EQ(g.REGS.R_CARRY, 0);

    // Open a file that is not there: carry set, AX the DOS error.
    g.REGS.R_AX = 0x3D00;
    wintPtr(g.NAME);
    g.REGS.R_DS = g.REGS.R_PTRSEG;
    g.REGS.R_DX = g.REGS.R_PTROFF;
    g.NAME = std::string("NOFILE.XYZ\0", 11);
    wint(0x21);
    EXPECT_EQ(g.REGS.R_CARRY, 1);
    EXPECT_EQ(g.REGS.R_AX, 2);   // file not found
}

TEST_F(WintTest, PtrGivesTheVariablesFarAddressAndLength) {
    setup(g.REGS);
    wintPtr(g.NAME);
    EXPECT_EQ(vpc::FarPtr(uint16_t(g.REGS.R_PTRSEG.get()), uint16_t(g.REGS.R_PTROFF.get())).linear(), g.NAME.address());
    EXPECT_LT(g.REGS.R_PTROFF, 16);   // normalised
    EXPECT_EQ(g.REGS.R_PTRLEN, 12);
}

TEST_F(WintTest, CwdSignExtendsTheLowWord) {
    struct Case {
        int64_t in, out;
    };
    for (const Case& c : {Case{0x12345, 0x2345}, Case{0xFFFF, -1}, Case{0x18000, -32768}, Case{-2, -2}})
        EXPECT_EQ(wintCwd(c.in), c.out) << "WINTCWD(" << c.in << ")";
}

TEST_F(WintTest, WithoutAWholeBlockNothingIsRaised) {
    g.TOOSHORT = "untouched";
    setup(g.TOOSHORT);   // 45 bytes cannot hold the registers
    g.REGS.R_AX = 0x3000;
    wint(0x21);
    wintPtr(g.NAME);
    EXPECT_EQ(g.TOOSHORT, "untouched");
    EXPECT_EQ(g.REGS.R_AX, 0x3000);
    EXPECT_EQ(g.REGS.R_PTRLEN, 0);
}

}  // namespace
}  // namespace winclip
