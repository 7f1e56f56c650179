// The clip-control dialog QVECLIPCTRL of the clipboard link: the check
// toggle "Make each line a paragraph" (EACHLINEPARA, kept from one use to
// the next) and the buttons Help, Ok and Cancel.  Ok leaves EDITRESULT 0;
// Esc, Ctrl-Esc, Cancel and every other way out leave it 1.
//
// The toggle is the field the dialog starts on: Space or a click on its
// label switches it, Enter walks on to the buttons.  Its indicator is the
// mouse library's check box (CHECKON or CHECKOFF of the mouse control
// group), drawn in front of the label where the library draws it, so it
// looks as the framework's toggles look.  The dialog's mouse zones are
// the label (a click into field 1) and the three buttons, whose clicks
// the library types as the keys their names stand for (F1, Ctrl-Enter,
// Cancel).
#include <algorithm>

#include "editor/clip_control.h"
#include "editor/editor.h"
#include "editor/session.h"
#include "runtime/key_codes.h"

namespace editor {

namespace {

constexpr uint8_t kDialogAttr = 0x70;
constexpr int kHeight = 8, kWidth = 42;
constexpr int kToggleRow = 3, kToggleCol = 5, kLabelWidth = 30;
constexpr int kToggleField = 1, kButtonsField = 2;
constexpr int kButtonsRow = 6, kButtonWidth = 8;
constexpr int kButtonCols[] = {5, 18, 31};
enum Button { kHelp = 1, kOk, kCancel };
constexpr const char* kToggleLabel = "Make each line a paragraph";
constexpr const char* kOn = "X";
// The help window of the clipboard link.
constexpr const char* kClipHelpWindow = "QVE10";
// Zone kinds and classes of the hot list: a click into a field, a button.
constexpr char kButtonZone = 0x60;

// The dialog's hot list: the toggle's label, then the buttons, as 6-byte
// records (row, column, kind, class, height, width) within the window.
std::string clipControlZones() {
    std::string list = {char(kToggleRow), char(kToggleCol), char(kToggleField), char(1), char(1), char(kLabelWidth)};
    for (int col : kButtonCols) list += {char(kButtonsRow), char(col), kButtonZone, char(0), char(1), char(kButtonWidth)};
    return list;
}

}  // namespace

void Editor::declareClipControl() {
    rt::ScreenDecl d;
    d.height = kHeight;
    d.width = kWidth;
    d.attr = kDialogAttr;
    d.boxes = {{1, 1, kHeight, kWidth, rt::FrameStyle::Double, {}}};
    d.texts = {{kToggleRow, kToggleCol + int(g().mouse.INDICATORWIDTH), kToggleLabel, {}}};
    d.fields = {rt::FieldDecl::pause(kToggleRow, kToggleCol + 1),
                rt::FieldDecl::menu({{kButtonsRow, kButtonCols[0], "  Help  "},
                                     {kButtonsRow, kButtonCols[1], "   Ok   "},
                                     {kButtonsRow, kButtonCols[2], " Cancel "}})};
    clipControl_ = rt().structures().declareScreen(d);
    clipControlDeclared_ = true;
}

// The indicator's three cells, INDICATOROFS - 1 cells into the label zone.
void Editor::drawClipToggle() {
    const std::optional<rt::Rect> r = rt().screens().stack.screenRect(clipControl_.id());
    if (!r) return;
    mouse::MouseGroup& mg = g().mouse;
    const bool on = !g().ed.EACHLINEPARA.clipped().empty();
    const int col = r->col + kToggleCol - 1 + std::max(0, int(mg.INDICATOROFS) - 1);
    rt().screen().write(r->row + kToggleRow - 1, col, on ? mg.CHECKON.str() : mg.CHECKOFF.str(), kDialogAttr);
}

void Editor::qveclipctrl(bind::Activation& a) {
    calls();
    if (!clipControlDeclared_) declareClipControl();
    EditorGlobals& e = g().ed;
    e.EDITRESULT = 1;
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    // The dialog's own keys end the loop; the caller's alert keys come
    // back afterwards.
    const std::vector<rt::KeyRange> alerts = loop.alerts();
    loop.alert({{' ', ' '}, {rt::key::FieldClick, rt::key::Cancel}, {rt::key::CtrlEnter, rt::key::CtrlEnter},
                {kHelpKey, kHelpKey}, {rt::key::F1, rt::key::F1}, {rt::key::CtrlEsc, rt::key::CtrlEsc}});
    stack.open(clipControl_.id());
    stack.display();
    drawClipToggle();
    ClipControlVars own = a.locals<ClipControlVars>();
    own.HOTLIST = clipControlZones();
    const rt::Rect at = stack.screenRect(clipControl_.id()).value_or(rt::Rect{1, 1, kHeight, kWidth});
    const std::string helpWindow = rt().helpWindow();
    for (;;) {
        calls().setClmGroup(own.HOTLIST, at.row, at.col);
        const rt::AcceptResult r = loop.accept();
        const bool toggleClicked = r.key == rt::key::FieldClick && g().mouse.HOTKIND == kToggleField;
        if (r.key == rt::key::Esc || r.key == rt::key::Cancel || r.key == rt::key::CtrlEsc) break;
        if (r.key == rt::key::CtrlEnter) {
            e.EDITRESULT = 0;
            break;
        }
        int button = r.field == kButtonsField && !r.alert ? loop.choice() : 0;
        if (r.key == kHelpKey || r.key == rt::key::F1) button = kHelp;
        if ((r.key == ' ' && r.field == kToggleField) || toggleClicked) {
            e.EACHLINEPARA = e.EACHLINEPARA.clipped().empty() ? kOn : "";
            drawClipToggle();
            loop.select(kToggleField);
            continue;
        }
        if (button == kHelp) {
            rt().setHelpFile(helpFileName());
            rt().setHelpWindow(kClipHelpWindow);
            rt().showHelp();
            rt().setHelpWindow(helpWindow);
            loop.select(r.field == 0 ? kToggleField : r.field);
            continue;
        }
        if (button == kOk) e.EDITRESULT = 0;
        if (button != 0) break;
        if (r.alert && r.field != 0) loop.select(r.field);
    }
    stack.close(clipControl_.id());
    loop.clearAlerts();
    loop.alert(alerts);
}

}  // namespace editor
