// Free conventional memory, PEEK and POKE, the time of day and today.
#include <gtest/gtest.h>

#include "binding/far_heap.h"
#include "platform/pc/pc.h"
#include "runtime/calendar.h"
#include "runtime/memory_services.h"
#include "support/fake_frontend.h"

namespace rt {
namespace {

vpc::Settings withMemory(unsigned kib) {
    vpc::Settings s;
    s.conventionalKiB = kib;
    return s;
}

TEST(MemoryServices, FreeMemoryIsWhatDosCanStillGive) {
    for (unsigned kib : {640u, 256u}) {
        SCOPED_TRACE(kib);
        vpc::testing::FakeFrontend fe;
        vpc::Pc pc(fe, withMemory(kib));
        const uint32_t before = freeMemory(pc.machine());
        // Below the top of memory, above it less what DOS keeps below its arena.
        EXPECT_LT(before, kib * 1024);
        EXPECT_GT(before, kib * 1024 - 64 * 1024);
        EXPECT_EQ(before % 16, 0u);
        EXPECT_EQ(freeMemory(pc.machine()), before);   // asking takes nothing

        bind::FarHeap heap(pc.machine());
        const uint16_t seg = *heap.allocate(10000);
        const uint32_t after = freeMemory(pc.machine());
        EXPECT_GE(before - after, 10000u);
        EXPECT_LE(before - after, 10000u + 32);   // rounded to paragraphs, plus a control block
        heap.free(seg);
        EXPECT_EQ(freeMemory(pc.machine()), before);
    }
}

TEST(MemoryServices, PeekAndPokeAtAbsoluteAddresses) {
    vpc::Memory m;
    pokeLong(m, vpc::FarPtr(0x2000, 0x0010), 0x11223344);
    EXPECT_EQ(peekLong(m, 0x20010u), 0x11223344u);
    EXPECT_EQ(peekWord(m, vpc::FarPtr(0x1FFF, 0x0022)), 0x1122);   // the same bytes by another segment
    EXPECT_EQ(peekByte(m, 0x20010u), 0x44);                          // little-endian
    pokeWord(m, 0x20011u, 0xBEEF);
    EXPECT_EQ(peekLong(m, 0x20010u), 0x11BEEF44u);
    pokeByte(m, vpc::FarPtr(0x2001, 0x0003), 0x7F);
    EXPECT_EQ(peekByte(m, 0x20013u), 0x7F);

    const bind::VarRef var = bind::VarRef::string(0x30000, 4);
    peekInto(m, 0x20010u, var);
    EXPECT_EQ(peekLong(m, 0x30000u), 0x7FBEEF44u);
    pokeLong(m, 0x30000u, 0x01020304);
    pokeFrom(m, 0x40000u, var);
    EXPECT_EQ(peekLong(m, 0x40000u), 0x01020304u);
}

TEST(MemoryServices, TimeOfDayAndToday) {
    vpc::testing::FakeFrontend fe;   // started 1 June 1994, 12:00:00
    vpc::Pc pc(fe, vpc::Settings{});
    // DOS may count the time in timer ticks (5.5 hundredths each).
    EXPECT_NEAR(timeOfDay(pc.machine()), 12 * 360000, 6);
    fe.virtualClock().advanceBy(1'500'000);
    EXPECT_NEAR(timeOfDay(pc.machine()), 12 * 360000 + 150, 6);
    EXPECT_EQ(today(pc.machine()), dayNumber(1994, 6, 1));
    fe.virtualClock().advanceBy(12ull * 3600 * 1'000'000);   // past midnight
    EXPECT_NEAR(timeOfDay(pc.machine()), 150, 6);
    EXPECT_EQ(today(pc.machine()), dayNumber(1994, 6, 2));
}

}  // namespace
}  // namespace rt
