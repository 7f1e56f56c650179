// The timer tick and the time-of-day and system services.
#include "bios_fixture.h"

namespace vpc::bios_test {
namespace {

using Timer = BiosFixture;

// 12:00:00, half a day of ticks.
constexpr uint32_t kNoonTicks = bda::kTicksPerDay / 2;

Regs call(Machine& pc, uint8_t n, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    pc.interrupt(n, r);
    return r;
}

TEST_F(Timer, TicksCountEighteenASecondFromTheStartTimeAndCallInt1C) {
    EXPECT_EQ(bda32(bda::kTickCount), kNoonTicks);
    EXPECT_EQ(bda16(bda::kMemorySizeKiB), 640);
    int userTicks = 0;
    const uint16_t seg = pc.allocateSystemSegment(1);
    pc.setVector(0x1C, pc.defineNative(FarPtr(seg, 0), [&](Regs&) { ++userTicks; }));

    fe.virtualClock().advanceTo(1000000);
    pc.safePoint();
    EXPECT_EQ(bda32(bda::kTickCount), kNoonTicks + 18);
    EXPECT_EQ(userTicks, 18);

    // After a long sleep only the last ticks run through INT 08h, but the
    // count still gets every one.
    fe.virtualClock().advanceTo(100000000);
    pc.safePoint();
    EXPECT_EQ(bda32(bda::kTickCount), kNoonTicks + pc.ticksElapsed());
    EXPECT_EQ(userTicks, 18 + int(Machine::kMaxCatchUpTicks));

    Regs r = call(pc, 0x1A, 0x0000);
    EXPECT_EQ(uint32_t(r.cx) << 16 | r.dx, kNoonTicks + pc.ticksElapsed());
    EXPECT_EQ(r.al(), 0);
}

TEST_F(Timer, TheCountWrapsAtMidnightAndReportsItOnce) {
    struct Case { uint32_t set; uint64_t advanceUs; uint32_t after; };
    const Case cases[] = {
        {bda::kTicksPerDay - 2, 1000000, 16},          // ticks delivered one by one
        {bda::kTicksPerDay - 5, 20000000, 364 - 5},    // 1 s to 21 s: most of them dropped
    };
    for (const Case& c : cases) {
        call(pc, 0x1A, 0x0100, uint16_t(c.set >> 16), uint16_t(c.set));
        fe.virtualClock().advanceBy(c.advanceUs);
        Regs r = call(pc, 0x1A, 0x0000);
        EXPECT_EQ(uint32_t(r.cx) << 16 | r.dx, c.after);
        EXPECT_EQ(r.al(), 1);
        EXPECT_EQ(call(pc, 0x1A, 0x0000).al(), 0) << "the flag is cleared by reading it";
    }
}

TEST_F(Timer, RealTimeClockInBcd) {
    fe.virtualClock().advanceTo(61500000);   // 12:01:01.5 on 1994-06-01
    Regs t = call(pc, 0x1A, 0x0200);
    EXPECT_FALSE(t.carry());
    EXPECT_EQ(t.cx, 0x1201);
    EXPECT_EQ(t.dh(), 0x01);
    Regs d = call(pc, 0x1A, 0x0400);
    EXPECT_FALSE(d.carry());
    EXPECT_EQ(d.cx, 0x1994);
    EXPECT_EQ(d.dx, 0x0601);
    fe.virtualClock().advanceTo(uint64_t(12) * 3600 * 1000000);   // midnight: the next day
    EXPECT_EQ(call(pc, 0x1A, 0x0200).cx, 0x0000);
    EXPECT_EQ(call(pc, 0x1A, 0x0400).dx, 0x0602);
}

TEST_F(Timer, SystemServices) {
    // The time-slice release naps through the frontend and returns.
    Regs r = call(pc, 0x15, 0x1000, 0x1234);
    EXPECT_EQ(fe.lastDeadline, Machine::kTimeSliceNapUs);
    EXPECT_EQ(r.ax, 0x1000);
    EXPECT_EQ(r.cx, 0x1234);
    EXPECT_FALSE(r.carry());

    r = call(pc, 0x15, 0x4F1E);   // keyboard intercept: use the byte
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, 0x4F1E);

    for (uint16_t ax : {0x8800, 0xC000, 0x2401}) {
        r = call(pc, 0x15, ax);
        EXPECT_TRUE(r.carry()) << ax;
        EXPECT_EQ(r.ah(), 0x86) << ax;
    }
    EXPECT_TRUE(call(pc, 0x1A, 0x0300).carry());
}

}  // namespace
}  // namespace vpc::bios_test
