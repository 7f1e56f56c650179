// The editor's test program; see editor_program.h.
#include "editor_program.h"

#include <filesystem>

#include "binding/code.h"
#include "binding/routine.h"
#include "editor/editor.h"
#include "editor/snapshot.h"
#include "runtime/key_codes.h"

namespace editor::test {

namespace {

using bind::Kind;
using bind::SlotType;
using RoutineKind = bind::layout::RoutineKind;

// Lists by file the routines that can be bound by name. The .PRC entries carry no slot types,
// since the lambda leaves that list empty, while the .BIN entries spell out the slots of their
// arguments in call order. The doubles registered in the constructor use these same module and
// routine names, so a rename has to be made in both places.
bind::Table table() {
    auto procedures = [](std::string file, std::vector<std::string> names) {
        bind::TableModule m{std::move(file), false, {}};
        for (std::string& n : names) m.routines.push_back({std::move(n), RoutineKind::Procedure, {}});
        return m;
    };
    return {
        procedures("EDTEST.PRC", {"EDTEST", "MOUSEIDLE", "MOUSEASK"}),
        procedures("EDITOR.PRC",
                   {"QVEDIT", "QVESLINE", "QVESPAGE", "QVEWORDLEFT", "QVEFORMAT", "QVEMARGINS", "QVEBMARGINS",
                    "QVEQUIT", "QVEEXIT", "QVEREAD", "QVEWRITE", "QVEFILE", "QVEEDIT", "QVETOOLS", "QVWARN",
                    "QVEGETFILE", "QVESEARCH", "QVES3", "QVES2"}),
        procedures("LATER.PRC", {"QVESPELL", "QVECLIPCTRL", "OPENSCREEN", "QVRUN"}),
        bind::TableModule{"QVSHIFT.BIN",
                          true,
                          {{"QVSHIFT", RoutineKind::ExtensionProcedure, {SlotType::String, SlotType::String, SlotType::Long}}}},
        bind::TableModule{"ML2.BIN",
                          true,
                          {{"SETCLMGROUP", RoutineKind::ExtensionProcedure, {SlotType::String, SlotType::Short, SlotType::Short}},
                           {"PANMENU", RoutineKind::ExtensionProcedure, {SlotType::Short}},
                           {"MOUSESHOW", RoutineKind::ExtensionProcedure, {}},
                           {"MOUSEHIDE", RoutineKind::ExtensionProcedure, {}},
                           {"GHOSTLAST", RoutineKind::ExtensionProcedure, {}},
                           {"BULLET", RoutineKind::ExtensionProcedure, {SlotType::Short, SlotType::Short}},
                           {"SCROLLBAR", RoutineKind::ExtensionProcedure, {SlotType::String}}}},
    };
}

// QVSHIFT: the line mover.  A move towards lower addresses closes a gap
// and blanks the bytes it frees after the moved block.
void shift(bind::ExtensionCall& c) {
    const uint32_t to = c.str(1).address(), from = c.str(2).address();
    // Only the low 16 bits of the long count are used: 65541 moves 5 bytes and 65536 moves none.
    const uint32_t count = uint16_t(int32_t(c.longInt(3)));
    c.memory().move(to, from, count);
    // With to = 100, from = 120 and count = 50, the block lands on 100-149 and the 20 bytes from
    // 150 to 169 become blanks. A move to higher addresses skips this and leaves the opened gap's
    // old bytes in place.
    if (from > to) c.memory().fill(to + count, ' ', from - to);
}

}  // namespace

// State shared by the registered lambdas and observed(). It lives on the heap and is created
// before any lambda is registered, so the references they capture stay valid as long as the
// program object does.
struct EditorProgram::Doubles {
    Observed seen;
    int passes = 0;
    rt::ScreenRef form;
    // Buttons and cell as the previous mouse poll saw them; MOUSEIDLE compares against them to
    // tell a new press from a held button.
    uint16_t buttons = 0;
    int row = 0, col = 0;
};

namespace {

constexpr int kThumbDrag = 90;   // HOTKIND after a drag of the scroll bar's thumb

// Types a keystroke word into the BIOS keyboard buffer (INT 16h, 05h).
void stuff(vpc::Machine& m, uint16_t word) {
    vpc::Regs r;
    r.setAh(0x05);
    r.cx = word;
    m.interrupt(0x16, r);
}

}  // namespace

// The order of the steps matters: register the code, build the host, take the globals from it,
// then declare the form on the memo. The lambdas reach the globals through g(), which dereferences
// a pointer that stays null until the build is done, so none of them may run before that.
EditorProgram::EditorProgram(vpc::Pc& pc, const Options& options)
    : host_(pc), options_(options), doubles_(std::make_unique<Doubles>()) {
    bind::Code code;
    // The globals are handed over as a function, not as values, because they don't exist yet at
    // this point.
    editor::registerCode(code, host_, [this] { return editor::Globals{g().EDITOR, g().MOUSEGROUP, g().HELPFILE}; });
    Doubles& d = *doubles_;
    rt::ProgramHost& host = host_;

    code.procedure("EDTEST", {}, [this, &host](bind::Activation&) {
        rt::Runtime& rt = host.runtime();
        bind::Routine qvedit{host.binder(), "QVEDIT"};
        // The memo counts from 1 and the option's vector from 0. Text beyond kMemoLines is
        // dropped.
        for (size_t i = 0; i < options_.text.size() && i < kMemoLines; ++i) g().LINES[long(i) + 1] = options_.text[i];
        vpc::Regs reset;
        reset.ax = 0;   // the mouse driver's reset
        host.pc().machine().interrupt(0x33, reset);
        rt.setIdleProcedure(host.binder().reference("MOUSEIDLE"), 0);
        if (options_.fieldMode) {
            // The form has to be open and displayed before QVEDIT is told to work in its field.
            rt.screens().stack.open(doubles_->form.id());
            rt.screens().stack.display();
            qvedit(g().LINES, g().FIELD, g().HOTLIST, doubles_->form);
        } else if (!options_.fileName.empty()) {
            g().FILENAME = options_.fileName;
            // Seven omitted arguments put FILENAME in the ninth position.
            const bind::Arg none = bind::Arg::omitted();
            qvedit(g().LINES, none, none, none, none, none, none, none, g().FILENAME);
        } else {
            qvedit(g().LINES);
        }
        if (options_.companions) {
            bind::Function<int64_t> format{host.binder(), "QVEFORMAT"};
            bind::Routine page{host.binder(), "QVESPAGE"}, wordLeft{host.binder(), "QVEWORDLEFT"};
            g().LINES[1] = "aaa bbb ccc ddd eee";
            g().LINES[2] = "fff ggg\xFF";
            // At margin 12 "aaa bbb ccc" (11 columns) still fits and "ddd" does not, so the two
            // lines re-flow into three, the last being "ggg" with its mark.
            g().EDITOR.STATE.RIGHTMARGIN = 12;
            const int64_t first = format(1, g().LINES), blank = format(5, g().LINES);
            page(g().LINES, 1);
            g().EDITOR.WORKLINE = "alpha beta";
            // Column 10 is the last letter of "alpha beta"; the word to its left starts at column
            // 7, the value row 24 is expected to show.
            g().EDITOR.STATE.SCANCOL = 10;
            wordLeft();
            rt.screen().write(24, 1,
                              "FORMAT " + std::to_string(first) + " " + std::to_string(blank) + " WORD " +
                                  std::to_string(int(g().EDITOR.STATE.SCANCOL)),
                              0x07);
        }
        // The trailing blanks wipe what the editor's bottom text row may have left behind the
        // numbers.
        rt.screen().write(25, 1,
                          "RESULT " + std::to_string(int(g().EDITOR.EDITRESULT)) + " LINES " +
                              std::to_string(int(g().EDITOR.STATE.LINECOUNT)) + "      ",
                          0x07);
        // Holds the result on the screen until the script has looked at it and pressed a key.
        rt.keys().waitKey();
    });
    // The question boxes' wait for one key or click.
    code.procedure("MOUSEASK", {}, [&host](bind::Activation&) { host.runtime().keys().waitKey(); });
    // The mouse library's click handling, as far as the editor sees it: a
    // left press types the click key with the pointer's cell, moving with
    // the button down types the drag key.
    code.procedure("MOUSEIDLE", {}, [this, &host, &d](bind::Activation&) {
        vpc::Machine& m = host.pc().machine();
        vpc::Regs r;
        // Function 3 of the mouse driver returns the buttons in BX and the pointer's position in
        // CX and DX.
        r.ax = 3;
        m.interrupt(0x33, r);
        // Cells are 8 units wide and high and count from 1, so CX = 160 is column 21.
        const int row = r.dx / 8 + 1, col = r.cx / 8 + 1;
        mouse::MouseGroup& mg = g().MOUSEGROUP;
        const bool down = (r.bx & 1) != 0, wasDown = (d.buttons & 1) != 0;
        // A button held still types nothing, so repeated polls don't fill the keyboard buffer. A
        // release types nothing either and is only remembered below.
        if (down && (!wasDown || row != d.row || col != d.col)) {
            mg.MOUSEROW = row;
            mg.MOUSECOL = col;
            // The zone hit: the memo field in field mode (rows 3-7, columns
            // 11-30 of the form), field 1 anywhere else.
            const bool inMemo = row >= 3 && row <= 7 && col >= 11 && col <= 10 + kMemoWidth;
            mg.HOTKIND = options_.fieldMode && inMemo ? 2 : 1;
            // A press on a menu-bar word of the full-screen editor names it.
            if (!options_.fieldMode && row == 1 && !wasDown) {
                static constexpr struct {
                    int col;
                    const char* name;
                } kWords[] = {{3, "FILE"}, {9, "EDIT"}, {15, "TOOLS"}};
                // Each word covers just its own letters: FILE answers to columns 3-6, TOOLS to
                // 15-19.
                for (const auto& w : kWords)
                    if (col >= w.col && col < w.col + int(std::string_view(w.name).size())) {
                        mg.HOTNAME = w.name;
                        mg.HOTROW = 1;
                        mg.HOTCLASS = 0;
                        stuff(m, rt::key::NamedKey);
                        // This early return has to remember the poll itself; otherwise the next
                        // one would take the same held button for a new press.
                        d.buttons = r.bx;
                        d.row = row;
                        d.col = col;
                        return;
                    }
            }
            // A press on the full-screen scroll bar's column drags its thumb there.
            if (!options_.fieldMode && col == kMemoWidth + 1 && !wasDown) {
                mg.HOTKIND = kThumbDrag;
                // The thumb's row is stored before the key is typed, so it is in place when the
                // editor reads the key.
                g().EDITOR.STATE.SCROLLGROUP.SBTHUMB = row;
            }
            stuff(m, wasDown ? rt::key::Drag : rt::key::FieldClick);
        }
        // Runs on polls that typed nothing too, so that a release is noticed and the next press
        // counts as new.
        d.buttons = r.bx;
        d.row = row;
        d.col = col;
    });
    // QVRUN: a "_word.COM" command types that keystroke word.
    code.procedure("QVRUN", {bind::byValue(Kind::String, 128), bind::byValue(Kind::Short), bind::byValue(Kind::Short)},
                   [&host](bind::Activation& a) {
                       const std::string command = a.str(1).clipped();
                       const size_t dot = command.find('.');
                       // Commands of another form are ignored without an error.
                       if (command.size() < 2 || command[0] != '_' || dot == std::string::npos) return;
                       // The digits between "_" and the dot are read as decimal: "_7181.COM" types
                       // the word 7181.
                       stuff(host.pc().machine(), uint16_t(std::stoul(command.substr(1, dot - 1))));
                   });
    code.procedure("OPENSCREEN", {bind::byAddress(Kind::Screen), bind::byValue(Kind::Short), bind::anyKind()},
                   [&host](bind::Activation& a) {
                       rt::Runtime& rt = host.runtime();
                       rt::ScreenRef s = rt.structures().screen(a, 1);
                       rt.screens().stack.open(s.id(), rt::OpenOptions{host.binder().depth() - 1, {}, {}});
                       rt.screens().stack.display();
                   });
    code.extension("QVSHIFT.BIN").procedure("QVSHIFT", shift);
    code.extension("ML2.BIN")
        // PANMENU: records the key that asked for the neighbouring menu.
        .procedure("PANMENU", [&d](bind::ExtensionCall& c) { d.seen.panned.push_back(int(c.shortInt(1))); })
        .procedure("GHOSTLAST", [](bind::ExtensionCall&) {})
        .procedure("MOUSESHOW", [](bind::ExtensionCall&) {})
        .procedure("MOUSEHIDE", [](bind::ExtensionCall&) {})
        .procedure("BULLET", [](bind::ExtensionCall&) {})
        .procedure("SETCLMGROUP",
                   [this, &d](bind::ExtensionCall&) {
                       // The call's arguments are ignored; it serves only as a hook into the
                       // editor's loop, from which the state is checked.
                       const EditorState& s = g().EDITOR.STATE;
                       const int line = s.TOPOFFSET + s.CURROW;
                       ++d.passes;
                       // The cursor may stand one column past the window's width, hence WINCOLS +
                       // 1, but its line has to be one in use.
                       if (s.LINECOUNT < 1 || s.LINECOUNT > s.MAXLINES || line < 1 || line > s.LINECOUNT ||
                           s.CURROW < 1 || s.CURROW > s.WINROWS || s.CURCOL < 1 || s.CURCOL > s.WINCOLS + 1)
                           d.seen.broken.push_back("pass " + std::to_string(d.passes) + ": line " + std::to_string(line) +
                                                   " row " + std::to_string(s.CURROW) + " col " +
                                                   std::to_string(s.CURCOL) + " of " + std::to_string(s.LINECOUNT));
                   })
        // SCROLLBAR: paints its column (top, column, bottom and colour from
        // the scroll group) so a test sees it come and go.
        .procedure("SCROLLBAR", [&host](bind::ExtensionCall& c) {
            const uint32_t at = c.str(1).address();
            const int top = c.memory().read8(at), col = c.memory().read8(at + 1), bottom = c.memory().read8(at + 2);
            const uint8_t colour = c.memory().read8(at + 5);
            // The group's bytes count from 0 and the screen from 1: top 1, column 20 and bottom 23
            // paint rows 2 to 24 of column 21.
            for (int row = top + 1; row <= bottom + 1; ++row) host.runtime().screen().put(row, col + 1, rt::Cell{0xB1, colour});
        });

    // Comes after the last registration, since the build is given the finished code.
    host_.build(table(), code, bind::layoutOf<TestGlobals>());
    globals_ = std::make_unique<TestGlobals>(host_.globals<TestGlobals>());

    // The form of field mode: a memo area of 5 rows x 20 columns at (3, 11).
    rt::ScreenDecl form;
    form.row = form.col = 1;
    form.attr = 0x07;
    form.texts = {{1, 1, "FORM", {}}};
    // The order gives the field numbers: the pause is field 1 and the memo field 2, which matches
    // FIELD's initial value and the HOTKIND that MOUSEIDLE reports inside the memo.
    form.fields = {rt::FieldDecl::pause(1, 79), rt::FieldDecl::memo(3, 11, 5, kMemoWidth, g().LINES.ref())};
    doubles_->form = host_.runtime().structures().declareScreen(form);
}

// Defined here because the unique_ptr can only delete Doubles where that type is complete.
EditorProgram::~EditorProgram() = default;

// Combines what the doubles recorded with the globals as they stand now, so it is meant to be
// called after run(). All kMemoLines lines are returned, also those past the text; snapshotLeft
// keeps its default here.
Observed EditorProgram::observed() {
    // Works on a copy, so a second call doesn't append the lines twice.
    Observed o = doubles_->seen;
    for (int i = 1; i <= kMemoLines; ++i) o.lines.push_back(g().LINES[i].clipped());
    o.lineCount = g().EDITOR.STATE.LINECOUNT;
    o.editResult = g().EDITOR.EDITRESULT;
    o.abandoned = g().EDITOR.ABANDONED;
    return o;
}

}  // namespace editor::test
