// The undo snapshot through DOS: created under a fresh name without
// touching a file that exists, read back whole, and deleted.
#include <gtest/gtest.h>

#include "dos/dos_fixture.h"
#include "editor/snapshot.h"

namespace editor::test {
namespace {

struct SnapshotTest : vpc::testing::DosTest {
    // Linear address of the lines under test: the scratch segment times 16, plus 100h. A segment
    // of 2000h would give 20100h.
    uint32_t lines() { return (uint32_t(scratch) << 4) + 0x100; }
    std::string at(uint32_t addr, size_t n) {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i) s[i] = char(mem().read8(addr + uint32_t(i)));
        return s;
    }
};

TEST_F(SnapshotTest, HoldsTheLinesAndRestoresThemWhole) {
    const std::string text = "line one  line two  three     ";
    mem().write(lines(), text.data(), text.size());
    Snapshot snap;
    ASSERT_EQ(createSnapshot(*machine, lines(), uint32_t(text.size()), 0, snap), SnapshotError::None);
    EXPECT_NE(snap.handle, 0);
    EXPECT_EQ(snap.name, "QVE1000.TMP");
    EXPECT_EQ(vpc::testing::slurp(start.path + "/QVE1000.TMP"), text);

    // Changed lines come back as they were; the rest of the array is blank.
    const std::string changed(50, 'x');
    // The x's cover 50 bytes, 20 more than the text, so that the check below sees both the text
    // come back and the bytes behind it turn blank.
    mem().write(lines(), changed.data(), changed.size());
    uint32_t bytes = 0;
    ASSERT_EQ(restoreSnapshot(*machine, snap, lines(), 50, bytes), SnapshotError::None);
    // The count is what the file held, 30 bytes, and not the 50 bytes of the array that were
    // filled.
    EXPECT_EQ(bytes, text.size());
    EXPECT_EQ(at(lines(), 50), text + std::string(20, ' '));
    // Undo can be repeated.
    ASSERT_EQ(restoreSnapshot(*machine, snap, lines(), 50, bytes), SnapshotError::None);
    // All 30 bytes again: a restore reads from the start of the file, not from where the one
    // before it ended.
    EXPECT_EQ(bytes, text.size());

    removeSnapshot(*machine, snap);
    EXPECT_EQ(snap.handle, 0);
    EXPECT_FALSE(vpc::testing::exists(start.path + "/QVE1000.TMP"));
    // Once removed, a snapshot has handle 0, and restoring from it is reported as an error.
    EXPECT_EQ(restoreSnapshot(*machine, snap, lines(), 50, bytes), SnapshotError::Restore);
}

TEST_F(SnapshotTest, ANameInUseIsLeftAloneAndTheNextTried) {
    vpc::testing::spit(start.path + "/QVE1000.TMP", "another program's file");
    mem().write(lines(), "abc", 3);
    Snapshot snap;
    ASSERT_EQ(createSnapshot(*machine, lines(), 3, 0, snap), SnapshotError::None);
    // Which name comes next is left open; the checks below find the file through snap.name.
    // Removal must delete that file and not the one that was in the way.
    EXPECT_NE(snap.name, "QVE1000.TMP");
    EXPECT_EQ(vpc::testing::slurp(start.path + "/QVE1000.TMP"), "another program's file");
    EXPECT_EQ(vpc::testing::slurp(start.path + "/" + snap.name), "abc");
    removeSnapshot(*machine, snap);
    EXPECT_TRUE(vpc::testing::exists(start.path + "/QVE1000.TMP"));
}

}  // namespace
}  // namespace editor::test
