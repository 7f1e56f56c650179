// Host files behind DOS handles: create and create-new (links never
// followed into a new file), open modes, reads short at the end, writes
// and truncation, seeks, delete, handles (standard, invalid, duplicated,
// too many), device information, find first/next.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <set>

#include "dos_fixture.h"

namespace vpc::testing {
namespace {

using namespace vpc::dos;

using Files = DosTest;

// AH=3Ch creates or truncates, AH=5Bh creates only when the name is free. The lower-case "old.txt"
// has to find the host's OLD.TXT. The text also tells truncation from overwriting: without it,
// "new" written over "old contents" would leave "new contents".
TEST_F(Files, CreateTruncatesAndCreateNewRefusesAnExistingName) {
    spit(start.path + "/OLD.TXT", "old contents");
    uint16_t h = createFile("old.txt");
    EXPECT_EQ(writeHandle(h, "new").ax, 3);
    EXPECT_FALSE(closeHandle(h).carry());
    EXPECT_EQ(slurp(start.path + "/OLD.TXT"), "new");   // the existing file, emptied

    // The file is read again after the refusal because an error code alone would not show that the
    // contents survived the failed call.
    Regs r = withName(0x5B00, "OLD.TXT");
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, code(DosError::FileExists));
    EXPECT_EQ(slurp(start.path + "/OLD.TXT"), "new");

    // A free name goes to the host in the letter case the program gave, not folded to upper case.
    r = withName(0x5B00, "Fresh.Dat");
    ASSERT_FALSE(r.carry());
    closeHandle(r.ax);
    EXPECT_TRUE(exists(start.path + "/Fresh.Dat"));

