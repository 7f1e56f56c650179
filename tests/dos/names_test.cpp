// DOS names through the mount table: where ends a name, case, slashes,
// drive letters, drive C in the data directory, host paths, "..", the
// device names, the current directory.
#include <gtest/gtest.h>

#include <algorithm>

#include "dos_fixture.h"

namespace vpc::testing {
namespace {

using namespace vpc::dos;

class Names : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        spit(start.path + "/QVDICT.s", "small words");
        spit(start.path + "/sub/Notes.TXT", "notes");
    }
    // "$S" stands for the start directory, "$C" for drive C's folder.
    std::string expand(std::string p) const {
        if (p.rfind("$S", 0) == 0) return start.path + p.substr(2);
        if (p.rfind("$C", 0) == 0) return driveC() + p.substr(2);
        return p;
    }
};

TEST_F(Names, ResolveThroughTheMountTable) {
    const std::string base = std::filesystem::path(start.path).filename().string();
    struct Case {
        std::string bytes;       // what lies in memory
        size_t maxLen;
        DosError error;
        DeviceName device;
        std::string path;        // expected host path when no error and no device
        bool exists;
    };
    const DosError ok = DosError::None;
    const DeviceName file = DeviceName::None;
    const Case cases[] = {
        // where a name ends
        {std::string("qvdict.s\0.D", 11), 128, ok, file, "$S/QVDICT.s", true},
        {"QVDICT.SXYZ", 8, ok, file, "$S/QVDICT.s", true},
        {"QVDICT.S      ", 128, ok, file, "$S/QVDICT.s", true},
        {"QVDICT.S" + std::string(200, ' '), 299, ok, file, "$S/QVDICT.s", true},
        // blanks padding a component's name or extension, and a bare dot,
        // are not part of it; other blanks are
        {"QVDICT  .S  ", 128, ok, file, "$S/QVDICT.s", true},
        {"SUB   \\NOTES   .TXT", 128, ok, file, "$S/sub/Notes.TXT", true},
        {"F2_KEY  .MAC", 128, ok, file, "$S/F2_KEY.MAC", false},
        {"NEW.", 128, ok, file, "$S/NEW", false},
        {"MY FILE.TXT", 128, ok, file, "$S/MY FILE.TXT", false},
        {" LEAD", 128, ok, file, "$S/ LEAD", false},
        {"SUB\\   \\X", 128, DosError::PathNotFound, file, "", false},
        // case per component, both slashes, "C:" without backslash
        {"SUB\\notes.txt", 128, ok, file, "$S/sub/Notes.TXT", true},
        {"sub/NOTES.TXT", 128, ok, file, "$S/sub/Notes.TXT", true},
        {"c:Sub\\Notes.txt", 128, ok, file, "$S/sub/Notes.TXT", true},
        {"NEW.Txt", 128, ok, file, "$S/NEW.Txt", false},     // created with the case given
        // code page 437 letters as UTF-8 (FFh a no-break space)
        {"CAF\x82\xFF.TXT", 128, ok, file, "$S/CAF\xC3\xA9\xC2\xA0.TXT", false},
        // ".." within the host is allowed for relative names
        {"SUB\\..\\QVDICT.S", 128, ok, file, "$S/QVDICT.s", true},
        {"..\\" + base + "\\QVDICT.S", 128, ok, file, "$S/QVDICT.s", true},
        // drive C is the data directory's folder C
        {"C:\\QVECLIP", 128, ok, file, "$C/QVECLIP", false},
        {"\\QVECLIP", 128, ok, file, "$C/QVECLIP", false},
        {"c:/qveclip", 128, ok, file, "$C/qveclip", false},
        {"C:\\DIR\\..\\QVECLIP", 128, ok, file, "$C/QVECLIP", false},
        // never above drive C's root
        {"C:\\..\\..\\etc\\passwd", 128, DosError::PathNotFound, file, "", false},
        {"C:\\A\\..\\..\\X", 128, DosError::PathNotFound, file, "", false},
        {"\\..\\X", 128, DosError::PathNotFound, file, "", false},
        // an absolute host path works as typed, device names do not apply
        {start.path + "/sub/Notes.TXT", 300, ok, file, "$S/sub/Notes.TXT", true},
        {start.path + "/sub/prn", 300, ok, file, "$S/sub/prn", false},
        // other drives, missing directories, a file used as a directory
        {"D:\\X.TXT", 128, DosError::PathNotFound, file, "", false},
        {"a:X.TXT", 128, DosError::PathNotFound, file, "", false},
        {"NOSUCH\\X.TXT", 128, DosError::PathNotFound, file, "", false},
        {"QVDICT.S\\X", 128, DosError::PathNotFound, file, "", false},
        // names no file has
        {"*.TXT", 128, DosError::PathNotFound, file, "", false},
        {"A\x01" "B", 128, DosError::PathNotFound, file, "", false},
        {"A|B", 128, DosError::PathNotFound, file, "", false},
        {"   ", 128, DosError::FileNotFound, file, "", false},
        {"", 128, DosError::FileNotFound, file, "", false},
        // devices: in any directory that exists, with any extension
        {"PRN", 128, ok, DeviceName::Prn, "", false},
        {"prn.txt", 128, ok, DeviceName::Prn, "", false},
        {"PRN     .TXT", 128, ok, DeviceName::Prn, "", false},
        {"C:\\NUL", 128, ok, DeviceName::Nul, "", false},
        {"SUB\\nul.dat", 128, ok, DeviceName::Nul, "", false},
        {"NOSUCH\\NUL", 128, DosError::PathNotFound, file, "", false},
        {"CON", 128, ok, DeviceName::Refused, "", false},
        {"aux.txt", 128, ok, DeviceName::Refused, "", false},
        {"LPT1", 128, ok, DeviceName::Refused, "", false},
        {"com3", 128, ok, DeviceName::Refused, "", false},
        {"CLOCK$", 128, ok, DeviceName::Refused, "", false},
        {"LPT5", 128, ok, file, "$S/LPT5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        mem().fill(uint32_t(scratch) << 4, 'X', 512);
        mem().write(uint32_t(scratch) << 4, c.bytes.c_str(), c.bytes.size() + 1);
        DosResult<HostName> r = dos->resolve(FarPtr(scratch, 0), c.maxLen);
        EXPECT_EQ(r.error(), c.error);
        if (!r.ok()) continue;
        EXPECT_EQ(r->device, c.device);
        if (c.device != DeviceName::None) continue;
        EXPECT_EQ(r->path, expand(c.path));
        EXPECT_EQ(r->exists, c.exists);
    }
}

TEST_F(Names, DriveCFolderIsCreatedOnFirstUseAndPersistsAcrossRuns) {
    EXPECT_FALSE(exists(driveC()));
    uint16_t h = createFile("C:\\QVECLIP");
    writeHandle(h, "clip");
    closeHandle(h);
    EXPECT_EQ(slurp(driveC() + "/QVECLIP"), "clip");

    // Another run, started somewhere else, finds it at the root of C.
    TempDir elsewhere;
    Settings s;
    s.startDir = elsewhere.path;
    s.dataDir = data.path;
    Machine m2(fe, s);
    Dos d2(m2);
    d2.install();
    DosResult<HostName> r = d2.resolve("c:\\qveclip");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->path, driveC() + "/QVECLIP");
    EXPECT_TRUE(r->exists);
}

