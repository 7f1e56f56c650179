// INT 33h functions and their registers, ranges and clamping, button and
// motion counters, save and restore, and what a program's presence test
// sees with and without a mouse.
#include <optional>
#include <vector>

#include "mouse_fixture.h"

namespace vpc::testing {
namespace {

using Mouse = MouseFixture;

// Registers for one INT 33h call, in the order int33() takes them. Only AX must be given; the rest
// default to 0, so {0x05, 0} and {0x05} make the same call.
struct Call {
    uint16_t ax, bx = 0, cx = 0, dx = 0, es = 0;
};

// An empty field means the register is not checked. std::nullopt stands in where an unchecked
// register comes before a checked one, as in the position cases that skip AX.
struct Expect {
    std::optional<uint16_t> ax = {}, bx = {}, cx = {}, dx = {}, es = {};
};

// `before` sets the driver up and its results are ignored; only the answer to `call` is compared
// with `expect`.
struct FunctionCase {
    const char* what;
    std::vector<Call> before;
    Call call;
    Expect expect;
};

// Positions come back on cells of 8 units: (100, 50) is column 12, row 6, so it reads as (96, 48).
// An X of 2000 stops at the last column, 79 * 8 = 632, and a Y of 8000h counts as negative, so it
// ends at 0.
TEST_F(Mouse, FunctionsAnswerInTheirRegisters) {
    const FunctionCase cases[] = {
        {"reset", {}, {0x00}, {0xFFFF, 2}},
        {"software reset", {}, {0x21}, {0xFFFF, 2}},
        {"centred after reset, on a cell", {}, {0x03}, {std::nullopt, 0, 320, 96}},
        {"set position keeps the cell", {{0x04, 0, 100, 50}}, {0x03}, {std::nullopt, 0, 96, 48}},
        {"set position is clamped", {{0x04, 0, 2000, 0x8000}}, {0x03}, {std::nullopt, 0, 632, 0}},
        {"reversed range is swapped", {{0x07, 0, 400, 200}, {0x04, 0, 0, 0}}, {0x03}, {std::nullopt, 0, 200, 0}},
        {"range pulls the pointer in", {{0x08, 0, 16, 40}}, {0x03}, {std::nullopt, 0, 320, 40}},
        {"reset restores ranges", {{0x07, 0, 8, 16}, {0x00}, {0x04, 0, 639, 199}}, {0x03}, {std::nullopt, 0, 632, 192}},
        {"no presses yet", {}, {0x05, 0}, {0, 0}},
        {"button out of range", {}, {0x06, 7}, {0, 0, 0, 0}},
        {"motion starts at zero", {}, {0x0B}, {std::nullopt, std::nullopt, 0, 0}},
        {"swap returns the old handler",
         {{0x0C, 0, 0x001F, 0x1234, 0x5678}},
         {0x14, 0, 0x0001, 0x0000, 0x0000},
         {std::nullopt, std::nullopt, 0x001F, 0x1234, 0x5678}},
        {"swap after a swap", {{0x14, 0, 0x0002, 0x0010, 0x2000}}, {0x14}, {std::nullopt, std::nullopt, 2, 0x10, 0x2000}},
        {"reset clears the handler", {{0x0C, 0, 0x7F, 0x10, 0x2000}, {0x00}}, {0x14}, {std::nullopt, std::nullopt, 0, 0, 0}},
        {"sensitivity round trip", {{0x1A, 10, 20, 30}}, {0x1B}, {std::nullopt, 10, 20, 30}},
        {"threshold shows in sensitivity", {{0x13, 0, 0, 99}}, {0x1B}, {std::nullopt, 50, 50, 99}},
        {"page round trip", {{0x1D, 1}}, {0x1E}, {std::nullopt, 1}},
        {"version", {}, {0x24}, {std::nullopt, 0x0626, 0x0400}},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one driver, so each starts from a reset. The threshold case depends on
        // it: it expects sensitivities of 50 and 50 although the case before it set 10 and 20.
        int33(0x00);
        for (const Call& b : c.before) int33(b.ax, b.bx, b.cx, b.dx, b.es);
        Regs r = int33(c.call.ax, c.call.bx, c.call.cx, c.call.dx, c.call.es);
        // A clear carry marks the call as handled; UnknownFunctionsAreUnhandled expects the
        // opposite.
        EXPECT_FALSE(r.carry());
        // For an empty expectation value_or() yields the register itself, so the comparison passes
        // trivially.
        EXPECT_EQ(c.expect.ax.value_or(r.ax), r.ax);
        EXPECT_EQ(c.expect.bx.value_or(r.bx), r.bx);
        EXPECT_EQ(c.expect.cx.value_or(r.cx), r.cx);
        EXPECT_EQ(c.expect.dx.value_or(r.dx), r.dx);
        EXPECT_EQ(c.expect.es.value_or(r.es), r.es);
    }
}

// An unhandled call must set carry and leave the caller's BX and CX alone.
TEST_F(Mouse, UnknownFunctionsAreUnhandled) {
    for (uint16_t ax : {0x09, 0x1F, 0x55, 0xFFFF}) {
        Regs r = int33(ax, 1, 2, 3);
        EXPECT_TRUE(r.carry()) << ax;
        EXPECT_EQ(r.bx, 1);
        EXPECT_EQ(r.cx, 2);
    }
    // Function 0Ah itself is known, so a bad argument is reported the same way as an unknown
    // function.
    EXPECT_TRUE(int33(0x0A, 5).carry());   // no cursor type 5
}

// Reports arrive as 8 x 16 cells, while text units are 8 x 8. Y = 7 * 16 + 15 = 127 is row 7 and
// so reads as 56.
TEST_F(Mouse, ReportsMoveThePointerWithinTheRanges) {
    struct Case { int x, y; uint16_t cx, dx; };
    int33(0x07, 0, 16, 600);
    int33(0x08, 0, 8, 160);
    const Case cases[] = {
        {10 * 8 + 5, 7 * 16 + 15, 80, 56},    // sub-cell detail dropped in text units
        {0, 0, 16, 8},                        // clamped to the minimum
        {79 * 8 + 7, 24 * 16 + 15, 600, 160}, // clamped to the maximum
        {-40, -40, 16, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(report(c.x, c.y), InputDevice::Result::Taken);
        Regs r = int33(0x03);
        EXPECT_EQ(r.cx, c.cx) << c.x;
        EXPECT_EQ(r.dx, c.dx) << c.y;
    }
    // Driver-unit reports are taken as they are, still on a cell and clamped.
    mouse.accept(MouseEvent{MouseEvent::Space::DriverUnits, 45, 1000, 0});
    // X 45 drops to its cell at 40, and Y 1000 stops at the range's maximum of 160.
    Regs r = int33(0x03);
    EXPECT_EQ(r.cx, 40);
    EXPECT_EQ(r.dx, 160);
    EXPECT_EQ(mouse.accept(KeyEvent{}), InputDevice::Result::NotMine);
}

// Every report here changes the buttons, so report() may have to let a tick pass before the driver
// takes the next one. The cases run in order, since reading a count clears it.
TEST_F(Mouse, PressAndReleaseCountsAreKeptPerButtonAndClearedWhenRead) {
    reportCell(3, 4, mouse_button::Left);
    reportCell(5, 6, 0);
    // One report can press two buttons; each gets its own count and the same place, (7 * 8, 8 * 8)
    // = (56, 64).
    reportCell(7, 8, mouse_button::Left | mouse_button::Right);
    reportCell(9, 10, mouse_button::Right);
    struct Case { uint16_t fn, button, ax, count, cx, dx; };
    // AX is the current button state, not a count: it stays 2 because the right button is still
    // held after the last report.
    const Case cases[] = {
        {0x05, 0, 2, 2, 56, 64},   // left pressed twice, last at (7, 8)
        {0x05, 0, 2, 0, 56, 64},   // read: count cleared, place kept
        {0x06, 0, 2, 2, 72, 80},   // left released twice, last at (9, 10)
        {0x05, 1, 2, 1, 56, 64},   // right pressed once
        {0x06, 1, 2, 0, 0, 0},     // right never released
        {0x05, 2, 2, 0, 0, 0},     // middle untouched
    };
    for (const Case& c : cases) {
        Regs r = int33(c.fn, c.button);
        EXPECT_EQ(r.ax, c.ax);
        EXPECT_EQ(r.bx, c.count) << c.fn << " " << c.button;
        EXPECT_EQ(r.cx, c.cx);
        EXPECT_EQ(r.dx, c.dx);
    }
    EXPECT_EQ(int33(0x03).bx, mouse_button::Right);
}

TEST_F(Mouse, MotionCountsMickeysAtTheSetRatioEvenAgainstTheRangeEdge) {
    // Setting the position counts no motion itself but gives the next report its starting point:
    // without this call the distance would be taken from the centre.
    int33(0x04, 0, 80, 80);                 // cell (10, 10)
    reportCell(12, 11);                     // 16 units right, 8 down
    Regs r = int33(0x0B);
    EXPECT_EQ(r.cx, 16);                    // 8 mickeys per 8 units
    EXPECT_EQ(r.dx, 16);                    // 16 mickeys per 8 units
    EXPECT_EQ(int33(0x0B).cx, 0);           // cleared by the read
    reportCell(11, 10);
    r = int33(0x0B);
    // Counters are signed 16-bit values, so motion left or up reads as negative once cast.
    EXPECT_EQ(int16_t(r.cx), -8);
    EXPECT_EQ(int16_t(r.dx), -16);

    int33(0x0F, 0, 16, 8);
    // The range also pulls the pointer to x = 88, column 11. The report at column 13 is then 104 -
    // 88 = 16 units away, or 16 * 16 / 8 = 32 mickeys, though the pointer stays put.
    int33(0x07, 0, 88, 88);                 // the pointer cannot leave x = 88
    reportCell(13, 10);
    r = int33(0x0B);
    EXPECT_EQ(r.cx, 32);                    // 16 units the hand moved, at 16 per 8
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(int33(0x03).cx, 88);
}

// The first half checks a round trip through the program's buffer, the second that a restore from
// arbitrary bytes still leaves ordered ranges, a position inside the X range and no active
// handler.
TEST_F(Mouse, SavedStateComesBackAndADamagedImageIsMadeSafe) {
    const FarPtr buffer(0x3000, 0x0010);
    machine.defineNative(FarPtr(0x2000, 0x0100), [](Regs&) {});
    int33(0x07, 0, 24, 200);
    int33(0x04, 0, 64, 40);
    int33(0x0C, 0, 0x0B, 0x0100, 0x2000);
    int33(0x01);
    int33(0x16, 0, 0, buffer.off, buffer.seg);

    // The reset wipes the ranges, position, handler and show counter, so what is read after the
    // restore can only have come from the buffer.
    int33(0x00);
    int33(0x17, 0, 0, buffer.off, buffer.seg);
    Regs r = int33(0x03);
    EXPECT_EQ(r.cx, 64);
    EXPECT_EQ(r.dx, 40);
    int33(0x04, 0, 300, 0);
    EXPECT_EQ(int33(0x03).cx, 200);         // the saved range holds
    // Function 14h reads the handler by swapping it, so this call also leaves the null handler
    // installed.
    r = int33(0x14);
    EXPECT_EQ(r.cx, 0x0B);
    EXPECT_EQ(FarPtr(r.es, r.dx), FarPtr(0x2000, 0x0100));
    EXPECT_EQ(mouse.state().showCounter, 0);

    // Function 15h gives the size of the state image in BX, so the fill damages the whole image.
    memory().fill(buffer.linear(), 0xFF, int33(0x15).bx);
    int33(0x17, 0, 0, buffer.off, buffer.seg);
    const mouse::DriverState& s = mouse.state();
    EXPECT_LE(s.xRange.min, s.xRange.max);
    EXPECT_LE(s.yRange.min, s.yRange.max);
    EXPECT_LE(s.showCounter, 0);
    EXPECT_GE(s.pos.x, s.xRange.min);
    EXPECT_LE(s.pos.x, s.xRange.max);
    EXPECT_FALSE(s.handlerActive());        // FFFF:FFFF holds no code to call
    reportCell(1, 1);                       // still works
    // The damaged image must not leave buttons stuck down either: the report above has none
    // pressed.
    EXPECT_EQ(int33(0x03).bx, 0);
}

// The driver is still installed by the base constructor, but told that no mouse is present.
struct NoMouse : MouseFixture {
    NoMouse() : MouseFixture(false) {}
};

// Programs may test for a mouse by looking for a null vector or an IRET (CFh) at its target. The
// vector must still be callable, because others simply issue the interrupt.
TEST_F(NoMouse, InterruptLeadsToAnIretAndReportsAreNotTaken) {
    FarPtr v = machine.vector(0x33);
    EXPECT_FALSE(v.isNull());
    EXPECT_EQ(v, machine.iretStub());
    EXPECT_EQ(memory().read8(v.linear()), 0xCF);
    // The IRET returns with the registers untouched, so AX keeps the 0 it was called with instead
    // of the FFFFh a present driver answers.
    EXPECT_EQ(int33(0x00).ax, 0);           // a presence test reads "no mouse"
    EXPECT_EQ(reportCell(2, 2, mouse_button::Left), InputDevice::Result::NotMine);

    frontend.queue(MouseEvent{MouseEvent::Space::Cell, 8, 16, mouse_button::Left});
    machine.waitForInput(WaitKind::TimeSlice);
    EXPECT_EQ(machine.pendingInput(), 0u);  // nobody takes it, so it is dropped
}

// Unlike report(), which hands events straight to the driver, this goes through the frontend's
// queue and the machine's wait. Column 5, row 3 arrives as (40, 48) and reads as (40, 24) in text
// units.
TEST_F(Mouse, ReportsArriveThroughTheMachine) {
    FarPtr v = machine.vector(0x33);
    EXPECT_EQ(v, mouse.entry());
    EXPECT_NE(memory().read8(v.linear()), 0xCF);
    frontend.queue(MouseEvent{MouseEvent::Space::Cell, 5 * 8, 3 * 16, mouse_button::Right});
    machine.waitForInput(WaitKind::TimeSlice);
    Regs r = int33(0x03);
    EXPECT_EQ(r.bx, mouse_button::Right);
    EXPECT_EQ(r.cx, 40);
    EXPECT_EQ(r.dx, 24);
}

}  // namespace
}  // namespace vpc::testing