    std::filesystem::create_directories(start.path + "/sub");
    struct Case {
        const char* name;
        uint16_t cx;
        DosError error;
    };
    // A missing directory answers PathNotFound, while a name that is taken by a directory or a
    // device, or that asks for a volume label, answers AccessDenied. SUB matches the host's
    // lower-case "sub", so the first case depends on the directory made above.
    const Case cases[] = {
        {"SUB", 0, DosError::AccessDenied},
        {"NOSUCH\\X.TXT", 0, DosError::PathNotFound},
        {"CON", 0, DosError::AccessDenied},
        {"LABEL", attr::kVolume, DosError::AccessDenied},
    };
    for (const Case& c : cases) {
        r = withName(0x3C00, c.name, c.cx);
        EXPECT_TRUE(r.carry()) << c.name;
        EXPECT_EQ(r.ax, code(c.error)) << c.name;
    }
}

// CX holds the DOS attributes. With the mask 022, 3Ch gives 0666 & ~022 = 0644, and read-only
// gives 0444, which the mask leaves alone. 5Bh gives 0600 or 0400, with no bits for group or
// others that the mask could have taken away.
TEST_F(Files, CreateNewIsForTheOwnerOnlyAndCreateKeepsTheUmask) {
    // The umask belongs to the whole process, so it is pinned here to make the expected modes
    // independent of the environment, and put back after the loop for the tests that follow.
    const mode_t savedMask = ::umask(022);
    struct Case { uint16_t ax; uint16_t cx; const char* name; mode_t mode; };
    const Case cases[] = {
        {0x5B00, 0, "TEMP1.$$$", 0600},
        {0x5B00, attr::kReadOnly, "TEMP2.$$$", 0400},
        {0x3C00, 0, "PLAIN.TXT", 0644},
        {0x3C00, attr::kReadOnly, "PLAINRO.TXT", 0444},
    };
    for (const Case& c : cases) {
        Regs r = withName(c.ax, c.name, c.cx);
        ASSERT_FALSE(r.carry()) << c.name;
        closeHandle(r.ax);
        struct stat st{};
        ASSERT_EQ(::stat((start.path + "/" + c.name).c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 0777, c.mode) << c.name << std::oct << " is " << (st.st_mode & 0777);
    }
    ::umask(savedMask);
}

// Both links point outside the start directory. The dangling one matters most: a plain host create
// through it would make the missing target, although the name looks free to a check that follows
// links.
TEST_F(Files, SymbolicLinksAreNeverFollowedIntoANewFile) {
    TempDir outside;
    const std::string target = outside.path + "/victim";
    ASSERT_EQ(::symlink(target.c_str(), (start.path + "/DANGLING.TMP").c_str()), 0);
    spit(outside.path + "/kept", "kept");
    ASSERT_EQ(::symlink((outside.path + "/kept").c_str(), (start.path + "/LINKED.TXT").c_str()), 0);

    struct Case {
        uint16_t ax;
        const char* name;
        DosError error;
    };
    // Create-new sees the link itself as an existing name, whether or not its target exists. Plain
    // create has no such error to give, so it answers AccessDenied for the dangling link.
    const Case cases[] = {
        {0x5B00, "DANGLING.TMP", DosError::FileExists},
        {0x5B00, "LINKED.TXT", DosError::FileExists},
        {0x3C00, "DANGLING.TMP", DosError::AccessDenied},
    };
    for (const Case& c : cases) {
        Regs r = withName(c.ax, c.name);
        EXPECT_TRUE(r.carry()) << c.name;
        EXPECT_EQ(r.ax, code(c.error)) << c.name;
    }
    // The fixture's exists() looks at the name without following links, so a link newly made at
    // the target would count as a failure too.
    EXPECT_FALSE(exists(target));
    EXPECT_EQ(slurp(outside.path + "/kept"), "kept");
}

TEST_F(Files, OpenModesDecideWhatAHandleMayDo) {
    spit(start.path + "/DATA.BIN", "abc");
    struct Case {
        uint8_t al;
        bool canRead, canWrite;
    };
    // The low bits of AL choose reading (0), writing (1) or both (2). 40h is reading plus sharing
    // bits, and 22h is 20h plus 2, so it must behave as 02h does.
    const Case cases[] = {
        {0x00, true, false}, {0x01, false, true}, {0x02, true, true},
        {0x40, true, false},   // sharing bits are ignored
        {0x22, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.al));
        // The file is written anew for each mode because a round may change it: after mode 01h it
        // holds "Zbc", and the read of "a" in the next round would fail.
        spit(start.path + "/DATA.BIN", "abc");
        uint16_t h = openFile("DATA.BIN", c.al);
        // readHandle turns a failed call into text with the DOS error number, so one comparison
        // covers both outcomes; 5 is access denied.
        EXPECT_EQ(readHandle(h, 1), c.canRead ? "a" : "<error 5>");
        Regs w = writeHandle(h, "Z");
        EXPECT_EQ(w.carry(), !c.canWrite);
        if (!c.canWrite) {
            EXPECT_EQ(w.ax, code(DosError::AccessDenied));
        }
        closeHandle(h);
    }
    // 3 in the low bits names no access mode. The file exists, so the error can come only from the
    // mode and not from the name.
    Regs r = withName(0x3D03, "DATA.BIN");
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, code(DosError::InvalidAccessCode));
    r = withName(0x3D00, "MISSING.BIN");
    EXPECT_EQ(r.ax, code(DosError::FileNotFound));
    std::filesystem::create_directories(start.path + "/dir");
    r = withName(0x3D00, "DIR");
    EXPECT_EQ(r.ax, code(DosError::AccessDenied));
}

