// The printer behind PRN: jobs go out when their last handle closes or
// when the machine ends, to a file or to a command; a failing printer is a
// write fault, never a success.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dos_fixture.h"

namespace vpc::testing {
namespace {

using namespace vpc::dos;

class Printing : public DosTest {
protected:
    // A printer command: a script in the temp dir that runs `body`.
    std::string script(const std::string& name, const std::string& body) {
        std::string path = trace.path + "/" + name;
        spit(path, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    void usePrinter(const std::string& setting) {
        Settings s;
        s.printer = setting;
        boot(s);
    }
    std::string out() const { return trace.path + "/printed.txt"; }
};

TEST_F(Printing, AJobGoesToTheFileWhenItsLastHandleCloses) {
    usePrinter("file:" + out());
    uint16_t h = openFile("PRN", 1);
    Regs d;
    d.ax = 0x4500;
    d.bx = h;
    uint16_t dup = int21(d).ax;
    writeHandle(h, "Gr\x81\xE1" "e\r\n\x0C");   // code page 437 letters, a form feed
    EXPECT_FALSE(closeHandle(h).carry());
    EXPECT_FALSE(exists(out()));                  // the duplicate still holds the job
    EXPECT_FALSE(closeHandle(dup).carry());
    EXPECT_EQ(slurp(out()), "Gr\xC3\xBC\xC3\x9F" "e\r\n\x0C");

    // A second job is appended; an empty job prints nothing.
    uint16_t c = createFile("c:\\text\\..\\prn.txt");
    writeHandle(c, "two\r\n");
    closeHandle(c);
    closeHandle(createFile("PRN"));
    EXPECT_EQ(slurp(out()), "Gr\xC3\xBC\xC3\x9F" "e\r\n\x0C" "two\r\n");
}

TEST_F(Printing, ACommandGetsTheJobOnItsInputWithItsArgumentsSplitOnBlanks) {
    usePrinter(script("print.sh", "cat > \"$1\"") + "  " + out());
    uint16_t h = createFile("PRN");
    writeHandle(h, "page one\r\n");
    EXPECT_FALSE(closeHandle(h).carry());
    EXPECT_EQ(slurp(out()), "page one\r\n");
}

TEST_F(Printing, AFailingPrinterIsAWriteFaultAndTheTraceSaysWhy) {
    std::filesystem::create_directories(trace.path + "/adir");
    struct Case {
        std::string setting;
        std::string why;
    };
    const Case cases[] = {
        {script("fail.sh", "cat >/dev/null; exit 3"), "exited with status 3"},
        {trace.path + "/no-such-printer -x", "could not be started"},
        {"file:" + trace.path + "/adir", "cannot open printer file"},   // a directory in the way
    };
    for (const Case& c : cases) {
        usePrinter(c.setting);
        uint16_t h = openFile("PRN", 1);
        EXPECT_EQ(writeHandle(h, "lost?\r\n").ax, 7);
        Regs r = closeHandle(h);
        EXPECT_TRUE(r.carry()) << c.setting;
        EXPECT_EQ(r.ax, code(DosError::WriteFault)) << c.setting;
        EXPECT_NE(traced().find(c.why), std::string::npos) << traced();
    }
}

TEST_F(Printing, TheStandardPrinterHandleIsSentWhenTheMachineEnds) {
    usePrinter("file:" + out());
    writeHandle(4, "at exit\r\n");
    EXPECT_FALSE(exists(out()));
    dos.reset();
    EXPECT_EQ(slurp(out()), "at exit\r\n");
}

TEST_F(Printing, TerminateSendsPendingOutputFirst) {
    usePrinter("file:" + out());
    uint16_t h = openFile("PRN", 1);
    writeHandle(h, "before exit\r\n");
    Regs r;
    r.ax = 0x4C03;
    try {
        int21(r);
        FAIL() << "terminate returned";
    } catch (const MachineExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(slurp(out()), "before exit\r\n");
}

TEST_F(Printing, TheDefaultPrinterFileLiesInTheDataDirectory) {
    // With no lp on PATH the default is PRN.TXT in the data directory.
    const char* path = std::getenv("PATH");
    std::string saved = path ? path : "";
    ::setenv("PATH", trace.path.c_str(), 1);
    usePrinter("");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(dos->printer().describe(), "file " + data.path + "/PRN.TXT");
    uint16_t h = openFile("PRN", 1);
    writeHandle(h, "default\r\n");
    closeHandle(h);
    EXPECT_EQ(slurp(data.path + "/PRN.TXT"), "default\r\n");
}

}  // namespace
}  // namespace vpc::testing
