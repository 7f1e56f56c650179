// The program's event handler: which reports reach it under which mask,
// with which registers, and how it is turned off.
#include <vector>

#include "mouse_fixture.h"

namespace vpc::testing {
namespace {

constexpr FarPtr kHandler(0x2000, 0x0100);

struct HandlerCall {
    uint16_t ax, bx, cx, dx;
    friend bool operator==(const HandlerCall&, const HandlerCall&) = default;
};

struct EventHandler : MouseFixture {
    EventHandler() {
        machine.defineNative(kHandler, [this](Regs& r) {
            calls.push_back({r.ax, r.bx, r.cx, r.dx});
            lastSi = r.si;
            lastDi = r.di;
        });
    }
    std::vector<HandlerCall> calls;
    uint16_t lastSi = 0, lastDi = 0;
};

constexpr uint8_t L = mouse_button::Left, R = mouse_button::Right, M = mouse_button::Middle;

struct Report {
    int col, row;
    uint8_t buttons;
};

// The same five reports under different masks: move, press left, move while
// held, release left and press right together, press middle.
const Report kReports[] = {{10, 5, 0}, {10, 5, L}, {12, 5, L}, {12, 5, R}, {12, 5, R | M}};

TEST_F(EventHandler, CallsCarryTheConditionsAskedFor) {
    struct Case { const char* what; uint16_t mask; std::vector<HandlerCall> expect; };
    const Case cases[] = {
        {"everything", 0x7F,
         {{0x01, 0, 80, 40}, {0x02, L, 80, 40}, {0x01, L, 96, 40}, {0x0C, R, 96, 40}, {0x20, R | M, 96, 40}}},
        {"move and presses", 0x0B,
         {{0x01, 0, 80, 40}, {0x02, L, 80, 40}, {0x01, L, 96, 40}, {0x08, R, 96, 40}}},
        {"left release only", 0x04, {{0x04, R, 96, 40}}},
        {"mask 0", 0x00, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int33(0x00);
        calls.clear();
        int33(0x0C, 0, c.mask, kHandler.off, kHandler.seg);
        for (const Report& r : kReports) reportCell(r.col, r.row, r.buttons);
        EXPECT_EQ(calls, c.expect);
    }
}

TEST_F(EventHandler, OneReportMovingAndClickingIsOneCall) {
    int33(0x0C, 0, 0x7F, kHandler.off, kHandler.seg);
    reportCell(42, 12, L);                    // from the centre (40, 12)
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (HandlerCall{0x03, L, 336, 96}));
    EXPECT_EQ(lastSi, 16);                    // the report's own mickeys
    EXPECT_EQ(lastDi, 0);
    reportCell(42, 12, L);                    // nothing new: no call
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventHandler, NullHandlerResetAndSwapTurnCallsOff) {
    int33(0x0C, 0, 0x7F, 0, 0);
    reportCell(1, 1);
    int33(0x0C, 0, 0x7F, kHandler.off, kHandler.seg);
    int33(0x00);
    reportCell(2, 2);
    int33(0x14, 0, 0x7F, kHandler.off, kHandler.seg);
    reportCell(3, 3);
    Regs old = int33(0x14, 0, 0, 0, 0);
    EXPECT_EQ(FarPtr(old.es, old.dx), kHandler);
    reportCell(4, 4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].cx, 24);
}

TEST_F(EventHandler, TheHandlerMayCallTheDriver) {
    // A handler that hides the pointer on a press, as a program drawing its
    // own pointer does, sees the state of the report that called it.
    const FarPtr hider(0x2000, 0x0200);
    std::vector<uint16_t> seen;
    machine.defineNative(hider, [&](Regs&) {
        Regs q;
        q.ax = 0x03;
        machine.interrupt(0x33, q);
        seen.push_back(q.bx);
        q.ax = 0x02;
        machine.interrupt(0x33, q);
    });
    setTextWord(40, 12, 0x1741);
    int33(0x01);
    int33(0x0C, 0, 0x02, hider.off, hider.seg);
    reportCell(40, 12, L);
    EXPECT_EQ(seen, std::vector<uint16_t>{L});
    EXPECT_EQ(textWord(40, 12), 0x1741);
}

}  // namespace
}  // namespace vpc::testing