TEST_F(Files, ReadsAreShortAtTheEndAndSeeksAnswerInDxAx) {
    spit(start.path + "/TEN.BIN", "0123456789");
    uint16_t h = openFile("TEN.BIN", 2);
    EXPECT_EQ(readHandle(h, 4), "0123");
    EXPECT_EQ(readHandle(h, 100), "456789");   // short at the end
    EXPECT_EQ(readHandle(h, 100), "");         // then nothing

    struct Case {
        uint8_t from;
        int32_t offset;
        uint32_t position;
    };
    // The cases share one handle and run in order, since origin 1 counts from where the previous
    // case ended: 4, then 4 + 2 = 6, then 6 - 1 = 5. Origin 2 counts from the end of the ten
    // bytes, so -3 gives 7.
    const Case cases[] = {
        {0, 4, 4}, {1, 2, 6}, {1, -1, 5}, {2, -3, 7}, {2, 0, 10},
        {0, 0x12345, 0x12345},   // past the end is allowed, as in DOS
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        Regs r = seekHandle(h, c.from, c.offset);
        ASSERT_FALSE(r.carry());
        EXPECT_EQ((uint32_t(r.dx) << 16) | r.ax, c.position) << int(c.from) << " " << c.offset;
    }
    seekHandle(h, 2, -3);
    EXPECT_EQ(readHandle(h, 10), "789");
    // Only origins 0, 1 and 2 exist; 3 is refused as an invalid function.
    Regs r = seekHandle(h, 3, 0);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, code(DosError::InvalidFunction));

    // Reading past the end gives nothing; writing there extends the file.
    seekHandle(h, 0, 12);
    EXPECT_EQ(readHandle(h, 4), "");
    // The two bytes land at 12 and 13 of a ten-byte file, so the gap at 10 and 11 must read as
    // zeros. The expected string is given its length, 14, because it would otherwise end at the
    // first NUL.
    EXPECT_EQ(writeHandle(h, "XY").ax, 2);
    closeHandle(h);
    EXPECT_EQ(slurp(start.path + "/TEN.BIN"), std::string("0123456789\0\0XY", 14));

    // A buffer near the end of its segment takes what fits there: the
    // count comes back short, the file position moves only that far, and
    // nothing past the segment (nor the vector table, for FFFF:FFF0) is
    // touched.
    struct SegmentEnd {
        uint8_t ah;
        uint16_t seg, off, cx;
        uint16_t ax;   // bytes moved
    };
    // The expected count is the smaller of CX and 10000h minus the offset: FFFCh leaves 4 bytes,
    // FFF0h 16, FFFEh 2 and FFFFh 1. Reads and writes follow the same rule.
    const SegmentEnd ends[] = {
        {0x3F, scratch, 0xFFFC, 10, 4},
        {0x3F, 0xFFFF, 0xFFF0, 0xFFFF, 16},
        {0x40, scratch, 0xFFFE, 5, 2},
        {0x40, 0xFFFF, 0xFFFF, 0xFFFF, 1},
    };
    // The scratch block is 1000h paragraphs, or 64 KiB, so this is the first byte after its
    // segment. It gets a marker before each call, which a transfer running on past offset FFFFh
    // would overwrite.
    const uint32_t pastScratch = uint32_t(scratch + 0x1000) << 4;
    for (const SegmentEnd& e : ends) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(e.ah) << " " << e.seg << ":" << e.off);
        // Forty bytes are more than the largest expected count, 16, so a short read here comes
        // from the end of the segment and not from the end of the file.
        spit(start.path + "/TEN.BIN", std::string(40, 'z'));
        mem().write8(pastScratch, 0xEE);
        const FarPtr ivt0 = machine->vector(0);
        h = openFile("TEN.BIN", 2);
        Regs r;
        r.ax = uint16_t(e.ah << 8);
        r.bx = h;
        r.cx = e.cx;
        r.ds = e.seg;
        r.dx = e.off;
        r = int21(r);
        ASSERT_FALSE(r.carry());
        EXPECT_EQ(r.ax, e.ax);
        // A seek by 0 from the current position reports it without moving, so it can be called
        // twice, once for each half of DX:AX.
        EXPECT_EQ((uint32_t(seekHandle(h, 1, 0).dx) << 16) | seekHandle(h, 1, 0).ax, e.ax);
        EXPECT_EQ(mem().read8(pastScratch), 0xEE);
        EXPECT_EQ(machine->vector(0), ivt0);
        closeHandle(h);
    }
}

