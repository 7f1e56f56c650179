// Saving a file the editor was given, when DOS fails between writing the
// temporary and renaming it over the file: the old file stays as it was,
// no temporary is left, and Done stays in the editor with the text.  The
// failure is injected by a hook on INT 21h, as a resident program's would
// be, that refuses the flush (function 68h) every save makes before its
// rename.
#include <fstream>
#include <sstream>

#include "platform/dos/dos_errors.h"
#include "script_fixture.h"

namespace editor::test {
namespace {

constexpr uint8_t kCommit = 0x68;

struct Saving : EditorScript {
    // Runs the test program on NOTES.TXT with function `failing` of INT
    // 21h answering "write fault".
    void passesWithFailing(uint8_t failing, std::string_view script) {
        Options options{{}, false, "NOTES.TXT", false};
        fixture::Outcome o = fixture::runScript(dir.string(), script, [&](vpc::Pc& pc, std::string& lastError) {
            vpc::Machine& m = pc.machine();
            const vpc::FarPtr dos = m.vector(0x21);
            const vpc::FarPtr hook(m.allocateSystemSegment(1), 0);
            m.defineNative(hook, [&m, dos, failing](vpc::Regs& r) {
                if (r.ah() != failing) return m.callFar(dos, r);
                r.ax = vpc::code(vpc::DosError::WriteFault);
                r.setCarry(true);
            });
            m.setVector(0x21, hook);
            EditorProgram program(pc, options);
            rt::RunResult r = program.run();
            lastError = program.lastError();
            seen = program.observed();
            return r;
        });
        EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
    }
    std::string notes() const {
        std::ifstream in(dir / "NOTES.TXT", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Saving, AFailureBeforeTheRenameLeavesTheOldFileAndTheEditorStays) {
    std::ofstream(dir / "NOTES.TXT", std::ios::binary) << "old text\r\n";
    passesWithFailing(kCommit, R"(
expect 2 1 "old text"
type "new "
key Ctrl-Enter
expect 12 30 "DOS ERROR Write Fault"
key Enter
expect 2 1 "new old text"
key Ctrl-Esc
expect 11 32 "Abandon Changes?"
key y
expect 25 1 "RESULT 1"
key Enter
)");
    EXPECT_EQ(notes(), "old text\r\n");
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().rfind("QVW", 0), std::string::npos) << "left behind: " << e.path();
}

}  // namespace
}  // namespace editor::test
