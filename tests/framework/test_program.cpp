// The framework's test program and its runner; see test_program.h.
#include "test_program.h"

#include <sstream>
#include <stdexcept>

#include "binding/code.h"
#include "binding/module.h"
#include "framework/framework.h"
#include "frontend/headless/headless_frontend.h"
#include "frontend/headless/script.h"
#include "mouse/ml2_register.h"
#include "shell/procedure_table.h"

namespace fwtest {

namespace {

// The added module gives FWMAIN, which run() starts, and FWIDLE, the idle procedure, their places
// beside the shell's own routines. Only names and kinds stand here; the bodies come from code()
// under the same names.
bind::Table table() {
    bind::Table t = shell::procedureTable();
    bind::TableModule m{"FWTEST.PRC", false, {}};
    m.routines.push_back({"FWMAIN", bind::layout::RoutineKind::Procedure, {}});
    m.routines.push_back({"FWIDLE", bind::layout::RoutineKind::Procedure, {}});
    t.push_back(std::move(m));
    return t;
}

// Carries a run-time error out of the callback that runOnPc hands the frontend, so such a run
// leaves by an exception instead of returning an exit code.
struct EndedAtRunTimeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// Each member finds its routine by name, so the binder must belong to a host that is already
// built. QVAGGED is bound twice: qvagged takes its result as an int64_t, tagMark as a std::string.
Calls::Calls(bind::Binder& b)
    : acceptTest(b, "ACCEPT_TEST"), required(b, "REQUIRED"), ckJump2Field(b, "CKJUMP2FIELD"),
      reportPause(b, "REPORTPAUSE"), buildTable(b, "BUILDTABLE"), emptyTable(b, "EMPTYTABLE"),
      tableScroll(b, "TABLESCROLL"), locator(b, "LOCATOR"), reqLookup(b, "REQLOOKUP"), qvagKey(b, "QVAGKEY"),
      qvagged(b, "QVAGGED"), openScreen(b, "OPENSCREEN"), adjustWindow(b, "ADJUSTWINDOW"),
      windowTitle(b, "WINDOWTITLE"), formMessage(b, "FORMMESSAGE"), repeatForm(b, "REPEATFORM"),
      open1File(b, "OPEN1FILE"), refInt(b, "QVREFINT"), qvRun(b, "QVRUN"), qvCall(b, "QVCALL"), qvChain(b, "QVCHAIN"), s2j(b, "S2J"), j2s(b, "J2S"),
      hilightMenu(b, "HILIGHTMENU"), persistMenu(b, "PERSISTMENU"), rehilight(b, "REHILIGHT"),
      initToggle(b, "INITTOGGLE"), assignMenu(b, "ASSIGNMENU"), initLocator(b, "INITLOCATOR"), lookup(b, "LOOKUP"),
      qvagButton(b, "QVAGBUTTON"), qvagCheck(b, "QVAGCHECK"), tagMark(b, "QVAGGED") {}

// The log is held by reference and must outlive the program. The bodies registered by code()
// capture `this`, so the object has to stay where it was constructed.
TestProgram::TestProgram(vpc::Pc& pc, Scenario scenario, std::vector<std::string>& log, MouseLibrary library)
    : host_(pc), scenario_(std::move(scenario)), log_(log), library_(library) {
    host_.build(table(), code(), bind::layoutOf<TestGlobals>());
    globals_.emplace(host_.globals<TestGlobals>());
    calls_ = std::make_unique<Calls>(host_.binder());
    // Comes after globals_ is set, because the declarations bind fields to variables through g(),
    // which dereferences it.
    declare();
}

TestProgram::~TestProgram() {
    // A run the frontend cut short leaves the real library's vector hooks
    // in; take them out while the library is there, since the framework
    // gives its tag tables' memory back through DOS when the code goes.
    if (library_ != MouseLibrary::Real) return;
    // An exception that left a destructor would end the whole test process, so whatever the call
    // throws stops here.
    try {
        host_.binder().call("MOUSEEXIT2", {});
    } catch (...) {
        // The machine is going away with the program.
    }
}

// Service 05h takes the scan code in CH and the character in CL, so `word` is laid out the same
// way: 0x1C0D is Enter, scan code 1Ch with character 0Dh.
void TestProgram::stuff(uint16_t word) {
    vpc::Regs r;
    r.setAh(0x05);
    r.cx = word;
    host_.pc().machine().interrupt(0x16, r);
}

// Blanks are kept, so the result has exactly `width` characters and a test must compare against
// padded text. A width of zero gives an empty string.
std::string TestProgram::textAt(int row, int col, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += char(rt().screen().cell(row, col + i).ch);
    return s;
}

// Passes the variables themselves, not their values, in the order the library's routine expects.
// It needs globals_, so it can run only once the constructor has set it.
void TestProgram::mouseReset() {
    bind::Binder& b = host_.binder();
    auto var = [](const bind::VarRef& v) { return bind::Arg::var(v); };
    shell::ProgramGlobals& p = g().PROGRAM;
    b.call("MOUSERESET", {var(p.MOUSEGROUP.ref()), var(g().KEYNAMES.ref()), var(g().RESULTS.ref()),
                          var(p.FORMMSG.ref()), var(g().COLOURS.ref())});
}

// Runs inside the constructor while globals_ is still empty. Nothing here may call g() directly;
// only the lambdas do, and they run later. library_ is already set and can be read at once.
bind::Code TestProgram::code() {
    bind::Code code;
    const bool real = library_ == MouseLibrary::Real;
    // The framework receives its mouse reset as a callback. With the doubles it leaves just a log
    // line; with the real library it does the same reset that FWMAIN does at the start.
    std::function<void()> reset = [this] { note("MOUSERESET"); };
    if (real) reset = [this] { mouseReset(); };
    framework::registerCode(code, framework::Context{host_, [this] {
                                shell::ProgramGlobals& p = g().PROGRAM;
                                // The colour display's record is the second.
                                return framework::GlobalViews{p.MOUSEGROUP, p.FRAMEWORK, p.FORMMSG, {}, g().ZULWANTED,
                                                              g().ZULGLYPHS, g().KEYNAMES,
                                                              g().COLOURS.RECORD[2].MARKED};
                            }, reset, {{"TRUE", {"true"}}}});
    code.procedure("FWMAIN", {}, [this, real](bind::Activation&) {
        if (real) {
            mouseReset();
            host_.binder().call("MOUSESHOW", {});
            // Attached last, so that no idle turn calls MOUSESHOW or CHECKBUTTON before the
            // library has been reset.
            rt().setIdleProcedure(host_.binder().reference("FWIDLE"), 0);
        }
        // The scenario runs inside the main procedure, so the routines it calls find a running
        // program, and FWMAIN ends when it returns.
        scenario_(*this);
    });
    // The program's idle turn: the library's hooks back in, and one mouse
    // event made a keystroke.
    code.procedure("FWIDLE", {}, [this](bind::Activation&) {
        host_.binder().call("MOUSESHOW", {});
        host_.binder().call("CHECKBUTTON", {});
    });
    code.procedure("G_OPENFILES", {}, [this](bind::Activation&) { note("G_OPENFILES"); });
    // Waits for a key and drops it; unlike the other doubles, it leaves nothing in the log.
    code.procedure("MOUSEASK", {}, [this](bind::Activation&) { rt().keys().waitKey(); });
    if (real) mouse::registerMl2(code);
    else registerDoubles(code);
    code.extension("ZULMOUSE.BIN")
        .function("ZULMOUSE_ON",
                  [this](bind::ExtensionCall& c) {
                      note("ZULMOUSE_ON " + c.str(1).clipped());
                      c.returnShort(1);
                  })
        .procedure("ZULMOUSE_OFF", [this](bind::ExtensionCall&) { note("ZULMOUSE_OFF"); });
    return code;
}

void TestProgram::registerDoubles(bind::Code& code) {
    // The inner lambda keeps `name` as a bare pointer, which holds because each caller below
    // passes a string literal. Text from a temporary string would be gone by the time the double
    // is called.
    auto plain = [this](const char* name) {
        return [this, name](bind::ExtensionCall&) { note(name); };
    };
    code.extension("ML2.BIN")
        .procedure("MOUSEEXIT2", plain("MOUSEEXIT2"))
        .procedure("MOUSESHOW", plain("MOUSESHOW"))
        .procedure("MOUSEHIDE", plain("MOUSEHIDE"))
        .procedure("CHECKBUTTON", plain("CHECKBUTTON"))
        .procedure("CHIRP", plain("CHIRP"))
        .procedure("CLEARDOUBLE", plain("CLEARDOUBLE"))
        .procedure("SETCLMGROUP",
                   [this](bind::ExtensionCall& c) {
                       // Arguments are numbered from 1; the log shows the second and third and
                       // leaves out the first.
                       note("SETCLMGROUP " + std::to_string(c.shortInt(2)) + " " + std::to_string(c.shortInt(3)));
                   })
        .procedure("KEYSTUFF",
                   [this](bind::ExtensionCall& c) {
                       // A signed short turns negative when the word's top bit is set. The casts
                       // restore the word: -7155 becomes 58381 (E40Dh), both in the log and for
                       // stuff().
                       const uint16_t word = uint16_t(int16_t(c.shortInt(1)));
                       note("KEYSTUFF " + std::to_string(word));
                       stuff(word);
                   })
        .procedure("KEYSTUFF2", [this](bind::ExtensionCall& c) { note("KEYSTUFF2 " + c.str(1).clipped()); })
        .procedure("EXEC", [this](bind::ExtensionCall& c) { note("EXEC " + c.str(1).clipped()); })
        .procedure("SHADOW", [this](bind::ExtensionCall& c) {
            std::string line = "SHADOW";
            for (int i = 1; i <= 5; ++i) line += " " + std::to_string(c.shortInt(i));
            note(line);
        });
}

// Positions inside a screen count from 1 at its top-left corner. The form starts at (5, 10), so
// its pause field at (2, 48) appears at 5+2-1 = 6 and 10+48-1 = 57.
void TestProgram::declare() {
    using rt::FieldDecl;
    rt::Structures& s = rt().structures();
    rt::ScreenDecl f;
    f.row = 5, f.col = 10, f.height = 12, f.width = 50, f.attr = 0x1F;
    f.boxes = {{1, 1, 12, 50, rt::FrameStyle::Single, {}}};
    f.texts = {{2, 3, "FORM", {}}};
    // A field's number is its place in this list, so the entry for F3 is field 3. Inserting or
    // reordering fields renumbers those that follow.
    f.fields = {FieldDecl::pause(2, 48), FieldDecl::pause(3, 48), FieldDecl::entry(4, 11, "@S10", g().F3.ref()),
                FieldDecl::entry(5, 11, "@S10", g().F4.ref()), FieldDecl::entry(6, 11, "@S10", g().F5.ref()),
                FieldDecl::entry(7, 11, "@S10", g().F6.ref())};
    form = s.declareScreen(f);

    rt::ScreenDecl m;
    m.row = 3, m.col = 5, m.height = 6, m.width = 40, m.attr = 0x1E;
    // MENUHOT in the globals is written for these three items, so the two have to change together.
    m.fields = {FieldDecl::pause(2, 38), FieldDecl::menu({{2, 3, "Open"}, {2, 12, "Save"}, {2, 21, "Quit"}})};
    menu = s.declareScreen(m);

    rt::ScreenDecl pop;
    pop.row = 10, pop.col = 30, pop.height = 5, pop.width = 20, pop.attr = 0x4F;
    pop.texts = {{1, 1, "*", {}}};
    // The same variable as the form's field 3 and the list's Find display, so text entered here
    // changes what they show.
    pop.fields = {FieldDecl::entry(3, 3, "@S10", g().F3.ref())};
    popup = s.declareScreen(pop);

    // A list screen for the browse procedures: rows 4-13, columns 20-59.
    rt::ScreenDecl l;
    l.row = 4, l.col = 20, l.height = 10, l.width = 40, l.attr = 0x1F;
    l.boxes = {{1, 1, 10, 40, rt::FrameStyle::Single, {}}};
    l.texts = {{1, 3, " Names ", {}}, {2, 3, "Find:", {}}};
    l.fields = {FieldDecl::display(2, 9, "@S10", g().F3.ref()), FieldDecl::pause(4, 2)};
    for (long i = 1; i <= 5; ++i) l.fields.push_back(FieldDecl::display(3 + int(i), 3, "@S36", g().LINES[i].ref()));
    l.fields.push_back(FieldDecl::display(9, 3, "@S30", g().RELATED.ref()));
    list = s.declareScreen(l);

    rt::DataFileDecl d;
    d.fileName = kDataFile;
    d.prefix = "TT";
    d.record = g().RECORD.ref();
    d.fields = rt::recordFields<Record>();
    // The first flag permits duplicates and the second ignores case: a name must be unique
    // whatever its case, while many records may share one parent.
    d.keys = {{"TT:KNAME", {"TT:NAME"}, false, true}, {"TT:KPARENT", {"TT:PARENT"}, true, false}};
    // Copied before d is moved from below. Both declarations share the file name and the RECORD
    // buffer, so reading through either one overwrites the same variables.
    rt::DataFileDecl other = d;
    // Drops the last key, so TT:KPARENT has to stay last in the list above.
    other.keys.pop_back();
    file = s.declareFile(std::move(d));
    nameKeyOnly = s.declareFile(std::move(other));
}

// Leaves the file open in Exclusive mode and RECORD holding the last pair.
void TestProgram::fill(const std::vector<std::pair<std::string, int>>& records) {
    file->close();
    file->create();
    file->open(rt::OpenMode::Exclusive);
    for (const auto& [name, parent] : records) {
        // add() stores the declared buffer, not arguments. PNAME is not set here, so each record
        // takes whatever that variable holds.
        g().RECORD.NAME = name;
        g().RECORD.PARENT = int16_t(parent);
        file->add();
    }
}

// Moves the file's position and overwrites RECORD. Any nonzero code from next() ends the loop, not
// just the end of the file. Two records might give "ANN:0 BOB:1".
std::string TestProgram::records() {
    std::string s;
    file->startRecordOrder();
    while (file->next() == 0) {
        if (!s.empty()) s += " ";
        s += g().RECORD.NAME.clipped() + ":" + std::to_string(g().RECORD.PARENT);
    }
    return s;
}

Outcome runOnPc(const std::string& dir, std::string_view script, const std::function<rt::RunResult(vpc::Pc&)>& program,
                std::optional<vpc::CivilTime> clock) {
    Outcome o;
    headless::ParseResult parsed = headless::parseScript(script);
    // A script that does not parse returns here, before a PC exists and without calling `program`.
    if (!parsed.errors.empty()) {
        for (const headless::ScriptError& e : parsed.errors) o.err += std::to_string(e.line) + ": " + e.message + "\n";
        o.status = headless::kScriptError;
        return o;
    }
    std::ostringstream out, err;
    headless::HeadlessOptions options;
    if (clock) options.start = *clock;
    headless::HeadlessFrontend fe(std::move(parsed.script), options, out, err);
    vpc::Settings settings;
    settings.startDir = dir;
    settings.dataDir = dir + "/data";
    // Declared after the frontend it refers to, so it is destroyed first, and outside the
    // callbacks, so both can reach it.
    std::unique_ptr<vpc::Pc> pc;
    o.status = fe.run(
        [&] {
            pc = std::make_unique<vpc::Pc>(fe, settings);
            rt::RunResult r = program(*pc);
            if (r.runTimeError) throw EndedAtRunTimeError("ended at a run-time error: " + r.message);
            return r.exitCode;
        },
        [&] {
            // The frontend may ask for a picture before the first callback has made the PC.
            if (pc) pc->machine().present();
        });
    o.out = out.str();
    o.err = err.str();
    return o;
}

Outcome runScenario(const std::string& dir, std::string_view script, TestProgram::Scenario scenario,
                    std::optional<vpc::CivilTime> clock, MouseLibrary library) {
    std::vector<std::string> log;
    Outcome o = runOnPc(
        dir, script,
        [&](vpc::Pc& pc) {
            // Lives only inside this callback, so its destructor can still call the mouse library
            // while the PC exists.
            TestProgram program(pc, scenario, log, library);
            rt::RunResult r = program.run();
            // Copied out now, because the host's message goes with `program`; runOnPc puts it into
            // the exception's text.
            if (r.runTimeError) r.message = program.lastError();
            return r;
        },
        clock);
    // Taken after the program is destroyed, so nothing writes to the log any more.
    o.log = std::move(log);
    return o;
}

}  // namespace fwtest