// On the host, opening a pipe for reading can block until a writer comes, and /dev/zero never
// reaches an end. The type must therefore be checked without a blocking open. Create is tried as
// well, because it too would open an existing name.
TEST_F(Files, OnlyRegularFilesOpenSoNothingCanHang) {
    ASSERT_EQ(::mkfifo((start.path + "/PIPE").c_str(), 0600), 0);
    for (const std::string& name : {std::string("PIPE"), std::string("/dev/zero"), start.path + "/PIPE"}) {
        for (uint16_t ax : {0x3D00, 0x3D02, 0x3C00}) {
            Regs r = withName(ax, name);
            EXPECT_TRUE(r.carry()) << name << " " << ax;
            EXPECT_EQ(r.ax, code(DosError::AccessDenied)) << name << " " << ax;
        }
    }
}

TEST_F(Files, WritesPastTheLargestFileGiveAShortCountNeverAFalseSuccess) {
    uint16_t h = createFile("BIG.BIN");
    // One byte below the limit, so of the four bytes written next exactly one fits.
    seekHandle(h, 0, int32_t(HostFile::kMaxFileSize - 1));
    Regs r = writeHandle(h, "abcd");
    EXPECT_FALSE(r.carry());
    EXPECT_EQ(r.ax, 1);   // as on a full disk

    // A seek before the start wraps as in DOS; nothing is read or written there.
    seekHandle(h, 0, 0);
    // 0 - 100 in 32 bits is FFFFFF9Ch. The seek itself succeeds; the position beyond the limit
    // shows only in the transfers, which move 0 bytes with carry clear.
    r = seekHandle(h, 1, -100);
    EXPECT_EQ((uint32_t(r.dx) << 16) | r.ax, 0xFFFFFF9Cu);
    EXPECT_EQ(readHandle(h, 4), "");
    r = writeHandle(h, "x");
    EXPECT_FALSE(r.carry());
    EXPECT_EQ(r.ax, 0);
    closeHandle(h);
    // The size is still exactly the limit, which shows that neither the cut-off bytes nor the
    // write at the wrapped position made the file longer.
    EXPECT_EQ(std::filesystem::file_size(start.path + "/BIG.BIN"), HostFile::kMaxFileSize);
}

TEST_F(Files, AHostFileLargerThanDosCanCountEndsAtTheLastPosition) {
    // Sparse: 4 GiB and 16 bytes, the last 32 of them written.
    const std::string path = start.path + "/HUGE.BIN";
    {
        std::ofstream(path, std::ios::binary) << "";
        // The hole ends at 100000010h - 32 = FFFFFFF0h, so the first 'h' lies at exactly the
        // position the test seeks to. Append mode below keeps the hole; a plain output stream
        // would truncate the file.
        std::filesystem::resize_file(path, 0x100000010ull - 32);
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << std::string(32, 'h');
    }
    uint16_t h = openFile("HUGE.BIN", 0);
    // The cast only carries the bits: seekHandle splits them into CX:DX, and from origin 0 they
    // count as an unsigned position. From there to FFFFFFFFh are 15 bytes, although the host file
    // holds 32.
    Regs r = seekHandle(h, 0, int32_t(0xFFFFFFF0u));
    ASSERT_FALSE(r.carry());
    EXPECT_EQ(readHandle(h, 100), std::string(15, 'h'));   // up to the last position
    auto position = [&] {
        Regs p = seekHandle(h, 1, 0);
        return (uint32_t(p.dx) << 16) | p.ax;
    };
    EXPECT_EQ(position(), 0xFFFFFFFFu);
    // There a read is the end of the file: a reader never starts over at 0.
    EXPECT_EQ(readHandle(h, 100), "");
    EXPECT_EQ(position(), 0xFFFFFFFFu);
    closeHandle(h);
}

TEST_F(Files, WriteOfZeroBytesEndsTheFileAtThePosition) {
    spit(start.path + "/CUT.TXT", "keep this, drop that");
    uint16_t h = openFile("CUT.TXT", 1);
    // "keep this" is nine bytes long, so the cut falls just before the comma. With CX = 0,
    // function 40h sets the length of the file instead of writing.
    seekHandle(h, 0, 9);
    Regs r = writeHandle(h, "");
    EXPECT_FALSE(r.carry());
    EXPECT_EQ(r.ax, 0);
    closeHandle(h);
    EXPECT_EQ(slurp(start.path + "/CUT.TXT"), "keep this");
}