TEST_F(Names, CaseVariantsNameOneFileAndAnExactMatchWins) {
    spit(start.path + "/Mixed.Txt", "mixed");
    for (const char* n : {"MIXED.TXT", "mixed.txt", "Mixed.Txt"}) {
        uint16_t h = openFile(n, 0);
        EXPECT_EQ(readHandle(h, 20), "mixed") << n;
        closeHandle(h);
    }
    spit(start.path + "/MIXED.TXT", "upper");
    uint16_t h = openFile("MIXED.TXT", 0);
    EXPECT_EQ(readHandle(h, 20), "upper");
    closeHandle(h);
}

TEST_F(Names, Int21NamesEndWithinDosPathBuffer) {
    // Blank padding past the 128 bytes DOS reads is ignored (a padded
    // fixed-length string); a name still going at byte 128 is refused.
    Regs r = withName(0x3D00, "QVDICT.S" + std::string(200, ' '));
    EXPECT_FALSE(r.carry());
    r = withName(0x3D00, std::string(130, 'A'));
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, code(DosError::PathNotFound));
}

TEST_F(Names, ChangeDirectoryMovesRelativeNamesAndStaysInsideDriveC) {
    auto currentDir = [&](uint8_t drive) {
        Regs q;
        q.ax = 0x4700;
        q.dx = drive;
        q.ds = scratch;
        q.si = 0x4000;
        q = int21(q);
        if (q.carry()) return "<error " + std::to_string(q.ax) + ">";
        return mem().readString((uint32_t(scratch) << 4) + 0x4000, 64);
    };
    std::string startDos = start.path.substr(1);
    std::replace(startDos.begin(), startDos.end(), '/', '\\');
    EXPECT_EQ(currentDir(0), startDos.size() < 64 ? startDos : "");
    EXPECT_EQ(currentDir(1), "<error 15>");   // drive A: is not there

    EXPECT_FALSE(withName(0x3B00, "SUB").carry());
    EXPECT_EQ(currentDir(3), startDos.size() + 4 < 64 ? startDos + "\\sub" : "");
    uint16_t h = openFile("NOTES.TXT", 0);
    EXPECT_EQ(readHandle(h, 20), "notes");
    closeHandle(h);

    std::filesystem::create_directories(driveC() + "/Docs");
    EXPECT_FALSE(withName(0x3B00, "C:\\DOCS").carry());
    EXPECT_EQ(currentDir(0), "Docs");
    DosResult<HostName> r = dos->resolve("X.TXT");
    EXPECT_EQ(r->path, driveC() + "/Docs/X.TXT");
    EXPECT_EQ(dos->resolve("..\\..\\X").error(), DosError::PathNotFound);   // above C's root

    for (const char* bad : {"NOSUCH", "C:\\..", "D:\\", "\\DOCS\\NUL"}) {
        Regs q = withName(0x3B00, bad);
        EXPECT_TRUE(q.carry()) << bad;
        EXPECT_EQ(q.ax, code(DosError::PathNotFound)) << bad;
    }
    EXPECT_EQ(currentDir(0), "Docs");
}

}  // namespace
}  // namespace vpc::testing

