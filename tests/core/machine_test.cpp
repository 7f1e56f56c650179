// Far pointers, memory regions, vector dispatch, hooking and chaining,
// IRET stubs, and the delivery of timer ticks on virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/fault.h"
#include "platform/core/machine.h"
#include "platform/core/memory_map.h"
#include "support/fake_frontend.h"

namespace vpc {
namespace {

TEST(FarPtr, LinearAndNormalisedForms) {
    struct Case { FarPtr p; uint32_t linear; FarPtr normal; };
    const Case cases[] = {
        {{0x0000, 0x0000}, 0x00000, {0x0000, 0x0000}},
        {{0xB800, 0x0000}, 0xB8000, {0xB800, 0x0000}},
        {{0x1234, 0x5678}, 0x179B8, {0x179B, 0x0008}},
        {{0xF000, 0xFFFF}, 0xFFFFF, {0xFFFF, 0x000F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.linear(), c.linear);
        EXPECT_EQ(c.p.normalized().linear(), c.linear);
        EXPECT_LT(c.p.normalized().off, 16);
    }
    EXPECT_EQ(FarPtr::fromPacked(FarPtr(0x1234, 0x5678).packed()), FarPtr(0x1234, 0x5678));
    EXPECT_EQ((FarPtr(0x1000, 0xFFFF) + 2), FarPtr(0x1000, 0x0001));  // offset wraps in its segment
}

class CountingRegion : public MemoryRegion {
public:
    uint8_t read(uint32_t linear) override {
        ++reads;
        return uint8_t(linear);
    }
    void write(uint32_t linear, uint8_t v) override { writes.push_back({linear, v}); }
    int reads = 0;
    std::vector<std::pair<uint32_t, uint8_t>> writes;
};

TEST(Memory, WordsAreLittleEndianAndRegionsServeTheirPages) {
    Memory m;
    m.write16(0x500, 0xBEEF);
    EXPECT_EQ(m.read8(0x500), 0xEF);
    EXPECT_EQ(m.read8(0x501), 0xBE);
    m.write32(0x600, 0x12345678);
    EXPECT_EQ(m.read16(0x602), 0x1234);

    CountingRegion region;
    m.setRegion(0xA0000 / Memory::kPageSize, 4, &region);
    EXPECT_EQ(m.read8(0xA0005), 0x05);
    m.write8(0xAFFFF, 0x42);
    ASSERT_EQ(region.writes.size(), 1u);
    EXPECT_EQ(region.writes[0].first, 0xAFFFFu);
    EXPECT_EQ(m.span(0xA0000, 2), nullptr);          // no direct view of a served page
    m.setRegion(0xA0000 / Memory::kPageSize, 4, nullptr);
    m.write8(0xA0005, 7);
    EXPECT_EQ(m.read8(0xA0005), 7);
    EXPECT_EQ(region.writes.size(), 1u);
}

TEST(Memory, MappedPagesShowTheirBackingAndSpansCrossPagesOnlyWhenContiguous) {
    Memory m;
    std::vector<uint8_t> a(Memory::kPageSize, 0xAA), b(Memory::kPageSize, 0xBB);
    const unsigned frame = 0xD0000 / Memory::kPageSize;
    m.mapPage(frame, a.data());
    m.mapPage(frame + 1, b.data());
    EXPECT_EQ(m.read8(0xD0000), 0xAA);
    EXPECT_EQ(m.read16(0xD3FFF), 0xBBAA);           // a word across two mapped pages
    m.write8(0xD4000, 1);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(m.span(0xD3FFF, 2), nullptr);          // separate buffers: no single span
    ASSERT_NE(m.span(0xB8000, 4000), nullptr);       // plain RAM: one span
    m.unmapPage(frame);
    EXPECT_EQ(m.read8(0xD0000), 0);
    EXPECT_EQ(m.readString(0xD4000, 10), "\x01\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB");
}

TEST(Memory, NothingAnswersPastTheLastAddress) {
    // A transfer that starts just below FFFF:FFFF runs past the end of the
    // address space: what lies beyond reads FFh and takes no writes, so
    // nothing comes round to the vector table at address 0.
    Memory m;
    m.write32(0, 0x12345678);
    const uint32_t top = FarPtr(0xFFFF, 0xFFFF).linear();
    struct Case { uint32_t at; size_t n; };
    for (Case c : {Case{top - 15, 64}, Case{Memory::kSize - 1, 2}, Case{top, 0x20000}}) {
        std::vector<uint8_t> block(c.n, 0x5A);
        m.write(c.at, block.data(), block.size());
        m.fill(c.at, 0x5A, c.n);
        m.write16(c.at, 0x5A5A);
        EXPECT_EQ(m.read32(0), 0x12345678u) << c.at;
        std::vector<uint8_t> back(c.n);
        m.read(c.at, back.data(), back.size());
        const size_t inside = Memory::kSize - c.at;
        EXPECT_EQ(back[inside - 1], 0x5A) << c.at;
        EXPECT_EQ(back[inside], 0xFF) << c.at;
    }
    EXPECT_EQ(m.read16(Memory::kSize - 1), 0xFF5A);
}

struct MachineFixture : ::testing::Test {
    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
};

TEST_F(MachineFixture, UnmodelledInterruptsSetCarryAndLeaveRegisters) {
    for (uint8_t n : {0x10, 0x16, 0x21, 0x33, 0x67, 0x99}) {
        Regs r;
        r.ax = 0x1234;
        r.bx = 0x5678;
        Regs before = r;
        pc.interrupt(n, r);
        EXPECT_TRUE(r.carry()) << int(n);
        r.setCarry(false);
        EXPECT_EQ(r, before) << int(n);
    }
}

TEST_F(MachineFixture, HooksChainToTheSavedVectorAndRestoreIt) {
    std::vector<std::string> calls;
    uint16_t seg = pc.allocateSystemSegment(1);
    FarPtr bios = pc.defineNative(FarPtr(seg, 0), [&](Regs& r) {
        calls.push_back("bios");
        r.ax = 0x00AA;
    });
    pc.setVector(0x16, bios);

    // A TSR: save the vector, point it at its own code, chain.
    FarPtr saved = pc.vector(0x16);
    FarPtr hook = pc.defineNative(FarPtr(seg, 1), [&](Regs& r) {
        calls.push_back("hook");
        pc.callFar(saved, r);
        r.ax |= 0x5500;
    });
    pc.setVector(0x16, hook);

    Regs r;
    pc.interrupt(0x16, r);
    EXPECT_EQ(r.ax, 0x55AA);
    EXPECT_EQ(calls, (std::vector<std::string>{"hook", "bios"}));

    // Compare and restore, as a module does at shutdown.
    ASSERT_EQ(pc.vector(0x16), hook);
    pc.setVector(0x16, saved);
    calls.clear();
    pc.interrupt(0x16, r);
    EXPECT_EQ(calls, (std::vector<std::string>{"bios"}));
    // The vector table is plain memory at 0000:0000.
    EXPECT_EQ(pc.memory().read16(0x16 * 4), saved.off);
    EXPECT_EQ(pc.memory().read16(0x16 * 4 + 2), saved.seg);
}

TEST_F(MachineFixture, IretAndRetfTargetsReturnAtOnceAndOtherBytesFault) {
    pc.setVector(0x33, pc.iretStub());
    Regs r;
    r.ax = 0;
    pc.interrupt(0x33, r);
    EXPECT_EQ(r.ax, 0);
    EXPECT_FALSE(r.carry());

    uint16_t seg = pc.allocateSystemSegment(1);
    pc.memory().write8(FarPtr(seg, 4), 0xCB);
    EXPECT_NO_THROW(pc.callFar(FarPtr(seg, 4), r));
    pc.memory().write8(FarPtr(seg, 5), 0x90);
    EXPECT_THROW(pc.callFar(FarPtr(seg, 5), r), PlatformFault);
}

TEST_F(MachineFixture, SystemSegmentsDoNotOverlapAndTheAreaEnds) {
    uint16_t a = pc.allocateSystemSegment(2);
    uint16_t b = pc.allocateSystemSegment(1);
    EXPECT_EQ(b, a + 2);
    EXPECT_THROW(pc.allocateSystemSegment(0xFFFF), PlatformFault);
}

TEST_F(MachineFixture, TimerTicksReachHooksAt18HzOnVirtualTime) {
    int ticks = 0;
    uint16_t seg = pc.allocateSystemSegment(1);
    pc.setDefaultTimerHandlers(pc.vector(0x08), pc.vector(0x1C));
    pc.setVector(0x08, pc.defineNative(FarPtr(seg, 0), [&](Regs&) { ++ticks; }));
    fe.virtualClock().advanceTo(1000000);   // one second
    pc.safePoint();
    EXPECT_EQ(ticks, 18);
    EXPECT_EQ(pc.ticksElapsed(), 18u);
    fe.virtualClock().advanceTo(10000000);  // nine more: only the last few run
    uint64_t dropped = 0;
    pc.setTicksDroppedHandler([&](uint64_t n) { dropped += n; });
    pc.safePoint();
    EXPECT_EQ(ticks + int(dropped) - 18, int(pc.ticksElapsed()) - 18);
    EXPECT_EQ(ticks, 18 + int(Machine::kMaxCatchUpTicks));
}

TEST_F(MachineFixture, AnIdleMachineSleepsUntilInputUnlessTicksAreWanted) {
    pc.setDefaultTimerHandlers(pc.vector(0x08), pc.vector(0x1C));
    // No hook on the timer: a time-slice release naps, a blocking wait for
    // input would sleep until the input came.
    pc.waitForInput(WaitKind::TimeSlice);
    EXPECT_EQ(fe.lastDeadline, Machine::kTimeSliceNapUs);
    // A hook on INT 08h gets its ticks, batched: the machine wakes about
    // twice a second and runs all the ticks that fell due.
    uint16_t seg = pc.allocateSystemSegment(1);
    int ticks = 0;
    pc.setVector(0x08, pc.defineNative(FarPtr(seg, 0), [&](Regs&) { ++ticks; }));
    uint64_t now = pc.nowUs();
    uint64_t before = pc.ticksElapsed();
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(fe.lastDeadline, pc.tickTimeUs(before + Machine::kIdleTickBatch));
    EXPECT_LE(fe.lastDeadline - now, 500000u);
    EXPECT_EQ(ticks, int(Machine::kIdleTickBatch));
    // A demand for ticks (a sounding speaker) wakes it at every tick.
    TickDemand speaker(pc);
    speaker.hold();
    before = pc.ticksElapsed();
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(fe.lastDeadline, pc.tickTimeUs(before + 1));
    speaker.release();
}

}  // namespace
}  // namespace vpc