TEST_F(Files, DeleteRemovesFilesAndRefusesEverythingElse) {
    spit(start.path + "/GONE.TMP", "x");
    std::filesystem::create_directories(start.path + "/dir");
    EXPECT_FALSE(withName(0x4100, "gone.tmp").carry());
    EXPECT_FALSE(exists(start.path + "/GONE.TMP"));
    struct Case {
        const char* name;
        DosError error;
    };
    // The first case repeats the delete that has just succeeded. A missing file and a missing
    // directory give different errors, and the last name would climb out of drive C's folder, so
    // it counts as a path that does not exist.
    const Case cases[] = {
        {"GONE.TMP", DosError::FileNotFound},
        {"NOSUCH\\GONE.TMP", DosError::PathNotFound},
        {"DIR", DosError::AccessDenied},
        {"NUL", DosError::AccessDenied},
        {"C:\\..\\X", DosError::PathNotFound},
    };
    for (const Case& c : cases) {
        Regs r = withName(0x4100, c.name);
        EXPECT_TRUE(r.carry()) << c.name;
        EXPECT_EQ(r.ax, code(c.error)) << c.name;
    }
    EXPECT_TRUE(exists(start.path + "/dir"));
}

TEST_F(Files, RenameReplacesAFileInOneStepAndRefusesEverythingElse) {
    // DS:DX the old name at scratch:0000, ES:DI the new one at scratch:0100.
    auto rename = [&](const std::string& from, const std::string& to) {
        mem().write((uint32_t(scratch) << 4) + 0x100, to.c_str(), to.size() + 1);
        Regs r;
        r.ax = 0x5600;
        r.es = scratch;
        r.di = 0x100;
        // The old name is written after the new one and lies below it, so with its NUL it must fit
        // in 100h bytes or it would run over the new name.
        mem().write(uint32_t(scratch) << 4, from.c_str(), from.size() + 1);
        r.ds = scratch;
        r.dx = 0;
        return int21(r);
    };
    spit(start.path + "/NEW.TMP", "new text");
    spit(start.path + "/NOTES.TXT", "old text");
    // The target exists and is replaced, where DOS's own function 56h would refuse. A program can
    // thus save to a temporary file and rename it over the old one.
    EXPECT_FALSE(rename("new.tmp", "notes.txt").carry());
    EXPECT_EQ(slurp(start.path + "/NOTES.TXT"), "new text");
    EXPECT_FALSE(exists(start.path + "/NEW.TMP"));
    // The start directory and drive C's folder are separate host directories, so this rename has
    // to move the file between them.
    EXPECT_FALSE(rename("notes.txt", "C:\\NOTES.TXT").carry());   // into drive C's folder
    EXPECT_EQ(slurp(driveC() + "/NOTES.TXT"), "new text");

    spit(start.path + "/A.TXT", "a");
    std::filesystem::create_directories(start.path + "/dir");
    std::filesystem::create_symlink(start.path + "/A.TXT", start.path + "/LINK.TXT");
    struct Case {
        const char* from;
        const char* to;
        DosError error;
    };
    const Case cases[] = {
        {"NONE.TXT", "B.TXT", DosError::FileNotFound},
        {"A.TXT", "DIR", DosError::AccessDenied},          // a directory is kept
        {"A.TXT", "NUL", DosError::AccessDenied},
        {"DIR", "D2", DosError::AccessDenied},
        {"A.TXT", "C:\\..\\X", DosError::PathNotFound},
    };
    for (const Case& c : cases) {
        Regs r = rename(c.from, c.to);
        EXPECT_TRUE(r.carry()) << c.from << " to " << c.to;
        EXPECT_EQ(r.ax, code(c.error)) << c.from << " to " << c.to;
    }
    // The refused renames with A.TXT as the source must leave it in place with its text, not just
    // return an error.
    EXPECT_EQ(slurp(start.path + "/A.TXT"), "a");
    EXPECT_TRUE(std::filesystem::is_symlink(start.path + "/LINK.TXT"));

    // Saving by rename keeps what the replaced file was besides its text:
    // its permissions, and a link to it (the link's target is replaced); a
    // read-only file is kept as it is.
    namespace fs = std::filesystem;
    fs::remove(start.path + "/LINK.TXT");
    // 0640 is unlike the 0644 that a new file gets under the common umask 022, so the check below
    // can tell the replaced file's permissions from those NEW.TMP brought along.
    fs::permissions(start.path + "/A.TXT", fs::perms(0640));
    fs::create_symlink(start.path + "/A.TXT", start.path + "/LINK.TXT");
    spit(start.path + "/NEW.TMP", "new");
    EXPECT_FALSE(rename("NEW.TMP", "LINK.TXT").carry());
    EXPECT_TRUE(fs::is_symlink(start.path + "/LINK.TXT"));
    EXPECT_EQ(slurp(start.path + "/A.TXT"), "new");
    EXPECT_EQ(fs::status(start.path + "/A.TXT").permissions() & fs::perms::all, fs::perms(0640));

    spit(start.path + "/RO.TXT", "kept");
    // A host rename asks for write permission on the directory, not on the file it replaces, so
    // the host alone would let this one through; the refusal has to come from the DOS side.
    fs::permissions(start.path + "/RO.TXT", fs::perms(0444));
    spit(start.path + "/NEW.TMP", "new");
    Regs r = rename("NEW.TMP", "RO.TXT");
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, code(DosError::AccessDenied));
    EXPECT_EQ(slurp(start.path + "/RO.TXT"), "kept");
}