namespace vpc::testing {
namespace {

// A folder mounted as drive D for a file the user named: a name DOS can
// hold is used as it stands; any other gets an alias that leads to it,
// and the alias with "~" leads to the name with "~".  ".." stays inside.
TEST_F(Names, AMountedFileIsReachedOnDriveDUnderItsNameOrAnAlias) {
    const std::string folder = start.path + "/docs";
    spit(folder + "/EDITFILE.TXT", "taken");
    struct Case {
        std::string host;       // the file's host name
        std::string dosName;    // what mountFile gives
    };
    const Case cases[] = {
        {"notes.txt", "D:\\notes.txt"},
        {"caf\xC3\xA9 list.md", "D:\\caf\x82 list.md"},
        {"\xE2\x82\xAC.txt", "D:\\EDITFIL1.TXT"},            // a character code page 437 lacks
        {"what?.txt", "D:\\EDITFIL1.TXT"},                   // a wildcard
        {"a\\b.txt", "D:\\EDITFIL1.TXT"},                    // a separator in the host name
        {"prn.txt", "D:\\EDITFIL1.TXT"},                     // a device's name
        {std::string(77, 'n'), "D:\\EDITFIL1.TXT"},          // longer than the editor keeps
        {std::string(76, 'n'), "D:\\" + std::string(76, 'n')},
    };
    for (const Case& c : cases) {
        MountTable& names = dos->names();
        EXPECT_EQ(names.mountFile(folder, c.host), c.dosName) << c.host;
        DosResult<HostName> h = names.resolve(c.dosName);
        ASSERT_TRUE(h.ok()) << c.host;
        EXPECT_EQ(h->path, folder + "/" + c.host) << c.host;
        DosResult<HostName> backup = names.resolve(c.dosName + "~");
        ASSERT_TRUE(backup.ok()) << c.host;
        EXPECT_EQ(backup->path, folder + "/" + c.host + "~") << c.host;
        // Beside it: the temporary a save makes there.
        EXPECT_EQ(names.resolve("D:\\QVW1234.TMP")->path, folder + "/QVW1234.TMP") << c.host;
    }
    EXPECT_EQ(dos->names().resolve("D:\\..\\x").error(), DosError::PathNotFound);
    EXPECT_EQ(dos->names().resolve("d:EDITFILE.TXT")->path, folder + "/EDITFILE.TXT") << "an alias hides nothing";
}

}  // namespace
}  // namespace vpc::testing
