// The editor's main loop: one pass per key, the keyboard selection, and
// the complete key dispatch with the commands by name.
#include <algorithm>
#include <array>
#include <string_view>

#include "editor/editor.h"
#include "editor/session.h"
#include "editor/text_line.h"
#include "runtime/key_codes.h"
#include "runtime/strings.h"

namespace editor {

namespace {

namespace key = rt::key;

// The BIOS shift flags (0040:0017h): either Shift, and Ctrl.
constexpr uint32_t kShiftFlags = 0x417;
constexpr uint8_t kShiftBits = 0x03, kCtrlBit = 0x04;
// The bytes of the mouse control group a pass clears: the key and the
// hit fields.
constexpr size_t kHitBytes = 31;
// Shifted keypad keys with Num Lock off, and the keys they stand for
// ("0" pastes, "." cuts, "5" is no key).
constexpr std::string_view kKeypad = "0.123456789";
constexpr int kKeypadKeys[] = {0, 0, key::End, key::Down, key::PgDn, key::Left, 0, key::Right, key::Home, key::Up, key::PgUp};

// Sets the program's "a screen waits for its keys" word while the editor
// waits for the pass's key, as a form's field loop does, and gives the
// word its value back however the wait ends.  Meanwhile the idle
// procedure shows the pointer and puts back the mouse library's hooks,
// which every file closed through DOS takes out (a text file read or
// written, the spell checker's dictionary): without that the mouse, the
// Alt letters and the named keys would stay dead in the editor after such
// a command.
class WaitingForKey {
public:
    explicit WaitingForKey(std::optional<bind::Short> flag) : flag_(flag), before_(flag ? int16_t(*flag) : 0) {
        if (flag_) *flag_ = 1;
    }
    ~WaitingForKey() {
        if (flag_) *flag_ = before_;
    }
    WaitingForKey(const WaitingForKey&) = delete;
    WaitingForKey& operator=(const WaitingForKey&) = delete;

private:
    std::optional<bind::Short> flag_;
    int16_t before_;
};

}  // namespace

void Editor::mainLoop() {
    for (;;) {
        prepareWait();
        int k = 0;
        {
            const WaitingForKey waiting(g().inAccept);
            k = rt().keys().waitKey();
        }
        g().mouse.KEY = int16_t(k);
        if (thumbMoved()) continue;
        EditorState& s = st();
        s.WASEXTENDING = s.BLOCK.EXTENDING;
        s.BLOCK.EXTENDING = 0;
        const uint8_t flags = rt().memory().read8(kShiftFlags);
        s.SHIFTHELD = flags & kShiftBits;
        s.CTRLHELD = flags & kCtrlBit;
        if (!selectionPrelude(k)) continue;
        const Leave leave = dispatch(k);
        keepInvariant();
        if (leave == Leave::Quit && !quitAsked()) continue;
        if (leave != Leave::Stay) {
            if (leave == Leave::Done) g().ed.EXITRESULT = 0;
            exitEditor();
            return;
        }
    }
}

void Editor::prepareWait() {
    EditorState& s = st();
    rt::TextScreen& screen = rt().screen();
    if (s.INSERTMODE) screen.setCursorShape(4, 7);
    else screen.setCursorShape(6, 7);
    screen.setCursor(s.WINTOP + s.CURROW, s.WINLEFT + s.CURCOL);

    mouse::MouseGroup& mg = g().mouse;
    rt().memory().fill(mg.address(), 0, kHitBytes);
    mg.HOTNAME = "";
    Session& ss = *session_;
    if (ss.fullScreen) {
        const rt::Rect r = rt().screens().stack.screenRect(screen_.id()).value_or(rt::Rect{1, 1, 25, 80});
        calls().setClmGroup(g().ed.HOTLIST, r.row, r.col);
    } else if (ss.activation.passed(3)) {
        // The caller's hot list at its screen's place (the current screen's
        // when the screen was left out).
        const rt::ScreenId caller = ss.activation.passed(4) ? rt().structures().screen(ss.activation, 4).id() : 0;
        const rt::Rect r = rt().screens().stack.screenRect(caller).value_or(rt::Rect{1, 1, 25, 80});
        calls().setClmGroup(ss.activation.arg(3), r.row, r.col);
    }
    s.CURLINE = s.TOPOFFSET + s.CURROW;
    if (ss.fullScreen && rt().screens().stack.isOpen(screen_.id())) rt().screens().stack.display();
    if (s.BLOCK.EXTENDING) extendSelection();
    mg.TYPEDFLAG = 1;
    updateScrollBar();
}

void Editor::updateScrollBar() {
    EditorState& s = st();
    ScrollGroup& sb = s.SCROLLGROUP;
    if (sb.SBCOL == 0) return;
    const int count = std::max<int>(1, s.LINECOUNT);
    sb.SBTOTAL = count;
    int thumb = int(double(s.TOPOFFSET) * sb.SBLENGTH / count + sb.SBTOP + 1.5);
    if (thumb >= sb.SBBOTTOM) thumb = sb.SBBOTTOM - 1;
    sb.SBTHUMB = thumb;
    calls().scrollBar(sb);
}

bool Editor::thumbMoved() {
    if (g().mouse.HOTKIND != kThumbDrag) return false;
    EditorState& s = st();
    const ScrollGroup& sb = s.SCROLLGROUP;
    View v = view();
    if (sb.SBLENGTH > 0) v.top = (sb.SBTHUMB - sb.SBTOP - 1) * v.lineCount / sb.SBLENGTH;
    const Moved m = v.top < 1 ? top(v) : v.top > v.lineCount ? bottom(v) : Moved{false, Redraw::Page};
    // The cursor row stays; on a short text it comes up onto the last line.
    clampToText(v);
    store(v);
    apply(m);
    return true;
}

// The shifted keys that extend the selection; false when the key was
// taken (paste, cut).  Shift with Del cuts and Shift with Ins pastes, as
// the Edit menu's hints say: the keypad's "." and "0" with Num Lock off
// are those keys, and the grey Del and Ins keys (all a terminal has) do
// the same, where they would only delete a character or switch the
// insert mode with the selection dropped.
bool Editor::selectionPrelude(int& k) {
    EditorState& s = st();
    if (!s.SHIFTHELD) return true;
    if (k == rt::key::Del || k == rt::key::Ins) {
        command(k == rt::key::Del ? "CTRL_X" : "CTRL_V");
        return false;
    }
    EditorGlobals& e = g().ed;
    for (int i = 1; i <= e.NAVKEYS.count(); ++i)
        if (e.NAVKEYS[i] == k) {
            s.BLOCK.EXTENDING = i;
            break;
        }
    if (!s.BLOCK.EXTENDING && k >= 0 && k < 256) {
        if (size_t p = kKeypad.find(char(k)); p != std::string_view::npos) {
            s.BLOCK.EXTENDING = int(p) + 1;
            if (p <= 1) {
                command(p == 0 ? "CTRL_V" : "CTRL_X");
                return false;
            }
            k = kKeypadKeys[p];
        }
    }
    if (!s.BLOCK.EXTENDING) return true;
    reflowIfDirty();
    if (!s.WASEXTENDING) {
        unmark();
        s.BLOCK.EXTENDING = 1;
        s.LASTENDLINE = s.BLOCK.START.LINE = s.TOPOFFSET + s.CURROW;
        s.BLOCK.START.COL = s.CURCOL - 1;
    }
    s.BLOCK.EXTENDING = 1;
    return true;
}

// The selection's end follows the cursor; every row between the end drawn
// last and the new end is drawn again.
//
// A later point at column 1 of a line stands for the end of the line
// before it (with its mark), since a marked part that ends at column 0
// would take its whole line.  Marking downwards that point is the end;
// marking upwards it is the start, which then moves to the end of the
// line above once and for all (the same place in the text, so marking
// back down from there marks what it would have marked).
void Editor::extendSelection() {
    EditorState& s = st();
    Selection& b = s.BLOCK;
    b.END.LINE = s.CURLINE;
    b.END.COL = s.CURCOL - 1;
    const auto endOfLineAbove = [&](int line) {
        return std::max(1, clippedLength(session_->lines.line(std::max(1, line - 1))));
    };
    const auto reversed = [&b] {
        return b.START.LINE > b.END.LINE || (b.START.LINE == b.END.LINE && b.START.COL > b.END.COL);
    };
    if (reversed() && b.START.COL == 0 && b.START.LINE > 1) {
        b.START.COL = int16_t(endOfLineAbove(b.START.LINE));
        b.START.LINE = b.START.LINE - 1;
    }
    b.BLOCKDIR = reversed() ? -1 : 1;
    if (b.BLOCKDIR == 1 && b.END.COL == 0) {
        b.END.COL = int16_t(endOfLineAbove(b.END.LINE));
        b.END.LINE = std::max(1, b.END.LINE - 1);
    }
    const int from = std::min<int>(s.LASTENDLINE, b.END.LINE), to = std::max<int>(s.LASTENDLINE, b.END.LINE);
    for (int row = 1; row <= s.WINROWS; ++row) {
        const int line = s.TOPOFFSET + row;
        if (line >= from && line <= to) drawRow(row);
    }
    s.LASTENDLINE = b.END.LINE;
}

void Editor::unmark() {
    st().BLOCK.clear();
    drawPage();
}

Editor::Leave Editor::dispatch(int k) {
    EditorState& s = st();
    View v = view();
    auto moved = [&](Moved m) {
        store(v);
        apply(m);
    };
    if (k >= 32 && k <= 255) {
        typeChar(char(k));
        return Leave::Stay;
    }
    // Ctrl letters the mouse layer did not turn into named keys reach the
    // same commands.
    if (k >= key::ctrl('A') && k <= key::ctrl('Z')) return command(std::string("CTRL_") + char(k - key::CtrlBase));
    switch (k) {
        // With a file to edit, leaving at once would lose the changes that
        // Done has not written: Ctrl-Esc asks as Quit does.
        case key::CtrlEsc: return session_->activation.passed(9) ? Leave::Quit : Leave::Exit;
        case key::Esc:
        case key::Cancel:
            if (s.BLOCK.START.LINE != 0) {
                unmark();
                return Leave::Stay;
            }
            return Leave::Quit;
        case key::CtrlEnter: {
            // Done writes the file the editor was given; when that write
            // fails (the writer leaves EDITRESULT non-zero) the editor stays,
            // so the text is not lost.
            Session& ss = *session_;
            g().ed.EDITRESULT = 0;
            calls().write(ss.activation.arg(1), 1, ss.activation.arg(9), ss.activation.passed(9) ? 0 : 1);
            if (ss.activation.passed(9) && g().ed.EDITRESULT != 0) return Leave::Stay;
            return Leave::Done;
        }
        case key::Add: reflowIfDirty(); break;
        case key::Left: moved(left(v, session_->lines, mark())); break;
        case key::CtrlLeft:
            if (s.CTRLHELD) moved(wordLeft(v, session_->lines, s.RIGHTMARGIN, mark()));
            else moved(scrollForward(v));
            break;
        case key::Home:
            home(v, s.LEFTMARGIN);
            moved({});
            break;
        case key::Right: moved(right(v, s.LEFTMARGIN)); break;
        case key::CtrlRight:
            if (s.CTRLHELD) moved(wordRight(v, currentLine(), s.LEFTMARGIN));
            else moved(scrollBack(v));
            break;
        case key::End:
            end(v, currentLine(), mark());
            moved({});
            break;
        case key::Tab:
            tab(v);
            moved({});
            break;
        case key::Up:
        case key::Down:
        case key::PgUp:
        case key::PgDn: {
            reflowIfDirty();
            v = view();
            moved(k == key::Up ? lineUp(v) : k == key::Down ? lineDown(v) : k == key::PgUp ? pageUp(v) : pageDown(v));
            break;
        }
        case key::CtrlPgUp: moved(top(v)); break;
        case key::CtrlPgDn: moved(bottom(v)); break;
        case key::Enter: enter(); break;
        case key::Ins: s.INSERTMODE = s.INSERTMODE ^ 1; break;
        case key::Del: deleteChar(); break;
        case key::Backspace:
            moved(left(v, session_->lines, mark()));
            deleteChar();
            break;
        case key::CtrlEnd: cutToEndOfLine(); break;
        case key::CtrlBackslash: toggleCaseHere(); break;
        case key::FieldClick: return click();
        case key::Drag: drag(); break;
        case kHelpKey:
            rt().setHelpFile(helpFileName());
            rt().setHelpWindow(kHelpWindow);
            rt().showHelp();
            break;
        case key::NamedKey: return namedKey(rt::upper(g().mouse.HOTNAME.clipped()));
        default: break;   // keys without an action are ignored
    }
    return Leave::Stay;
}

Editor::Leave Editor::namedKey(const std::string& name) {
    if (name == "FILE") calls().fileMenu();
    else if (name == "EDIT") calls().editMenu();
    else if (name == "TOOLS") calls().toolsMenu();
    else return command(name);
    return Leave::Stay;
}

// The commands by the name of their Ctrl key, in one table.
Editor::Leave Editor::command(const std::string& name) {
    bind::Activation& a = session_->activation;
    using Action = void (*)(Editor&);
    struct Command {
        std::string_view name;
        Action run;
    };
    static constexpr std::array<Command, 21> kCommands{{
        {"CTRL_A", [](Editor& e) { e.setMargins(); }},
        {"CTRL_B", [](Editor& e) { e.bullet(); }},
        {"CTRL_C", [](Editor& e) { e.clipCommand(ClipAction::Copy); }},
        {"CTRL_D", [](Editor& e) { e.formatToEnd(); }},
        {"CTRL_E", [](Editor& e) { e.centreLine(); }},
        {"CTRL_F", [](Editor& e) { e.reflow(); }},
        {"CTRL_G", [](Editor& e) { e.calls().read(e.session_->activation.arg(1)); }},
        {"CTRL_K", [](Editor& e) { e.calls().bulletMargins(); }},
        {"CTRL_L", [](Editor& e) { e.st().LEFTMARGIN = e.st().CURCOL; e.marginsChanged(); }},
        {"CTRL_M", [](Editor& e) { e.st().LEFTMARGIN -= 5; e.marginsChanged(); }},
        {"CTRL_N", [](Editor& e) { e.st().LEFTMARGIN += 5; e.marginsChanged(); }},
        {"CTRL_O", [](Editor& e) { e.st().CURLINE = 0; e.calls().read(e.session_->activation.arg(1), 1); }},
        {"CTRL_Q", [](Editor& e) { e.toggleMarks(); }},
        {"CTRL_R", [](Editor& e) { e.st().RIGHTMARGIN = e.st().CURCOL; e.marginsChanged(); }},
        {"CTRL_S", [](Editor& e) { e.calls().search(e.session_->activation.arg(1)); }},
        {"CTRL_T", [](Editor&) {}},
        {"CTRL_V", [](Editor& e) { e.clipCommand(ClipAction::Paste); }},
        {"CTRL_X", [](Editor& e) { e.clipCommand(ClipAction::Cut); }},
        {"CTRL_Y", [](Editor& e) { e.deleteLine(); }},
        {"CTRL_Z", [](Editor& e) { e.calls().spell(e.session_->activation.arg(1)); }},
        {"CTRL_U", [](Editor& e) { e.undo(); }},
    }};
    // Print and Write pass the file name and whether it was omitted.
    if (name == "CTRL_P" || name == "CTRL_W") {
        calls().write(a.arg(1), name == "CTRL_P" ? 3 : 2, a.arg(9), a.passed(9) ? 0 : 1);
    } else {
        for (const Command& c : kCommands)
            if (c.name == name) {
                c.run(*this);
                break;
            }
    }
    return Leave::Stay;
}

}  // namespace editor