TEST_F(Files, HandlesClosedOrNeverOpenedAreInvalid) {
    uint16_t h = openFile("NUL", 2);
    EXPECT_FALSE(closeHandle(h).carry());
    // h was valid and is now closed, 19 is the last slot of the table, 20 the first number past it
    // and FFFFh the largest possible. Each must fail in the same way in every call that takes a
    // handle.
    for (uint16_t bad : {h, uint16_t(19), uint16_t(20), uint16_t(0xFFFF)}) {
        EXPECT_EQ(closeHandle(bad).ax, code(DosError::InvalidHandle)) << bad;
        EXPECT_EQ(readHandle(bad, 1), "<error 6>") << bad;
        EXPECT_EQ(writeHandle(bad, "x").ax, code(DosError::InvalidHandle)) << bad;
        EXPECT_EQ(seekHandle(bad, 0, 0).ax, code(DosError::InvalidHandle)) << bad;
        Regs r;
        r.ax = 0x4400;
        r.bx = bad;
        EXPECT_EQ(int21(r).ax, code(DosError::InvalidHandle)) << bad;
    }
}

TEST_F(Files, TheHandleTableHoldsTwentyHandles) {
    std::vector<uint16_t> opened;
    Regs r;
    // NUL opens again and again without a host file, so the loop ends when the table is full. Of
    // 20 handles 5 are taken from the start, which leaves 15, numbered from 5.
    for (;;) {
        r = withName(0x3D00, "NUL");
        if (r.carry()) break;
        opened.push_back(r.ax);
    }
    EXPECT_EQ(r.ax, code(DosError::TooManyOpenFiles));
    EXPECT_EQ(opened.size(), HandleTable::kHandles - 5);   // 0-4 are the standard handles
    EXPECT_EQ(opened.front(), 5);
    closeHandle(opened[3]);
    EXPECT_EQ(openFile("NUL", 0), opened[3]);   // the lowest free handle again
}

TEST_F(Files, DuplicatedHandlesShareThePositionAndOutliveEachOther) {
    spit(start.path + "/DUP.TXT", "abcdef");
    uint16_t h = openFile("DUP.TXT", 0);
    Regs r;
    r.ax = 0x4500;
    r.bx = h;
    r = int21(r);
    ASSERT_FALSE(r.carry());
    uint16_t d = r.ax;
    // One position serves both handles: h moves it from 0 to 2, d from 2 to 4. Closing h must
    // leave the shared file open, so that d reads on from 4.
    EXPECT_EQ(readHandle(h, 2), "ab");
    EXPECT_EQ(readHandle(d, 2), "cd");
    closeHandle(h);
    EXPECT_EQ(readHandle(d, 2), "ef");
    EXPECT_FALSE(closeHandle(d).carry());
}

