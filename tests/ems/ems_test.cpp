// The expanded-memory manager: how programs find it, its functions and
// statuses, pages seen through the frame, save areas, and no manager at
// all when there are no pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/core/memory_map.h"
#include "platform/ems/ems.h"
#include "support/fake_frontend.h"

namespace vpc {
namespace {

constexpr uint32_t kFrame = 0xD0000;
constexpr uint32_t kPhysicalStride = 0x4000;

struct EmsFixture : ::testing::Test {
    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
    Ems ems{pc, 16};

    void SetUp() override { ems.install(); }

    Regs call(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
        Regs r;
        r.ax = ax;
        r.bx = bx;
        r.dx = dx;
        pc.interrupt(0x67, r);
        return r;
    }
    uint16_t allocate(uint16_t pages) {
        Regs r = call(0x4300, pages);
        EXPECT_EQ(r.ah(), 0);
        return r.dx;
    }
    uint8_t map(uint8_t physical, uint16_t logical, uint16_t handle) {
        return call(uint16_t(0x4400 | physical), logical, handle).ah();
    }
    uint32_t at(unsigned physical) const { return kFrame + physical * kPhysicalStride; }
    std::string text(unsigned physical) { return pc.memory().readString(at(physical), 16); }
    void put(unsigned physical, const std::string& s) {
        pc.memory().write(at(physical), s.c_str(), s.size() + 1);
    }
};

TEST_F(EmsFixture, DeviceNameSitsAtOffset0AOfTheVectorSegmentBeforeTheHandler) {
    FarPtr v = pc.vector(0x67);
    char name[9] = {};
    pc.memory().read(FarPtr(v.seg, 0x000A).linear(), name, 8);
    EXPECT_STREQ(name, "EMMXXXX0");
    EXPECT_GE(v.off, 0x12);   // the handler lies after the header
    EXPECT_TRUE(pc.isNative(v));
}

TEST(EmsAbsent, NoPagesLeaveInt67AtAnIretAndNoNameInMemory) {
    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
    Ems ems{pc, 0};
    ems.install();
    EXPECT_EQ(pc.vector(0x67), pc.iretStub());
    Regs r;
    r.ax = 0x4000;
    pc.interrupt(0x67, r);
    EXPECT_EQ(r.ax, 0x4000);   // nothing answered: AH is not a success status

    std::vector<uint8_t> all(Memory::kSize);
    pc.memory().read(0, all.data(), all.size());
    const std::string name = "EMMXXXX0";
    EXPECT_EQ(std::search(all.begin(), all.end(), name.begin(), name.end()), all.end());
}

TEST_F(EmsFixture, InformationFunctions) {
    allocate(5);
    struct Case { uint16_t ax; uint8_t ah; int al, bx, dx; };   // -1: not checked
    const Case cases[] = {
        {0x4000, 0x00, -1, -1, -1},       // status
        {0x4100, 0x00, -1, 0xD000, -1},   // page frame
        {0x4200, 0x00, -1, 11, 16},       // free, total
        {0x4600, 0x00, 0x40, -1, -1},     // version 4.0
        {0x4B00, 0x00, -1, 1, -1},        // open handles
        {0x4F00, 0x84, -1, -1, -1},       // not offered
        {0x6000, 0x84, -1, -1, -1},
        {0x3F00, 0x84, -1, -1, -1},
    };
    for (const Case& c : cases) {
        Regs r = call(c.ax, 0xEEEE, 0xEEEE);
        SCOPED_TRACE(::testing::Message() << "AX=" << std::hex << c.ax);
        EXPECT_EQ(r.ah(), c.ah);
        if (c.al >= 0) { EXPECT_EQ(r.al(), c.al); }
        if (c.bx >= 0) { EXPECT_EQ(r.bx, c.bx); }
        if (c.dx >= 0) { EXPECT_EQ(r.dx, c.dx); }
    }
}

TEST_F(EmsFixture, AllocationStatuses) {
    EXPECT_EQ(call(0x4300, 0).ah(), 0x89);    // zero pages
    EXPECT_EQ(call(0x4300, 17).ah(), 0x87);   // more than exist
    uint16_t h = allocate(10);
    EXPECT_NE(h, 0);
    EXPECT_EQ(call(0x4300, 7).ah(), 0x88);    // more than are free
    Regs r = call(0x4300, 6);
    EXPECT_EQ(r.ah(), 0);
    EXPECT_NE(r.dx, h);
    EXPECT_EQ(call(0x4200).bx, 0);
    EXPECT_EQ(call(0x4C00, 0, r.dx).bx, 6);
}

TEST(EmsHandles, HandlesRunOutBeforePagesDo) {
    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
    Ems ems{pc, 300};
    ems.install();
    Regs r;
    unsigned given = 0;
    for (;;) {
        r = Regs{};
        r.ax = 0x4300;
        r.bx = 1;
        pc.interrupt(0x67, r);
        if (r.ah() != 0) break;
        ++given;
        ASSERT_LT(given, 300u);
    }
    EXPECT_EQ(r.ah(), 0x85);
    EXPECT_EQ(given, 254u);
}

TEST_F(EmsFixture, PagesShowThroughTheFrameAndStayApart) {
    uint16_t a = allocate(3);
    uint16_t b = allocate(1);
    ASSERT_EQ(map(0, 0, a), 0);
    put(0, "alpha");
    ASSERT_EQ(map(0, 1, a), 0);
    EXPECT_EQ(text(0), "");                   // a fresh page is blank
    put(0, "beta");
    ASSERT_EQ(map(1, 0, a), 0);
    EXPECT_EQ(text(1), "alpha");
    ASSERT_EQ(map(2, 0, b), 0);
    put(2, "other");
    // One logical page at two physical pages: the same bytes.
    ASSERT_EQ(map(3, 0, a), 0);
    put(3, "shared");
    EXPECT_EQ(text(1), "shared");
    ASSERT_EQ(map(0, 0, b), 0);
    EXPECT_EQ(text(0), "other");
    ASSERT_EQ(map(0, 1, a), 0);
    EXPECT_EQ(text(0), "beta");
    // A word across two physical pages joins two handles' pages.
    pc.memory().write8(at(1) - 1, 0x11);
    EXPECT_EQ(pc.memory().read16(at(1) - 1), 0x7311);   // 's' of "shared"

    // Unmapping one page shows plain memory there.
    ASSERT_EQ(map(3, 0xFFFF, a), 0);
    EXPECT_EQ(text(3), "");
    put(3, "ram");
    EXPECT_EQ(text(1), "shared");

    // Release: the handle's pages leave the frame, its pages are free.
    EXPECT_EQ(call(0x4500, 0, a).ah(), 0);
    EXPECT_EQ(text(0), "");
    EXPECT_EQ(text(1), "");
    EXPECT_EQ(text(2), "other");
    EXPECT_EQ(call(0x4200).bx, 15);
    EXPECT_EQ(map(0, 0, a), 0x83);
    uint16_t c = allocate(3);
    ASSERT_EQ(map(0, 0, c), 0);
    EXPECT_EQ(text(0), "");                   // no bytes of the old handle
}

TEST_F(EmsFixture, BadArgumentsGiveTheirStatus) {
    uint16_t h = allocate(3);
    struct Case { uint16_t ax, bx, dx; uint8_t ah; };
    const Case cases[] = {
        {0x4400, 0, 0, 0x83},              // handle 0 is never given out
        {0x4400, 0, 99, 0x83},
        {0x4400, 0, 0xFFFF, 0x83},
        {0x4404, 0, h, 0x8B},              // physical page 4
        {0x44FF, 0, h, 0x8B},
        {0x4400, 3, h, 0x8A},              // logical page past the end
        {0x4400, 0xFFFE, h, 0x8A},
        {0x4403, 0xFFFF, h, 0x00},         // unmapping is always fine
        {0x4500, 0, 42, 0x83},
        {0x4C00, 0, 42, 0x83},
        {0x4700, 0, 42, 0x83},
        {0x4800, 0, 42, 0x83},
        {0x5100, 1, 42, 0x83},
        {0x5100, 17, h, 0x87},
        {0x4E04, 0, 0, 0x8F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "AX=" << c.ax << " BX=" << c.bx << " DX=" << c.dx);
        EXPECT_EQ(call(c.ax, c.bx, c.dx).ah(), c.ah);
    }
    EXPECT_EQ(call(0x4C00, 0, h).bx, 3);      // nothing above changed the handle
}

TEST_F(EmsFixture, SavedMapComesBackOnceAndHoldsTheRelease) {
    uint16_t a = allocate(2);
    uint16_t b = allocate(1);
    map(0, 0, a);
    put(0, "a0");
    map(1, 1, a);
    put(1, "a1");
    map(2, 0, b);
    put(2, "b0");
    ASSERT_EQ(call(0x4700, 0, a).ah(), 0);
    EXPECT_EQ(call(0x4700, 0, a).ah(), 0x8D);   // one save per handle
    map(0, 1, a);
    map(1, 0xFFFF, a);
    EXPECT_EQ(call(0x4500, 0, a).ah(), 0x86);   // a handle with a saved map stays
    ASSERT_EQ(call(0x4500, 0, b).ah(), 0);      // b's page in the saved map goes away
    ASSERT_EQ(call(0x4800, 0, a).ah(), 0);
    EXPECT_EQ(text(0), "a0");
    EXPECT_EQ(text(1), "a1");
    EXPECT_EQ(text(2), "");                     // the released page is not shown again
    EXPECT_EQ(call(0x4800, 0, a).ah(), 0x8E);
    EXPECT_EQ(call(0x4500, 0, a).ah(), 0);
}

TEST_F(EmsFixture, ReallocationKeepsSurvivingPagesAndUnmapsTheRest) {
    uint16_t h = allocate(3);
    map(0, 0, h);
    put(0, "first");
    map(3, 2, h);
    put(3, "last");
    Regs r = call(0x5100, 1, h);
    EXPECT_EQ(r.ah(), 0);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(text(3), "");                   // page 2 is gone from the frame
    EXPECT_EQ(call(0x4200).bx, 15);
    EXPECT_EQ(map(3, 2, h), 0x8A);
    uint16_t other = allocate(12);
    r = call(0x5100, 5, h);
    EXPECT_EQ(r.ah(), 0x88);                  // 4 more wanted, 3 free
    EXPECT_EQ(r.bx, 1);
    call(0x4500, 0, other);
    r = call(0x5100, 4, h);
    EXPECT_EQ(r.bx, 4);
    EXPECT_EQ(text(0), "first");
    EXPECT_EQ(map(3, 2, h), 0);
    EXPECT_EQ(text(3), "");                   // a page that came back is blank
}

TEST_F(EmsFixture, DirectoryMapAndNameFunctions) {
    uint16_t a = allocate(2);
    uint16_t b = allocate(5);
    Memory& m = pc.memory();
    const uint16_t seg = 0x2000;

    Regs r;
    r.ax = 0x4D00;
    r.es = seg;
    r.di = 0x10;
    pc.interrupt(0x67, r);
    EXPECT_EQ(r.ah(), 0);
    EXPECT_EQ(r.bx, 2);
    EXPECT_EQ(m.read16(0x20010), a);
    EXPECT_EQ(m.read16(0x20012), 2);
    EXPECT_EQ(m.read16(0x20014), b);
    EXPECT_EQ(m.read16(0x20016), 5);

    // Page map: fetch, change the frame, set it back.
    map(1, 1, a);
    put(1, "kept");
    r = Regs{};
    r.ax = 0x4E03;
    pc.interrupt(0x67, r);
    const uint16_t size = r.al();
    r = Regs{};
    r.ax = 0x4E00;
    r.es = seg;
    r.di = 0x100;
    pc.interrupt(0x67, r);
    ASSERT_EQ(r.ah(), 0);
    map(1, 4, b);
    r = Regs{};
    r.ax = 0x4E01;
    r.ds = seg;
    r.si = 0x100;
    pc.interrupt(0x67, r);
    ASSERT_EQ(r.ah(), 0);
    EXPECT_EQ(text(1), "kept");
    // A map naming a page that does not exist is refused whole.
    m.fill(0x20200, 0, size);
    m.write16(0x20200, a);
    m.write16(0x20202, 7);
    r.ax = 0x4E01;
    r.si = 0x200;
    pc.interrupt(0x67, r);
    EXPECT_EQ(r.ah(), 0xA3);
    EXPECT_EQ(text(1), "kept");

    // Names: set, read back, no two handles alike.
    m.write(0x20300, "SPELLDIC", 8);
    r = Regs{};
    r.ax = 0x5301;
    r.dx = a;
    r.ds = seg;
    r.si = 0x300;
    pc.interrupt(0x67, r);
    EXPECT_EQ(r.ah(), 0);
    r.ax = 0x5301;
    r.dx = b;
    pc.interrupt(0x67, r);
    EXPECT_EQ(r.ah(), 0xA1);
    r = Regs{};
    r.ax = 0x5300;
    r.dx = a;
    r.es = seg;
    r.di = 0x400;
    pc.interrupt(0x67, r);
    EXPECT_EQ(m.readString(0x20400, 8), "SPELLDIC");

    // Several pages at once, by physical page segment.
    m.write16(0x20600, 1);        // logical 1 at D400h
    m.write16(0x20602, 0xD400);
    m.write16(0x20604, 0);        // logical 0 at D100h: no page starts there
    m.write16(0x20606, 0xD100);
    r = Regs{};
    r.ax = 0x5001;
    r.cx = 1;
    r.dx = a;
    r.ds = seg;
    r.si = 0x600;
    pc.interrupt(0x67, r);
    EXPECT_EQ(r.ah(), 0);
    EXPECT_EQ(text(1), "kept");
    r.ax = 0x5001;
    r.cx = 2;
    pc.interrupt(0x67, r);
    EXPECT_EQ(r.ah(), 0x8B);

    // The frame's physical pages and their segments.
    r = Regs{};
    r.ax = 0x5800;
    r.es = seg;
    r.di = 0x500;
    pc.interrupt(0x67, r);
    EXPECT_EQ(r.cx, 4);
    for (unsigned p = 0; p < 4; ++p) {
        EXPECT_EQ(m.read16(0x20500 + p * 4), 0xD000 + p * 0x400) << "physical page " << p;
        EXPECT_EQ(m.read16(0x20502 + p * 4), p) << "physical page " << p;
    }
}

}  // namespace
}  // namespace vpc
