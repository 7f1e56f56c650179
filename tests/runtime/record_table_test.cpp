// In-memory tables of records: count, read, add, delete the entry read,
// empty; entries that span several memory blocks; running out of memory.
#include <gtest/gtest.h>

#include <string>

#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "platform/pc/pc.h"
#include "runtime/memory_services.h"
#include "runtime/record_table.h"
#include "error_state.h"
#include "support/fake_frontend.h"

namespace rt {
namespace {

using bind::err::Ok;

class RecordTableTest : public ::testing::Test {
protected:
    // A group buffer of `size` bytes in DOS memory.
    bind::VarRef buffer(uint16_t size) {
        return bind::VarRef::group(uint32_t(*bind::FarHeap(pc.machine()).allocate(size)) << 4, size);
    }
    // Entry number `n` as a record of `size` bytes: distinct in every byte
    // position, so a shift by one entry or one byte shows.
    static std::string image(uint32_t n, uint16_t size) {
        std::string s(size, '\0');
        for (uint16_t i = 0; i < size; ++i) s[i] = char((n * 7 + i) % 251);
        return s;
    }
    void fill(const bind::VarRef& b, const std::string& bytes) { pc.memory().write(b.addr, bytes.data(), bytes.size()); }
    std::string contents(const bind::VarRef& b) {
        std::string s(b.size, '\0');
        pc.memory().read(b.addr, s.data(), s.size());
        return s;
    }

    vpc::testing::FakeFrontend fe;
    vpc::Pc pc{fe, vpc::Settings{}};
    testing::ErrorState errors{pc.machine()};
};

TEST_F(RecordTableTest, OperationsForSmallAndLargeRecords) {
    // Sizes with many records per block, a few, and one record larger than a block.
    for (uint16_t size : {uint16_t(4), uint16_t(6), uint16_t(1000), uint16_t(5000)}) {
        SCOPED_TRACE(size);
        const bind::VarRef buf = buffer(size);
        const uint32_t freeBefore = freeMemory(pc.machine());
        {
            RecordTable t(pc.machine(), errors.binder, buf);
            const uint32_t n = 1500 * 4 / size + 3;   // several blocks for every size
            for (uint32_t i = 1; i <= n; ++i) {
                fill(buf, image(i, size));
                ASSERT_EQ(t.add(), Ok);
            }
            EXPECT_EQ(t.count(), n);
            EXPECT_LT(freeMemory(pc.machine()), freeBefore - n * size + 1);   // the entries take DOS memory

            // Out of range: error, buffer and current entry unchanged.
            fill(buf, image(0, size));
            for (int64_t bad : {int64_t(0), int64_t(-1), int64_t(n) + 1}) {
                errors.stale();
                EXPECT_EQ(t.get(bad), bind::err::RecordNotFound) << bad;
                EXPECT_EQ(errors.code(), bind::err::RecordNotFound) << bad;   // the runtime's error state has it too
                EXPECT_EQ(errors.text(), "Record Not Found") << bad;
            }
            EXPECT_EQ(contents(buf), image(0, size));
            EXPECT_EQ(t.remove(), bind::err::RecordNotAvailable);   // nothing read yet

            // Delete the first: every later entry moves up, across the block boundaries.
            ASSERT_EQ(t.get(1), Ok);
            EXPECT_EQ(errors.code(), Ok);
            EXPECT_EQ(contents(buf), image(1, size));
            ASSERT_EQ(t.remove(), Ok);
            EXPECT_EQ(t.remove(), bind::err::RecordNotAvailable);   // no entry is current now
            EXPECT_EQ(t.count(), n - 1);
            for (uint32_t i = 1; i <= n - 1; ++i) {
                ASSERT_EQ(t.get(i), Ok);
                ASSERT_EQ(contents(buf), image(i + 1, size)) << i;
            }
            // Delete the last, then add again: the new entry goes at the end.
            ASSERT_EQ(t.get(n - 1), Ok);
            ASSERT_EQ(t.remove(), Ok);
            fill(buf, image(99, size));
            ASSERT_EQ(t.add(), Ok);
            ASSERT_EQ(t.get(n - 1), Ok);
            EXPECT_EQ(contents(buf), image(99, size));
            ASSERT_EQ(t.get(n - 2), Ok);
            EXPECT_EQ(contents(buf), image(n - 1, size));

            EXPECT_EQ(t.clear(), Ok);
            EXPECT_EQ(t.count(), 0u);
            EXPECT_EQ(t.get(1), bind::err::RecordNotFound);
            EXPECT_EQ(freeMemory(pc.machine()), freeBefore);
            fill(buf, image(5, size));
            ASSERT_EQ(t.add(), Ok);
            // Destroyed holding an entry: its memory goes back.
        }
        EXPECT_EQ(freeMemory(pc.machine()), freeBefore);
    }
}

TEST_F(RecordTableTest, DeletingDownToABlockBoundaryGivesTheBlockBack) {
    const bind::VarRef buf = buffer(1024);   // four records per block
    RecordTable t(pc.machine(), errors.binder, buf);
    const uint32_t empty = freeMemory(pc.machine());
    for (int i = 0; i < 4; ++i) ASSERT_EQ(t.add(), Ok);
    const uint32_t oneBlock = freeMemory(pc.machine());
    ASSERT_EQ(t.add(), Ok);
    EXPECT_LT(freeMemory(pc.machine()), oneBlock);
    ASSERT_EQ(t.get(2), Ok);
    ASSERT_EQ(t.remove(), Ok);
    EXPECT_EQ(freeMemory(pc.machine()), oneBlock);
    EXPECT_LT(oneBlock, empty);
}

TEST_F(RecordTableTest, RunningOutOfMemoryKeepsTheEntriesThere) {
    const bind::VarRef buf = buffer(60000);
    RecordTable t(pc.machine(), errors.binder, buf);
    int added = 0;
    for (; added < 20; ++added) {
        fill(buf, image(uint32_t(added + 1), buf.size));
        if (t.add() != Ok) break;
    }
    EXPECT_LT(added, 11);   // 640 KiB hold about ten
    EXPECT_EQ(errors.text(), "Insufficient Memory");
    EXPECT_EQ(t.count(), uint32_t(added));
    ASSERT_EQ(t.get(added), Ok);
    EXPECT_EQ(contents(buf), image(uint32_t(added), buf.size));
}

}  // namespace
}  // namespace rt