TEST_F(Files, DeviceInformationTellsDevicesFromFiles) {
    auto info = [&](uint16_t h) {
        Regs r;
        r.ax = 0x4400;
        r.bx = h;
        r = int21(r);
        EXPECT_FALSE(r.carry());
        return r.dx;
    };
    for (uint16_t h = 0; h <= 4; ++h) EXPECT_TRUE(info(h) & device_info::kIsDevice) << h;
    EXPECT_TRUE(info(openFile("NUL", 2)) & device_info::kNulDevice);
    uint16_t f = createFile("INFO.TXT");
    // The whole word is compared, so this also proves that the device bit is clear. The
    // not-written bit goes away with the first write, leaving just the drive.
    EXPECT_EQ(info(f), device_info::kNotWritten | device_info::kDriveC);
    writeHandle(f, "x");
    EXPECT_EQ(info(f), device_info::kDriveC);
}

TEST_F(Files, StandardHandlesReadNothingAndTakeWrites) {
    EXPECT_EQ(readHandle(0, 10), "");
    EXPECT_EQ(readHandle(3, 10), "");
    for (uint16_t h : {1, 2, 3}) {
        Regs r = writeHandle(h, "hello");
        EXPECT_FALSE(r.carry());
        EXPECT_EQ(r.ax, 5);
    }
    EXPECT_NE(traced().find("standard output: 5 bytes discarded: \"hello\""), std::string::npos);
    uint16_t n = openFile("NUL", 2);
    EXPECT_EQ(writeHandle(n, "gone").ax, 4);
    EXPECT_EQ(readHandle(n, 4), "");
}

TEST_F(Files, AttributesOfFilesAndDirectories) {
    spit(start.path + "/A.TXT", "x");
    std::filesystem::create_directories(start.path + "/dir");
    Regs r = withName(0x4300, "a.txt");
    ASSERT_FALSE(r.carry());
    EXPECT_TRUE(r.cx & attr::kArchive);
    EXPECT_EQ(withName(0x4300, "DIR").cx, attr::kDirectory);
    EXPECT_EQ(withName(0x4300, "NONE.TXT").ax, code(DosError::FileNotFound));
    // Only the success of the call is checked, not that the file became read-only.
    EXPECT_FALSE(withName(0x4301, "A.TXT", attr::kReadOnly).carry());   // accepted
    EXPECT_EQ(withName(0x4302, "A.TXT").ax, code(DosError::InvalidFunction));
}

class Find : public DosTest {
protected:
    void SetUp() override {
        // The base must run first: it boots the machine and allocates the scratch block that the
        // calls below use.
        DosTest::SetUp();
        // b.txt and B.TXT share their DOS name: the search shows it once.
        for (const char* n : {"A.TXT", "b.txt", "B.TXT", "C.DAT", "NOEXT", "LONGFILENAME.TXT", ".hidden", "x.y.z"})
            spit(start.path + "/" + n, "12345");
        std::filesystem::create_directories(start.path + "/SubDir");
        Regs r;
        // Function 1Ah moves the DTA to scratch:6000, clear of the names at 0000 and the buffers
        // at 8000, so that writing a search name does not disturb the results.
        r.ax = 0x1A00;
        r.ds = scratch;
        r.dx = 0x6000;
        int21(r);
    }
    uint32_t dtaAt() const { return (uint32_t(scratch) << 4) + 0x6000; }
    // Every name found for `search`, or "<error N>".
    std::vector<std::string> findAll(const std::string& search, uint16_t attrs) {
        std::vector<std::string> names;
        Regs r = withName(0x4E00, search, attrs);
        while (!r.carry()) {
            names.push_back(mem().readString(dtaAt() + dta::kName, dta::kNameLength));
            Regs n;
            n.ax = 0x4F00;
            r = int21(n);
        }
        // Running out of matches is the normal end and adds nothing, even when the first call
        // finds none. Any other error becomes the last entry, so a bad path shows up as the single
        // name "<error 3>".
        if (r.ax != code(DosError::NoMoreFiles)) names.push_back("<error " + std::to_string(r.ax) + ">");
        return names;
    }
};

