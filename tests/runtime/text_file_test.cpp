// DOS text files through the virtual PC's DOS: line ends, Ctrl-Z, long
// lines, appending, the end-of-file test, errors and the printer.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "platform/pc/pc.h"
#include "runtime/memory_services.h"
#include "runtime/text_file.h"
#include "error_state.h"
#include "support/fake_frontend.h"
#include "support/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
using bind::err::Ok;

// A scratch directory of its own for each test.
struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("rtsvc") {}
};

// Both folders are made before the settings go to a Pc. The printer string is passed on as it
// stands, so a test can point it at a path that cannot be written.
vpc::Settings settingsIn(const fs::path& root, const std::string& printer) {
    fs::create_directories(root / "start");
    fs::create_directories(root / "data");
    vpc::Settings s;
    s.startDir = (root / "start").string();
    s.dataDir = (root / "data").string();
    s.printer = printer;
    return s;
}

class TextFileTest : public ::testing::Test {
protected:
    // pc is built from tmp and fe, which are declared ahead of it and so already exist here. The
    // shift by 4 turns the segment FarHeap hands out into a linear address: segment 0x2000 would
    // give 0x20000. The 160 bytes set the record length at which long lines are split.
    TextFileTest() : pc(fe, settingsIn(tmp.path(), "file:" + printed().string())) {
        record = bind::VarRef::string(uint32_t(*bind::FarHeap(pc.machine()).allocate(160)) << 4, 160);
    }

    fs::path start() const { return tmp.path() / "start"; }
    fs::path printed() const { return tmp.path() / "printed.txt"; }

