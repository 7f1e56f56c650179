// The example list program; see example_list.h.
//
// LIST (rows 4-14, columns 20-59): field 1 the locator's display "Find:"
// at (5, 28), field 2 the pause field the list takes its keys in, fields
// 3-7 the five lines from the highlighted record on (the first one is
// the highlighted one), field 8 the related record's line; the buttons
// "Tag" and "Exit" on row 13 are its hot list, so a click types the key
// their names have in the key-name table.
#include "framework/example/example_list.h"

#include "binding/code.h"
#include "binding/module.h"
#include "binding/routine.h"
#include "framework/framework.h"
#include "mouse/colour_table.h"
#include "mouse/hook_modules.h"
#include "mouse/key_names.h"
#include "mouse/ml2_register.h"
#include "mouse/zulmouse.h"
#include "runtime/key_codes.h"
#include "shell/procedure_table.h"
#include "shell/program_globals.h"

namespace framework::example {

namespace key = rt::key;

struct Record : bind::Group<Record> {
    using Group::Group;
    bind::Str<10> NAME{named("EX:NAME")};
    bind::Str<10> PNAME{named("EX:PNAME")};   // the name of a related record
};

struct TagEntry : bind::Group<TagEntry> {
    using Group::Group;
    bind::Long RECNO{this};
};

struct ExampleGlobals : bind::Group<ExampleGlobals> {
    using Group::Group;
    shell::ProgramGlobals PROGRAM{this};
    mouse::KeyNames KEYNAMES{this};
    bind::Str<4> RESULTS{this};
    mouse::ColourTable COLOURS{this};
    Record RECORD{this};
    bind::Str<10> FIND{this};
    bind::Array<bind::Str<36>, 5> LINES{this};
    bind::Str<30> RELATED{this};
    // The list's hot list: the two buttons (row, column, kind, class,
    // height, width), relative to the window.
    bind::Str<12> HOTLIST{this, "\x0A\x0A\x60\x00\x01\x05\x0A\x19\x60\x00\x01\x06"};
    TagEntry TAG{this};
    bind::Short JUMP{this}, FLAG{this}, LEN{this}, MAXLEN{this}, CHANGED{this};
    bind::Long FOUND{this};
};

namespace {

constexpr int kLocatorField = 1, kListField = 2, kFirstLine = 3, kRelatedField = 8;
constexpr const char* kNameKey = "EX:KNAME";

// The records an empty file is given when the user asks to add.
const std::pair<const char*, const char*> kFirstRecords[] = {
    {"ADAMS", "SMITH"}, {"SMALL", ""}, {"SMITH", "ZED"}, {"SMYTHE", "ADAMS"}, {"TAYLOR", ""}, {"ZED", ""}};

bind::Table table() {
    bind::Table t = shell::procedureTable();
    bind::TableModule m{"EXAMPLE.PRC", false, {}};
    m.routines.push_back({"EXMAIN", bind::layout::RoutineKind::Procedure, {}});
    m.routines.push_back({"EXIDLE", bind::layout::RoutineKind::Procedure, {}});
    t.push_back(std::move(m));
    return t;
}

}  // namespace

// The screen, its file, and the framework's routines it calls.
class ExampleProgram::Screen {
public:
    Screen(rt::ProgramHost& host, ExampleGlobals& g)
        : host_(host), g_(g), openScreen_(host.binder(), "OPENSCREEN"), open1File_(host.binder(), "OPEN1FILE"),
          buildTable_(host.binder(), "BUILDTABLE"), emptyTable_(host.binder(), "EMPTYTABLE"),
          locator_(host.binder(), "LOCATOR"), lookup_(host.binder(), "LOOKUP"), acceptTest_(host.binder(), "ACCEPT_TEST"),
          qvagKey_(host.binder(), "QVAGKEY"), tagMark_(host.binder(), "QVAGGED"),
          setClmGroup_(host.binder(), "SETCLMGROUP") {
        declare();
    }
    void run(const std::string& startAt);

private:
    rt::Runtime& rt() { return host_.runtime(); }
    mouse::MouseGroup mg() { return g_.PROGRAM.MOUSEGROUP; }
    FrameworkGlobals fwg() { return g_.PROGRAM.FRAMEWORK; }
    void declare();
    // The file holds records, or the user added them; false to leave.
    bool hasRecords();
    void draw();
    // Moves the highlight one record on in name order (the last stays).
    void down();
    void tag();
    void showRelated();