TEST_F(Find, PatternsMatchAsDosMatchesThem) {
    using V = std::vector<std::string>;
    struct Case {
        std::string search;
        uint16_t attrs;
        V names;
    };
    // The order counts, as whole lists are compared. LONGFILENAME.TXT, .hidden and x.y.z do not
    // fit the 8.3 form and appear in no list. "*.*" also takes names without an extension, while
    // "*" takes just those. Directories need their attribute bit and then come along with the
    // ordinary files.
    const Case cases[] = {
        {"*.TXT", 0, {"A.TXT", "B.TXT"}},
        {"*.*", 0, {"A.TXT", "B.TXT", "C.DAT", "NOEXT"}},
        {"*", 0, {"NOEXT"}},
        {"?.t?t", 0, {"A.TXT", "B.TXT"}},
        {"*.*", attr::kDirectory, {"A.TXT", "B.TXT", "C.DAT", "NOEXT", "SUBDIR"}},
        {"sub*", attr::kDirectory, {"SUBDIR"}},
        {"C.DAT", 0, {"C.DAT"}},
        {"*.DOC", 0, {}},
        {"*.*", attr::kVolume, {}},
        {start.path + "/*.DAT", 0, {"C.DAT"}},
        {"NOSUCH\\*.*", 0, {"<error 3>"}},
        {"D:*.*", 0, {"<error 3>"}},
    };
    for (const Case& c : cases) EXPECT_EQ(findAll(c.search, c.attrs), c.names) << c.search;
}

TEST_F(Find, TheDtaHoldsAttributeTimeDateSizeAndName) {
    std::tm tm{};
    tm.tm_year = 1994 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 1;
    tm.tm_hour = 13;
    tm.tm_min = 45;
    tm.tm_sec = 30;
    // -1 lets mktime work out whether summer time applies, so that the local hour stays 13 in any
    // time zone.
    tm.tm_isdst = -1;
    utimbuf times{std::mktime(&tm), std::mktime(&tm)};
    ASSERT_EQ(::utime((start.path + "/C.DAT").c_str(), &times), 0);

    ASSERT_FALSE(withName(0x4E00, "C.*").carry());
    uint32_t d = dtaAt();
    EXPECT_EQ(mem().read8(d + dta::kAttribute), attr::kArchive);
    // DOS packs the hour, the minute and half the seconds into one word: 13, 45 and 30 / 2 = 15
    // give 6DAFh. The date counts years from 1980 and months from 1, so June, 5 in tm_mon, is 6
    // here and the word is 1CC1h.
    EXPECT_EQ(mem().read16(d + dta::kTime), (13 << 11) | (45 << 5) | 15);
    EXPECT_EQ(mem().read16(d + dta::kDate), ((1994 - 1980) << 9) | (6 << 5) | 1);
    EXPECT_EQ(mem().read32(d + dta::kFileSize), 5u);
    EXPECT_EQ(mem().readString(d + dta::kName, dta::kNameLength), "C.DAT");
    Regs n;
    n.ax = 0x4F00;
    EXPECT_EQ(int21(n).ax, code(DosError::NoMoreFiles));
    EXPECT_EQ(int21(n).ax, code(DosError::NoMoreFiles));   // and stays so
}

TEST_F(Find, AForeignDtaContinuesNoSearch) {
    // A search keeps its place in the DTA, which the program can overwrite. Here no search was
    // started and the area holds filler, so find next must report the end instead of acting on
    // those bytes.
    mem().fill(dtaAt(), 0xAB, dta::kSize);
    Regs n;
    n.ax = 0x4F00;
    n = int21(n);
    EXPECT_TRUE(n.carry());
    EXPECT_EQ(n.ax, code(DosError::NoMoreFiles));
}
}  // namespace
}  // namespace vpc::testing
