// The editor's registration, start-up and ways out; see editor.h.
#include "editor/editor.h"

#include <algorithm>

#include "binding/routine.h"
#include "editor/clip_control.h"
#include "editor/editing.h"
#include "editor/line_ops.h"
#include "editor/menu_zones.h"
#include "editor/search_parts.h"
#include "editor/session.h"
#include "editor/snapshot.h"
#include "editor/text_line.h"
#include "runtime/key_codes.h"

namespace editor {

using bind::Kind;

// Binds the editor's procedures to one shared Editor and carries a QVEDIT call from start-up to
// its way out. qvedit creates a Session, startUp fills the state, lays out the window, takes the
// text and writes the snapshot, and then mainLoop runs. The persistent state lives in the globals:
// view, margins and bullets copy parts of it into plain values for the algorithms, and the store
// overloads write results back. exitEditor calls the exit procedure first, then removes the
// snapshot and puts back the screen column, help file and keys.
std::shared_ptr<Editor> registerCode(bind::Code& code, rt::ProgramHost& host, GlobalsSource globals) {
    // The registered bodies share the editor, which lives as long as they do.
    auto ed = std::make_shared<Editor>(host, std::move(globals));
    // The bodies read these parameters by position, counted from 1: 1 the lines, 2 the field (left
    // out for full screen), 5 to 7 the left, right and paragraph margins, 9 the file to read.
    // Moving one here means changing the numbers in startUp, openWindow and exitEditor too.
    code.procedure("QVEDIT",
                   {bind::arrayOf(Kind::String), bind::anyKind(), bind::byAddress(Kind::String), bind::byAddress(Kind::Screen),
                    bind::byValue(Kind::Short), bind::byValue(Kind::Short), bind::byValue(Kind::Short),
                    bind::byAddress(Kind::String), bind::byAddress(Kind::String)},
                   [ed](bind::Activation& a) { ed->qvedit(a); });
    code.procedure("QVESLINE", {bind::arrayOf(Kind::String), bind::byValue(Kind::Short)},
                   [ed](bind::Activation& a) { ed->qvesline(a); });
    code.procedure("QVESPAGE", {bind::arrayOf(Kind::String), bind::byValue(Kind::Short)},
                   [ed](bind::Activation& a) { ed->qvespage(a); });
    code.procedure("QVEWORDLEFT", {}, [ed](bind::Activation&) { ed->qvewordleft(); });
    code.function("QVEFORMAT", Kind::Short, {bind::byValue(Kind::Short), bind::arrayOf(Kind::String)},
                  [ed](bind::Activation& a) { a.result(bind::Value(int64_t(ed->qveformat(a)))); });
    code.procedure("QVEMARGINS", {}, [ed](bind::Activation&) { ed->qvemargins(); });
    code.procedure("QVEBMARGINS", {}, [ed](bind::Activation&) { ed->qvebmargins(); });
    code.procedure("QVEFILE", {}, [ed](bind::Activation& a) { ed->qvefile(a); }).locals<MenuVars>();
    code.procedure("QVEEDIT", {}, [ed](bind::Activation& a) { ed->qveedit(a); }).locals<MenuVars>();
    code.procedure("QVETOOLS", {}, [ed](bind::Activation& a) { ed->qvetools(a); }).locals<MenuVars>();
    code.procedure("QVEQUIT", {}, [ed](bind::Activation& a) { ed->qvequit(a); }).locals<BoxZones>();
    code.procedure("QVWARN", {bind::byValue(Kind::String, 200), bind::byValue(Kind::Short)},
                   [ed](bind::Activation& a) { ed->qvwarn(a); })
        .locals<BoxZones>();
    code.procedure("QVEEXIT",
                   {bind::arrayOf(Kind::String), bind::byValue(Kind::Short), bind::byValue(Kind::Short), bind::anyKind()},
                   [ed](bind::Activation& a) { ed->qveexit(a); });
    code.procedure("QVEREAD", {bind::arrayOf(Kind::String), bind::byValue(Kind::Short), bind::anyKind()},
                   [ed](bind::Activation& a) { ed->qveread(a); });
    code.procedure("QVEWRITE",
                   {bind::arrayOf(Kind::String), bind::byValue(Kind::Short), bind::anyKind(), bind::byValue(Kind::Short)},
                   [ed](bind::Activation& a) { ed->qvewrite(a); });
    code.procedure("QVEGETFILE", {}, [ed](bind::Activation& a) { ed->qvegetfile(a); }).locals<BoxZones>();
    code.procedure("QVECLIPCTRL", {}, [ed](bind::Activation& a) { ed->qveclipctrl(a); }).locals<ClipControlVars>();
    code.procedure("QVESEARCH", {bind::arrayOf(Kind::String)}, [ed](bind::Activation& a) { ed->qvesearch(a); });
    code.procedure("QVES3", {}, [ed](bind::Activation& a) { ed->qves3(a); }).locals<SearchDialogVars>();
    code.procedure("QVES2", {}, [ed](bind::Activation& a) { ed->qves2(a); }).locals<ReplaceQuestionVars>();
    return ed;
}

Editor::Editor(rt::ProgramHost& host, GlobalsSource globals) : host_(host), source_(std::move(globals)) {}
Editor::~Editor() = default;

Globals& Editor::g() {
    // The source is called at the first use, not in the constructor, so registering the procedures
    // does not fetch the globals.
    if (!globals_) globals_.emplace(source_());
    return *globals_;
}

StatusWindow& Editor::status() {
    if (!status_) status_.emplace(rt(), g().ed);
    return *status_;
}

ClipFile& Editor::clipFile() {
    if (!clipFile_) clipFile_.emplace(rt(), g().ed);
    return *clipFile_;
}

// g() may have to fill globals_ on first use, hence the cast; the reference is writable even from
// a const method.
EditorState& Editor::st() const { return const_cast<Editor*>(this)->g().ed.STATE; }

Editor::Calls& Editor::calls() {
    if (!calls_) {
        // calls_ is set before the declarations run, so a call of calls() from inside them finds
        // it instead of starting over. They run once per editor.
        calls_ = std::make_unique<Calls>(host_.binder());
        declareScreens();
        declareFileScreens();
        declareMenus();
    }
    return *calls_;
}

MemoLines Editor::memoLines(const bind::ArrayView<bind::StrRef>& array) {
    Calls& c = calls();
    // The lambda keeps a reference to the Calls object, which calls_ owns on the heap for as long
    // as the editor lives.
    return MemoLines(array, [&c](bind::StrRef to, bind::StrRef from, int32_t bytes) { c.shift(to, from, bytes); });
}

void Editor::beep() { rt().screen().beep(); }

// ---- the state as the algorithms see it ----

View Editor::view() const {
    const EditorState& s = st();
    // This is a copy: moving the cursor in it changes nothing until store writes it back.
    return View{s.TOPOFFSET, s.CURROW, s.CURCOL, s.WINROWS, s.WINCOLS, s.LINECOUNT};
}

void Editor::store(const View& v) {
    EditorState& s = st();
    s.TOPOFFSET = v.top;
    s.CURROW = v.row;
    // With 78 window columns a column of 90 is stored as 79. The inner max keeps the upper bound
    // above the lower one, as std::clamp requires.
    s.CURCOL = std::clamp(v.col, 1, std::max(1, v.cols) + 1);   // one past a full window: see typeChar
    s.LINECOUNT = v.lineCount;
    // The current line is derived from the view here, so currentLine and setCurrentLine follow
    // each stored move.
    s.CURLINE = v.line();
}

Margins Editor::margins() const { return Margins{st().LEFTMARGIN, st().RIGHTMARGIN, st().PARAMARGIN}; }

void Editor::store(const Margins& m) {
    st().LEFTMARGIN = m.left;
    st().RIGHTMARGIN = m.right;
    st().PARAMARGIN = m.para;
}

Bullets Editor::bullets() const {
    EditorGlobals& e = const_cast<Editor*>(this)->g().ed;
    const std::string ch = e.BULLETCHAR.str();
    return Bullets{ch.empty() ? '*' : ch[0], e.BULLETLEFT, e.BULLETRIGHT, e.BULLETPARA};
}

// The margin check changes only the bullet right margin.
void Editor::store(const Bullets& b) { g().ed.BULLETRIGHT = b.right; }

char Editor::mark() const {
    const std::string m = const_cast<Editor*>(this)->g().ed.PARAMARK.str();
    return m.empty() ? kHiddenMark : m[0];
}

std::string Editor::currentLine() const { return session_->lines.line(st().CURLINE); }
void Editor::setCurrentLine(const std::string& text) { session_->lines.setLine(st().CURLINE, text); }

void Editor::keepInvariant() {
    View v = view();
    const int before = v.top;
    // The count is put into 1..capacity before clampToText fits the cursor to it; even an empty
    // text counts as one line.
    v.lineCount = std::clamp(v.lineCount, 1, std::max(1, session_->lines.capacity()));
    Moved m = clampToText(v);
    store(v);
    // A correction that moves neither the top line nor asks for a page leaves the screen as it is.
    if (m.redraw == Redraw::Page || v.top != before) drawPage();
}

// ---- QVEDIT ----

void Editor::qvedit(bind::Activation& a) {
    calls();
    // An array without lines has nothing to edit.
    if (a.strings(1).count() == 0) {
        g().ed.EDITRESULT = 1;
        return;
    }
    // A call from inside a running editor (a dialog's help, a recursion)
    // gets a session of its own and gives the outer one back afterwards.
    std::unique_ptr<Session> outer = std::move(session_);
    // The session keeps the activation, from which exitEditor later takes the caller's arguments,
    // so it must not outlive this call.
    session_ = std::make_unique<Session>(a, memoLines(a.strings(1)));
    // Also when the program ends or transfers from inside the editor, the
    // snapshot goes and the outer session comes back.
    struct Unwind {
        Editor& e;
        std::unique_ptr<Session>& outer;
        ~Unwind() {
            try {
                // When exitEditor has already removed the snapshot, this returns at once. An
                // exception leaving a destructor would end the program, hence the catch.
                e.closeSnapshot();
            } catch (...) {   // unwinding already: a failed delete leaves only a temporary file
            }
            e.session_ = std::move(outer);
        }
    } unwind{*this, outer};
    startUp(a);
    mainLoop();
}

void Editor::startUp(bind::Activation& a) {
    rt::KeyInput& keys = rt().keys();
    keys.clearRemap();
    keys.remap(rt::key::F1, kHelpKey);

    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    // Stands before the assignments to the state below, which it would otherwise wipe.
    s.clear();
    e.ABANDONED = 0;
    e.FILENAME = "";
    // exitEditor hands this value to the caller as EDITRESULT, so the result is 1 unless something
    // sets it on the way.
    e.EXITRESULT = 1;
    s.INSERTMODE = s.CURROW = s.CURCOL = s.LEFTMARGIN = s.LINECOUNT = s.CURLINE = 1;
    s.LINEWIDTH = session_->lines.width();
    s.MAXLINES = session_->lines.capacity();
    if (a.passed(5)) s.LEFTMARGIN = s.CURCOL = int16_t(a.shortInt(5));
    // Keeps the left margin as the caller gave it, before checkMargins can adjust LEFTMARGIN.
    s.BASEMARGIN = s.LEFTMARGIN;
    if (a.passed(6)) s.RIGHTMARGIN = int16_t(a.shortInt(6));
    if (a.passed(7)) s.PARAMARGIN = int16_t(a.shortInt(7));
    s.BLOCKFG = kBlockFg;
    s.BLOCKBG = kBlockBg;

    // Everything down to the margin check needs the window's place, size and colours, which are
    // set here.
    openWindow(a);
    // Background in the high four bits, text colour in the low: 1 * 16 + 15 = 31 for full screen,
    // 7 * 16 + 0 = 112 for a field.
    s.SCROLLATTR = s.TEXTBG * 16 + s.TEXTFG;
    s.SCROLLFROM = s.WINTOP * 256 + s.WINLEFT;
    // Row in the high byte, column in the low, both from 0, as the BIOS scroll in scrollRows takes
    // them. Full screen with 80 columns gives (1 + 24 - 1) * 256 + 79 = 6223.
    s.SCROLLTO = (s.WINTOP + s.WINROWS - 1) * 256 + (s.WINLEFT + s.WINCOLS - 1);

    Margins m = margins();
    Bullets b = bullets();
    // Works on the copies, so both must be stored afterwards for a correction to take effect.
    checkMargins(m, b, s.WINCOLS, s.LINEWIDTH);
    store(m);
    store(b);
    // The cursor started at the left margin as passed, which may lie outside a narrow window.
    if (s.CURCOL > s.WINCOLS) s.CURCOL = 1;

    if (!a.passed(9)) {
        // No file was named, so the count is worked out from the lines the caller passed.
        s.LINECOUNT = startingLineCount(session_->lines, mark());
        writeSnapshot();
    } else {
        s.EDITFILE = a.str(9).clipped();
        calls().read(a.arg(1), 1, a.arg(9));
        // The text is the file's: nothing to abandon yet.
        s.TEXTCHANGED = 0;
        // Comes before writeSnapshot, which sizes the file by the line count.
        keepInvariant();
        // Undo goes back to the file as it was read, as it goes back to
        // the text the editor was given.
        writeSnapshot();
    }
    // The snapshot is already written, so it holds the text with its marks as they arrived.
    if (!e.MARKSVISIBLE && holdsVisibleMarks(session_->lines)) toggleMarks(false);
    View v = view();
    const Moved toTop = top(v);
    // Stored before apply, because drawing reads the top line from the state and not from v.
    store(v);
    apply(toTop);
}

void Editor::openWindow(bind::Activation& a) {
    EditorState& s = st();
    rt::ScreenStack& stack = rt().screens().stack;
    session_->fullScreen = !a.passed(2);
    s.FULLSCREEN = session_->fullScreen ? 1 : 0;
    if (session_->fullScreen) {
        // Must be filled before the screen opens, which takes it as an argument.
        g().ed.HOTLIST = hotList(s.LINEWIDTH);
        calls().openScreen(screen_, 0, g().ed.HOTLIST);
        // drawRow adds a row counted from 1 to WINTOP, so the text takes screen rows 2 to 25 and
        // row 1 stays clear of it.
        s.WINTOP = 1;
        s.WINROWS = 24;
        s.WINLEFT = 0;
        s.WINCOLS = std::min<int>(s.LINEWIDTH, rt::TextScreen::kCols);
        s.TEXTFG = 15;
        s.TEXTBG = 1;
        s.SCROLLGROUP.SBCOLOUR = 0x70;
    } else {
        session_->field = int(a.get(2).asInteger());
        // A field without a rectangle falls back to a single cell in the top left corner.
        const rt::Rect r = stack.fieldRect(session_->field).value_or(rt::Rect{1, 1, 1, 1});
        // One less than the field's row, as WINLEFT is one less than its column: a field at row 5,
        // column 10 gives 4 and 9.
        s.WINTOP = r.row - 1;
        s.WINROWS = std::max(1, r.height);
        s.WINLEFT = r.col - 1;
        // The narrowest of the field, the memo line and what is left of the screen. A field 30
        // wide at column 61 of an 80-column screen gets 80 - 60 = 20.
        s.WINCOLS = std::max(1, std::min({r.width, int(s.LINEWIDTH), rt::TextScreen::kCols - (r.col - 1)}));
        s.TEXTFG = 0;
        s.TEXTBG = 7;
        s.SCROLLGROUP.SBCOLOUR = 0x71;
    }
    ScrollGroup& sb = s.SCROLLGROUP;
    sb.SBTOP = s.WINTOP;
    // The column just right of the text, counted from 0.
    sb.SBCOL = s.WINLEFT + s.WINCOLS;
    sb.SBBOTTOM = s.WINTOP + s.WINROWS - 1;
    sb.SBLENGTH = sb.SBBOTTOM - sb.SBTOP;
    // 0 stands for no scroll bar: text that reaches the right edge leaves no column for one.
    if (sb.SBCOL > rt::TextScreen::kCols - 1) sb.SBCOL = 0;
    if (!session_->fullScreen && sb.SBCOL != 0) {
        EditorGlobals& e = g().ed;
        // Saves the whole screen column, not just the bar's rows, for restoreScrollColumn to put
        // back.
        for (int row = 1; row <= rt::TextScreen::kRows; ++row) {
            const rt::Cell c = rt().screen().cell(row, sb.SBCOL + 1);
            e.SAVEDTEXT[row] = c.ch;
            e.SAVEDFG[row] = c.attr & 0x0F;
            e.SAVEDBG[row] = c.attr >> 4;
        }
        // Counted from 1 like the screen's cells, so 0 can mean that nothing was saved.
        s.SAVEDCOLUMN = sb.SBCOL + 1;
    }
}

std::string Editor::helpFileName() {
    const std::string set{g().ed.HELPNAME.clipped()};
    return set.empty() ? std::string(kHelpFile) : set;
}

void Editor::writeSnapshot() {
    EditorState& s = st();
    Snapshot snap;
    const uint32_t bytes = uint32_t(s.LINECOUNT) * uint32_t(s.LINEWIDTH);
    const uint32_t seed = rt().memory().read32(kBiosTicks);
    const SnapshotError e = createSnapshot(rt().machine(), session_->lines.at(1).address(), bytes, seed, snap,
                                           g().ed.TEMPFOLDER.clipped());
    // Handle and name are stored before the errors are looked at, so that closeSnapshot can still
    // find what was created.
    s.SNAPHANDLE = snap.handle;
    s.SNAPNAME = snap.name;
    if (e == SnapshotError::Create) rt().stop("ERROR IN TEMP FILE CREATE");
    if (e == SnapshotError::Write) rt().stop("ERROR IN TEMP FILE WRITE");
}

void Editor::closeSnapshot() {
    EditorState& s = st();
    // Either one alone is enough to go on; only when both are blank is there nothing to remove.
    if (s.SNAPHANDLE == 0 && s.SNAPNAME.clipped().empty()) return;
    Snapshot snap{uint16_t(s.SNAPHANDLE), s.SNAPNAME.clipped()};
    removeSnapshot(rt().machine(), snap);
    // Clearing both makes a second call do nothing, which qvedit's Unwind relies on after
    // exitEditor.
    s.SNAPHANDLE = 0;
    s.SNAPNAME = "";
}

void Editor::restoreScrollColumn() {
    EditorGlobals& e = g().ed;
    const int col = e.STATE.SAVEDCOLUMN;
    if (col < 1 || col > rt::TextScreen::kCols) return;
    // Joins the colours openWindow split: background 1 and text colour 15 become 1Fh again.
    for (int row = 1; row <= rt::TextScreen::kRows; ++row)
        rt().screen().put(row, col, rt::Cell{e.SAVEDTEXT[row], uint8_t(e.SAVEDBG[row] << 4 | e.SAVEDFG[row])});
    // Keeps a later call from painting the old column over a newer screen.
    e.STATE.SAVEDCOLUMN = 0;
}

bool Editor::quitAsked() {
    EditorGlobals& e = g().ed;
    // True means the editor may be left; with neither flag set there is nothing to lose and no
    // question is put.
    if (!st().TEXTCHANGED && !st().PARADIRTY) return true;
    // Not confirmed unless the dialog says so.
    e.EDITRESULT = 1;
    calls().quit();
    // runDialog leaves 0 here only for Ok.
    if (e.EDITRESULT != 0) return false;
    e.ABANDONED = 1;
    return true;
}

void Editor::exitEditor() {
    Session& ss = *session_;
    // Runs first, while the snapshot and the session are still there for it.
    calls().exitProc(ss.activation.arg(1), 0, ss.fullScreen ? 1 : 0, ss.activation.arg(2));
    // The snapshot goes and a field's scroll-bar column comes back on every
    // way out, also when the exit procedure could not run.
    closeSnapshot();
    clipFile().close();
    restoreScrollColumn();
    rt().setHelpFile(g().helpFile.clipped());
    rt::KeyInput& keys = rt().keys();
    keys.clearRemap();
    keys.remap(rt::key::Tab, rt::key::Down);
    keys.remap(rt::key::ShiftTab, rt::key::Up);
    // Copied last, because the dialogs use EDITRESULT for their own answers and would overwrite
    // it.
    g().ed.EDITRESULT = int16_t(int32_t(g().ed.EXITRESULT));
}

}  // namespace editor