    // Binary mode keeps the host from changing line ends, which are what these tests are about.
    // The unnamed stream is destroyed at the end of the statement, so the bytes are written out
    // before the caller opens the file.
    void writeHost(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string readHost(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string recordText() { return bind::Var(pc.memory(), record).str(); }

    // Every record of the file, each without its blank padding.
    std::vector<std::string> readAll(TextFile& f) {
        std::vector<std::string> lines;
        while (!f.eof()) {
            // An error ends the loop and leaves the lines read so far, so callers that care check
            // the error state or eof() afterwards.
            if (f.next(record) != Ok) break;
            std::string s = recordText();
            // For a record of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps
            // to 0, so the line comes out empty. For "one" and 157 blanks it gives 2, and three
            // characters are kept.
            lines.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
        }
        return lines;
    }

    // The order of these members matters: pc uses the folders of tmp and the frontend fe, and
    // errors uses the machine of pc. They are destroyed in reverse, so each outlives what was
    // built on it.
    TempDir tmp;
    vpc::testing::FakeFrontend fe;
    vpc::Pc pc;
    testing::ErrorState errors{pc.machine()};
    bind::VarRef record;
};

TEST_F(TextFileTest, LinesAsTheyEnd) {
    const std::string x100(100, 'x');
    const std::string l160(160, 'L');
    // Three different letters, so a cut in the wrong place shows in the comparison: 400 characters
    // make records of 160, 160 and 80.
    const std::string l400 = std::string(160, 'a') + std::string(160, 'b') + std::string(80, 'c');
    struct Case { const char* what; std::string bytes; std::vector<std::string> lines; };
    const Case cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF alone", "one\ntwo\n", {"one", "two"}},
        {"lone CR kept, no final line end", "a\rb\r\nc", {"a\rb", "c"}},
        {"CR at the very end", "end\r", {"end\r"}},
        {"Ctrl-Z ends the file", "x\r\n\x1Ay\r\n", {"x"}},
        {"Ctrl-Z inside a line", "ab\x1A" "cd", {"ab"}},
        {"empty lines", "\r\n\r\nz\r\n\n", {"", "", "z", ""}},
        {"empty file", "", {}},
        {"only Ctrl-Z", "\x1A", {}},
        {"tab kept", "a\tb\r\n", {"a\tb"}},
        {"400 characters: three records", l400 + "\r\nend",
         {l400.substr(0, 160), l400.substr(160, 160), l400.substr(320), "end"}},
        {"exactly 160: one record", l160 + "\r\nnext\r\n", {l160, "next"}},
        {"exactly 160, LF", l160 + "\n", {l160}},
        {"161 with lone CR at 161", l160 + "\rq\r\n", {l160, "\rq"}},
        // 5 x 102 bytes, then "y" at 510: its CR at 511, its LF in the next block.
        {"CR LF across blocks", x100 + "\r\n" + x100 + "\r\n" + x100 + "\r\n" + x100 + "\r\n" + x100 + "\r\ny\r\nz",
         {x100, x100, x100, x100, x100, "y", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes over the same host file, and the close at the end of the round lets go
        // of it first. The lower-case host name is found by the upper-case DOS name.
        writeHost(start() / "lines.txt", c.bytes);
        TextFile f(pc.machine(), errors.binder);
        ASSERT_EQ(f.open("LINES.TXT"), Ok);
        EXPECT_EQ(readAll(f), c.lines);
        EXPECT_TRUE(f.eof());
        EXPECT_EQ(errors.code(), Ok);
        // Past the end: end of file, the record untouched.
        bind::Var(pc.memory(), record).set("kept");
        // eof() was already true, yet next() must still report the end as an error of its own and
        // leave the record alone, so a caller never takes old text for a new line.
        EXPECT_EQ(f.next(record), bind::err::EndOfFile);
        EXPECT_EQ(errors.code(), bind::err::EndOfFile);
        EXPECT_EQ(recordText().substr(0, 4), "kept");
        EXPECT_EQ(f.close(), Ok);
    }
}

TEST_F(TextFileTest, AppendedLinesLoseTrailingBlanksAndReadBack) {
    TextFile f(pc.machine(), errors.binder);
    ASSERT_EQ(f.create("OUT.TXT"), Ok);
    EXPECT_TRUE(f.eof());
    bind::Var(pc.memory(), record).set("from a record");
    // Blanks are the one thing trimmed: the last line loses its blank but keeps its tab, and the
    // line of three blanks becomes an empty line, not a missing one.
    const std::vector<std::string> in = {"hello   ", "", "   ", "  indented", "tab\t "};
    for (const std::string& line : in) EXPECT_EQ(f.append(line), Ok);
    EXPECT_EQ(f.append(record), Ok);
    const std::vector<std::string> out = {"hello", "", "", "  indented", "tab\t", "from a record"};

    ASSERT_EQ(f.rewind(), Ok);
    EXPECT_FALSE(f.eof());
    // readAll trims blanks itself, so this shows the order and number of lines. That no blanks
    // were stored shows in the host's bytes further down.
    EXPECT_EQ(readAll(f), out);
    ASSERT_EQ(f.rewind(), Ok);
    ASSERT_EQ(f.next(record), Ok);
    // Written where reading stood (not where reading ahead got to),
    // over what followed.
    EXPECT_EQ(f.append("after reading one"), Ok);
    EXPECT_EQ(f.close(), Ok);
    // "hello" and its line end fill bytes 0 to 6, so the append starts at 7. Its 17 characters and
    // CR LF are 19 bytes and reach byte 25, over the two empty lines, the indented line and the
    // "tab" of the next. What is left there is the tab character and its line end, since append
    // does not shorten the file.
    EXPECT_EQ(readHost(start() / "OUT.TXT"), "hello\r\nafter reading one\r\n\t\r\nfrom a record\r\n");

    // Creating again empties the file.
    ASSERT_EQ(f.create("out.txt"), Ok);
    EXPECT_EQ(f.close(), Ok);
    EXPECT_EQ(readHost(start() / "OUT.TXT"), "");
}

TEST_F(TextFileTest, ErrorsAreLeftForTheCaller) {
    TextFile f(pc.machine(), errors.binder);
    // A failed open must leave the object closed, or the opens that follow would answer
    // FileAlreadyOpen instead of their own errors.
    EXPECT_EQ(f.open("MISSING.TXT"), bind::err::NoSuchFile);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.open("NODIR\\X.TXT"), bind::err::PathNotFound);
    EXPECT_EQ(f.create("NODIR\\X.TXT"), bind::err::PathNotFound);
    // The explicit length of 14 keeps the NUL inside the name: 9 characters, the NUL, then 4 more.
    // The name must be refused whole, not cut at the NUL and opened as LINES.TXT.
    EXPECT_EQ(f.open(std::string("LINES.TXT\0.BAK", 14)), bind::err::PathNotFound);
    EXPECT_EQ(f.open(std::string(300, 'N')), bind::err::PathNotFound);

    // Nothing open: every operation says so, and the end is reached.
    EXPECT_EQ(f.next(record), bind::err::FileNotOpen);
    EXPECT_EQ(f.append("x"), bind::err::FileNotOpen);
    EXPECT_EQ(f.rewind(), bind::err::FileNotOpen);
    EXPECT_EQ(f.close(), bind::err::FileNotOpen);
    EXPECT_TRUE(f.eof());

    writeHost(start() / "R.TXT", "read only\r\n");
    ASSERT_EQ(f.open("r.txt  "), Ok);   // trailing blanks of a field do not count
    // The refused second open leaves the first file in place: the append below is denied for its
    // mode, not for want of an open file, and the close succeeds.
    EXPECT_EQ(f.open("R.TXT"), bind::err::FileAlreadyOpen);
    EXPECT_EQ(f.append("no"), bind::err::AccessDenied);   // opened for reading
    EXPECT_EQ(f.close(), Ok);
    EXPECT_EQ(readHost(start() / "R.TXT"), "read only\r\n");
}

TEST_F(TextFileTest, EveryOperationLeavesItsCodeAndTextInTheRuntimesErrorState) {
    writeHost(start() / "ONE.TXT", "one\r\n");
    TextFile f(pc.machine(), errors.binder);
    struct Case { const char* what; std::function<int()> op; int code; const char* text; };
    // The rows share one TextFile and run in order, each starting from the state the row before
    // left. Moving a row changes what the later ones should give.
    const Case cases[] = {
        {"open a missing file", [&] { return f.open("MISSING.TXT"); }, bind::err::NoSuchFile, "File Not Found"},
        {"open", [&] { return f.open("ONE.TXT"); }, Ok, ""},
        {"read", [&] { return f.next(record); }, Ok, ""},
        {"read past the end", [&] { return f.next(record); }, bind::err::EndOfFile, "End Of File"},
        {"append to a file open for reading", [&] { return f.append("x"); }, bind::err::AccessDenied, "Access Denied"},
        {"rewind", [&] { return f.rewind(); }, Ok, ""},
        {"close", [&] { return f.close(); }, Ok, ""},
        {"close again", [&] { return f.close(); }, bind::err::FileNotOpen, "File Not Open"},
        {"open what cannot be read", [&] { return f.open("/proc/self/mem"); }, Ok, ""},
        {"read what cannot be read", [&] { return f.next(record); }, bind::err::ReadFault, "Read Fault"},
    };
    for (const Case& c : cases) {
        // Plants an old error before each operation, so a successful one has to clear code and
        // text itself. Without this an operation that never touched the error state could pass.
        errors.stale();
        EXPECT_EQ(c.op(), c.code) << c.what;
        EXPECT_EQ(errors.code(), c.code) << c.what;
        EXPECT_EQ(errors.text(), c.text) << c.what;
    }
    // What the program shows: its own words and the runtime's error text.
    EXPECT_EQ("DOS ERROR READING FILE: " + errors.text(), "DOS ERROR READING FILE: Read Fault");
    {
        TextFile gone(pc.machine(), errors.binder);
        ASSERT_EQ(gone.open("ONE.TXT"), Ok);
        errors.stale();
    }   // closed as it goes: the program's last error stays
    // 99 is the code stale() left. The destructor closes the file but must not report that close,
    // or it would hide the error the program is about to show.
    EXPECT_EQ(errors.code(), 99);
}

TEST_F(TextFileTest, AFileThatCannotBeReadIsAReadFaultNotAnEmptyFile) {
    // A regular file of the host whose every read fails.
    TextFile f(pc.machine(), errors.binder);
    ASSERT_EQ(f.open("/proc/self/mem"), Ok);
    EXPECT_FALSE(f.eof());   // a reader that asks first still gets to the fault
    EXPECT_EQ(f.next(record), bind::err::ReadFault);
    EXPECT_TRUE(f.eof());    // and then ends
    // The fault stays: a second read gives ReadFault again and not EndOfFile, though eof() is now
    // true.
    EXPECT_EQ(f.next(record), bind::err::ReadFault);
    EXPECT_EQ(f.close(), Ok);
}

// A hook on INT 21h that lets `room` more bytes be written, then gives
// short counts as DOS does on a full disk.
class DiskFillsUp {
public:
    // The old vector is saved before the new one is set, because the hook passes each call on to
    // it. The lambda holds this, so the object must stay alive and in place while the vector
    // points at the hook.
    DiskFillsUp(vpc::Machine& m, size_t room) : m_(m), saved_(m.vector(0x21)), room_(room) {
        const vpc::FarPtr hook(m.allocateSystemSegment(1), 0);
        m.defineNative(hook, [this](vpc::Regs& r) {
            // AH 40h is the DOS write with its byte count in CX. A count of 0 asks DOS to cut the
            // file at the current position, so it goes through unchanged.
            const bool write = r.ah() == 0x40 && r.cx > 0;
            if (write) r.cx = uint16_t(std::min<size_t>(r.cx, room_));
            m_.callFar(saved_, r);
            // AX is the count DOS really wrote, and it means that only when carry is clear. With
            // room for 600, a write of 512 leaves 88, and the next write is cut to 88.
            if (write && !r.carry()) room_ -= r.ax;
        });
        m.setVector(0x21, hook);
    }
    ~DiskFillsUp() { m_.setVector(0x21, saved_); }

private:
    vpc::Machine& m_;
    vpc::FarPtr saved_;
    size_t room_;
};

TEST_F(TextFileTest, ALineThatDoesNotFitIsCutOffAgain) {
    const std::string longLine(700, 'L');   // two DOS writes
    struct Case { const char* what; std::string line; size_t room; };
    const Case cases[] = {
        {"a short line, part of it written", "second line", 3},
        {"a short line, all but its line end", "second line", 11},
        {"a long line, its first block written", longLine, 600},
        {"a long line, nothing of its second block", longLine, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFile f(pc.machine(), errors.binder);
        ASSERT_EQ(f.create("OUT.TXT"), Ok);
        ASSERT_EQ(f.append("first"), Ok);
        {
            // The hook lives just for this block, so the removal of the partial line must happen
            // within the failing append, and the next append finds the disk with room.
            DiskFillsUp full(pc.machine(), c.room);
            EXPECT_EQ(f.append(c.line), bind::err::DiskFull);
        }
        EXPECT_EQ(f.append("third"), Ok);   // room again
        EXPECT_EQ(f.close(), Ok);
        // Nothing of the failed line is left, and "third" starts right behind the first line end,
        // at byte 7.
        EXPECT_EQ(readHost(start() / "OUT.TXT"), "first\r\nthird\r\n");
    }
}

TEST_F(TextFileTest, EveryOpenAndCloseGoesThroughDosAndReadsAreInBlocks) {
    // A hook on INT 21h, as a DOS program's hook sees the calls.
    vpc::Machine& m = pc.machine();
    const vpc::FarPtr saved = m.vector(0x21);
    const vpc::FarPtr hook(m.allocateSystemSegment(1), 0);
    std::vector<uint8_t> calls;
    m.defineNative(hook, [&](vpc::Regs& r) {
        // Noted before the call is passed on, so calls that fail are counted too.
        calls.push_back(r.ah());
        m.callFar(saved, r);
    });
    m.setVector(0x21, hook);

    std::string big(2000, 'b');
    big += "\r\n";
    writeHost(start() / "BIG.TXT", big);
    const uint32_t freeBefore = freeMemory(m);
    {
        TextFile f(m, errors.binder);
        ASSERT_EQ(f.open("BIG.TXT"), Ok);
        EXPECT_LT(freeMemory(m), freeBefore);   // the transfer buffer is DOS memory
        readAll(f);
        // Destroyed while open: closed through DOS.
    }
    EXPECT_EQ(freeMemory(m), freeBefore);
    // The hook writes to the local vector calls, so the old vector goes back before that vector
    // goes out of scope.
    m.setVector(0x21, saved);
    auto countOf = [&](uint8_t fn) { return std::count(calls.begin(), calls.end(), fn); };
    EXPECT_EQ(countOf(0x3D), 1);
    EXPECT_EQ(countOf(0x3E), 1);
    // The 2000 characters fill 13 records, so a DOS read for each record would break this limit.
    // With blocks of 512 bytes, 2002 / 512 is 3, and the 2 added cover the last partial block and
    // one read that finds the end.
    EXPECT_LE(countOf(0x3F), 2002 / TextFile::kBlock + 2);
}

TEST_F(TextFileTest, PrinterGetsTheLinesWhenClosed) {
    TextFile f(pc.machine(), errors.binder);
    ASSERT_EQ(f.create("PRN"), Ok);
    EXPECT_EQ(f.append("line one"), Ok);
    EXPECT_EQ(f.append("line two   "), Ok);
    // The job is held until close, so before it the printer file may be absent or empty, but must
    // not hold a line yet.
    EXPECT_TRUE(!fs::exists(printed()) || readHost(printed()).empty());
    EXPECT_EQ(f.close(), Ok);
    EXPECT_EQ(readHost(printed()), "line one\r\nline two\r\n");
}

TEST(TextFilePrinter, AFailedPrintJobIsAnError) {
    TempDir tmp;
    vpc::testing::FakeFrontend fe;
    // The printer file's folder is a file: the job cannot be written.
    std::ofstream(tmp.path() / "a-file") << "x";
    // This test builds its own Pc instead of using the fixture, whose printer file can be written.
    // settingsIn makes just the start and data folders, so a-file stays a plain file.
    vpc::Pc pc(fe, settingsIn(tmp.path(), "file:" + (tmp.path() / "a-file" / "p.txt").string()));
    testing::ErrorState errors(pc.machine());
    TextFile f(pc.machine(), errors.binder);
    ASSERT_EQ(f.create("PRN"), Ok);
    EXPECT_EQ(f.append("lost"), Ok);
    // The appends succeed because the job is not written until here, so close() is the one place
    // where the caller learns that it was lost. The file counts as closed all the same.
    EXPECT_EQ(f.close(), bind::err::WriteFault);
    EXPECT_EQ(errors.text(), "Write Fault");
    EXPECT_FALSE(f.isOpen());
}

}  // namespace
}  // namespace rt
