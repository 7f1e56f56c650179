// A small program for the framework's tests: the program's own procedure
// table and globals with one more module, FWTEST.PRC, whose main
// procedure runs the scenario a test hands it.  The framework's code is
// registered as the program registers it; the mouse library's and the
// floating pointer's routines are test doubles that note each call in a
// log (KEYSTUFF also types its keystroke word through INT 16h, as the
// library does), so tests can check what the framework asked of them.
// With MouseLibrary::Real the program registers ML2.BIN itself, starts it
// with MOUSERESET and MOUSESHOW before the scenario, runs MOUSESHOW and
// CHECKBUTTON on every idle turn, and only the
// floating pointer's routines stay doubles.
//
// The form screen FORM (rows 5-16, columns 10-59): fields 1 and 2 are
// pause fields at (6, 57) and (7, 57); fields 3-6 entry fields of ten
// characters at rows 8-11, column 20 (F3 ... F6).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/routine.h"
#include "binding/views.h"
#include "mouse/colour_table.h"
#include "mouse/key_names.h"
#include "platform/pc/pc.h"
#include "runtime/program_host.h"
#include "shell/program_globals.h"

namespace fwtest {

// The test data file's record: a name and the number of its parent.
struct Record : bind::Group<Record> {
    using Group::Group;
    bind::Str<10> NAME{named("TT:NAME")};
    bind::Short PARENT{named("TT:PARENT")};
    bind::Str<10> PNAME{named("TT:PNAME")};   // the name of a related record
};

// An entry of the tag table: a record number.
struct TagEntry : bind::Group<TagEntry> {
    using Group::Group;
    bind::Long RECNO{this};
};

struct TestGlobals : bind::Group<TestGlobals> {
    using Group::Group;
    shell::ProgramGlobals PROGRAM{this};
    Record RECORD{this};
    bind::Str<10> F3{this}, F4{this}, F5{this}, F6{this};
    bind::Short JUMP{this};
    bind::Str<12> HOTLIST{this};
    bind::Long DATE{this};
    bind::Short SHORTDATE{this};
    bind::Long ENTRY{this};
    bind::Short FLAG{this};
    bind::Str<1> CHECK{this};
    bind::Str<20> CHOSEN{this};
    bind::Short OLDKEY{this}, NEWKEY{this};
    TagEntry TAG{this};
    bind::Short LEN{this}, MAXLEN{this}, CHANGED{this};
    bind::Long FOUND{this}, LINE{this}, LAST{this}, BITS{this};
    // MENU's hot list: its three items, then a check box for field 4
    // and a radio group of two labels for field 5.
    bind::Str<36> MENUHOT{this, "\x02\x03\x03\x01\x01\x04\x02\x0C\x03\x02\x01\x04\x02\x15\x03\x03\x01\x04"
                                "\x04\x03\x04\x01\x01\x03\x05\x03\x05\x01\x01\x04\x05\x09\x05\x02\x01\x04"};
    bind::Array<bind::Str<36>, 5> LINES{this};   // the list screen's lines
    bind::Str<30> RELATED{this};
    mouse::KeyNames KEYNAMES{this};
    bind::Str<4> RESULTS{this};
    mouse::ColourTable COLOURS{this};
    bind::Byte ZULWANTED{this, 1};
    bind::Str<15> ZULGLYPHS{this, "ABCDEFGHIJKLMNO"};
};

// The framework's routines, resolved once.
struct Calls {
    explicit Calls(bind::Binder& b);
    bind::Function<int64_t> acceptTest, required, ckJump2Field, reportPause, buildTable, emptyTable, tableScroll,
        locator, reqLookup, qvagKey, qvagged;
    bind::Routine openScreen, adjustWindow, windowTitle, formMessage, repeatForm, open1File, refInt, qvRun, qvCall, qvChain, s2j, j2s,
        hilightMenu, persistMenu, rehilight, initToggle, assignMenu, initLocator, lookup, qvagButton, qvagCheck;
    bind::Function<std::string> tagMark;
};

// Which ML2.BIN the test program binds.
enum class MouseLibrary { Doubles, Real };

class TestProgram {
public:
    using Scenario = std::function<void(TestProgram&)>;
    static constexpr const char* kDataFile = "TAGS.DAT";

    TestProgram(vpc::Pc& pc, Scenario scenario, std::vector<std::string>& log,
                MouseLibrary library = MouseLibrary::Doubles);
    ~TestProgram();

    rt::RunResult run() { return host_.run("FWMAIN"); }
    const std::string& lastError() const { return host_.lastError(); }

    rt::Runtime& rt() { return host_.runtime(); }
    TestGlobals& g() { return *globals_; }
    mouse::MouseGroup mg() { return g().PROGRAM.MOUSEGROUP; }
    framework::FrameworkGlobals fwg() { return g().PROGRAM.FRAMEWORK; }
    Calls& call() { return *calls_; }
    void note(std::string line) { log_.push_back(std::move(line)); }
    // Types a keystroke word into the BIOS buffer (INT 16h, 05h).
    void stuff(uint16_t word);
    // Adds records of (name, parent) to the data file, creating it.
    void fill(const std::vector<std::pair<std::string, int>>& records);
    // Every record in record order, as "NAME:PARENT" joined by blanks.
    std::string records();
    // What the screen shows from (row, col), `width` characters.
    std::string textAt(int row, int col, int width);

    rt::FileRef file;
    // The same file declared with its name key only: a file written
    // through it has keys the test program's declaration does not match.
    rt::FileRef nameKeyOnly;
    // POPUP (rows 10-14, columns 30-49) asks the library for its frame
    // with a "*" in its top-left corner; one entry field F3 at (12, 32).
    rt::ScreenRef form, menu, list, popup;

private:
    bind::Code code();
    void registerDoubles(bind::Code& code);
    void declare();
    void mouseReset();

    rt::ProgramHost host_;
    Scenario scenario_;
    std::vector<std::string>& log_;
    MouseLibrary library_;
    std::optional<TestGlobals> globals_;
    std::unique_ptr<Calls> calls_;
};

// Runs a scenario on a new PC driven by a headless script; `clock` is the
// PC's wall clock at start.  The log holds the doubles' calls and the
// scenario's notes.
struct Outcome {
    int status = 0;
    std::string out, err;
    std::vector<std::string> log;
};
// Runs any program on a new PC driven by a headless script.
Outcome runOnPc(const std::string& dir, std::string_view script, const std::function<rt::RunResult(vpc::Pc&)>& program,
                std::optional<vpc::CivilTime> clock = {});
Outcome runScenario(const std::string& dir, std::string_view script, TestProgram::Scenario scenario,
                    std::optional<vpc::CivilTime> clock = {}, MouseLibrary library = MouseLibrary::Doubles);

}  // namespace fwtest