    rt::ProgramHost& host_;
    ExampleGlobals& g_;
    rt::FileRef file_;
    rt::ScreenRef list_;
    bind::Routine openScreen_, open1File_;
    bind::Function<int64_t> buildTable_, emptyTable_, locator_;
    bind::Routine lookup_;
    bind::Function<int64_t> acceptTest_, qvagKey_;
    bind::Function<std::string> tagMark_;
    bind::Routine setClmGroup_;
    int64_t selected_ = 0;
};

void ExampleProgram::Screen::declare() {
    using rt::FieldDecl;
    rt::Structures& s = rt().structures();
    rt::ScreenDecl l;
    l.row = 4, l.col = 20, l.height = 11, l.width = 40, l.attr = 0x1F;
    l.boxes = {{1, 1, 11, 40, rt::FrameStyle::Single, {}}};
    l.texts = {{1, 3, " Names ", {}}, {2, 3, "Find:", {}}, {10, 10, " Tag ", {}}, {10, 25, " Exit ", {}}};
    l.fields = {FieldDecl::display(2, 9, "@S10", g_.FIND.ref()), FieldDecl::pause(4, 2)};
    for (long i = 1; i <= 5; ++i) l.fields.push_back(FieldDecl::display(3 + int(i), 3, "@S36", g_.LINES[i].ref()));
    l.fields.push_back(FieldDecl::display(9, 3, "@S30", g_.RELATED.ref()));
    list_ = s.declareScreen(l);

    rt::DataFileDecl d;
    d.fileName = kDataFile;
    d.prefix = "EX";
    d.record = g_.RECORD.ref();
    d.fields = rt::recordFields<Record>();
    d.keys = {{kNameKey, {"EX:NAME"}, false, true}};
    file_ = s.declareFile(std::move(d));
}

bool ExampleProgram::Screen::hasRecords() {
    while (file_->records() == 0) {
        if (emptyTable_(list_, g_.HOTLIST, 0) != 0) return false;
        for (const auto& [name, related] : kFirstRecords) {
            g_.RECORD.NAME = name;
            g_.RECORD.PNAME = related;
            file_->add();
        }
    }
    return true;
}

void ExampleProgram::Screen::draw() {
    rt::DataFile& f = *file_;
    f.getRecord(selected_);
    f.positionKey(*f.key(kNameKey));
    for (long i = 1; i <= 5; ++i) {
        std::string line;
        if (f.next() == 0) line = tagMark_(file_, g_.TAG, g_.TAG.RECNO) + " " + g_.RECORD.NAME.str();
        g_.LINES[i] = line;
    }
    f.getRecord(selected_);
    rt().screens().stack.display(kFirstLine, kFirstLine + 4);
}

void ExampleProgram::Screen::down() {
    rt::DataFile& f = *file_;
    f.getRecord(selected_);
    f.positionKey(*f.key(kNameKey));
    f.next();
    if (f.next() == 0) selected_ = f.pointer();
    f.getRecord(selected_);
}

void ExampleProgram::Screen::tag() {
    file_->getRecord(selected_);
    qvagKey_(file_, g_.CHANGED, g_.TAG, g_.TAG.RECNO);
}

void ExampleProgram::Screen::showRelated() {
    const std::string related = g_.RECORD.PNAME.str();
    lookup_(g_.RELATED, g_.RECORD.NAME, g_.RECORD.NAME, related, file_, kNameKey);
    if (fwg().LOOKUPERROR != 0) g_.RELATED = "(no related record)";
    else g_.RELATED = "Related: " + g_.RELATED.clipped();
    file_->getRecord(selected_);
    rt().screens().stack.display(kRelatedField);
}

void ExampleProgram::Screen::run(const std::string& startAt) {
    fwg().CREATEMISSING = 1;
    open1File_(file_, "NAMES");
    if (!hasRecords()) return;
    openScreen_(list_, 0, g_.HOTLIST);
    // Open at the record the buffer names (a selection list's request).
    g_.RECORD.NAME = startAt;
    fwg().EXITSTATE = 4;
    buildTable_(g_.FOUND, file_, kNameKey, g_.FLAG);
    fwg().EXITSTATE = 0;
    selected_ = g_.FOUND;
    mg().NEWSEARCH = 1;
    locator_(g_.LEN, kLocatorField, g_.MAXLEN, kListField, file_, kNameKey, g_.FOUND, g_.RECORD.NAME);
    mg().NEWSEARCH = 0;
    rt::FieldLoop& loop = rt().screens().loop;
    for (;;) {
        draw();
        const std::optional<rt::Rect> r = rt().screens().stack.screenRect(list_.id());
        setClmGroup_(g_.HOTLIST, r->row, r->col);
        loop.select(kListField);
        loop.alert(33, 254);   // characters search; Space tags
        loop.alert(' ');
        loop.alert(key::Backspace);
        const int64_t result = acceptTest_(g_.JUMP, 1);
        if (result == 1) return;
        const int k = mg().KEY;
        if (k == ' ' || k == key::NamedKey) {   // Space, or Ctrl-T named by the Tag button
            tag();
        } else if (k == key::Down) {
            down();
        } else if (k == key::Enter) {
            showRelated();
        } else if ((k > ' ' && k <= 254) || k == key::Backspace) {
            if (locator_(g_.LEN, kLocatorField, g_.MAXLEN, kListField, file_, kNameKey, g_.FOUND, g_.RECORD.NAME) == 1)
                selected_ = g_.FOUND;
        }
    }
}

ExampleProgram::ExampleProgram(vpc::Pc& pc, std::string startAt) : host_(pc), startAt_(std::move(startAt)) {
    bind::Code code;
    mouse::registerMl2(code);
    mouse::registerHookModules(code);
    mouse::registerZulmouse(code);
    auto reset = [this] {
        auto var = [](const bind::VarRef& v) { return bind::Arg::var(v); };
        ExampleGlobals& g = *globals_;
        host_.binder().call("MOUSERESET", {var(g.PROGRAM.MOUSEGROUP.ref()), var(g.KEYNAMES.ref()), var(g.RESULTS.ref()),
                                           var(g.PROGRAM.FORMMSG.ref()), var(g.COLOURS.ref())});
    };
    registerCode(code, Context{host_, [this] {
                                   ExampleGlobals& g = *globals_;
                                   shell::ProgramGlobals& p = g.PROGRAM;
                                   // The colour display's record is the second.
                                   return GlobalViews{p.MOUSEGROUP, p.FRAMEWORK, p.FORMMSG, {}, {}, {}, g.KEYNAMES,
                                                      g.COLOURS.RECORD[2].MARKED};
                               }, reset, {}});
    code.procedure("EXMAIN", {}, [this, reset](bind::Activation&) {
        reset();
        host_.binder().call("MOUSESHOW", {});
        host_.runtime().setIdleProcedure(host_.binder().reference("EXIDLE"), 0);
        screen_->run(startAt_);
        host_.binder().call("MOUSEEXIT2", {});
    });
    // The framework's windows wait for their one key here.
    code.procedure("MOUSEASK", {}, [this](bind::Activation&) { host_.runtime().keys().waitKey(); });
    // The idle turn: the library's hooks back in, one mouse event made a key.
    code.procedure("EXIDLE", {}, [this](bind::Activation&) {
        host_.binder().call("MOUSESHOW", {});
        host_.binder().call("CHECKBUTTON", {});
    });
    host_.build(table(), code, bind::layoutOf<ExampleGlobals>());
    globals_ = std::make_unique<ExampleGlobals>(host_.globals<ExampleGlobals>());
    screen_ = std::make_unique<Screen>(host_, *globals_);
}

ExampleProgram::~ExampleProgram() {
    // A run cut short (the frontend stopping it) leaves the library's
    // vector hooks in: take them out while the library is still there,
    // since the framework gives its tag tables' memory back through DOS
    // when the program's code goes.
    try {
        host_.binder().call("MOUSEEXIT2", {});
    } catch (...) {
        // The machine is going away with the program.
    }
}

}  // namespace framework::example
