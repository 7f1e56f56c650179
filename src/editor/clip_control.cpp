// The clip-control dialog QVECLIPCTRL of the clipboard link: the check
// toggle "Make each line a paragraph" (EACHLINEPARA, kept from one use to
// the next) and the buttons Help, Ok and Cancel.  Ok leaves EDITRESULT 0;
// Esc, Cancel and every other way out leave it 1.
//
// The toggle is the field the dialog starts on: Space switches it, Enter
// walks on to the buttons.  Its indicator is the mouse library's check
// box (CHECKON or CHECKOFF of the mouse control group), drawn in front of
// the label where the library draws it, so it looks as the framework's
// toggles look.
#include <algorithm>

#include "editor/editor.h"
#include "editor/session.h"
#include "runtime/key_codes.h"

namespace editor {

namespace {

constexpr uint8_t kDialogAttr = 0x70;
constexpr int kToggleRow = 3, kToggleCol = 5;
constexpr int kToggleField = 1, kButtonsField = 2;
constexpr int kButtonsRow = 6;
enum Button { kHelp = 1, kOk, kCancel };
constexpr const char* kToggleLabel = "Make each line a paragraph";
constexpr const char* kOn = "X";
// The help window of the clipboard link.
constexpr const char* kClipHelpWindow = "QVE10";

}  // namespace

void Editor::declareClipControl() {
    rt::ScreenDecl d;
    d.height = 8;
    d.width = 42;
    d.attr = kDialogAttr;
    d.boxes = {{1, 1, 8, 42, rt::FrameStyle::Double, {}}};
    d.texts = {{kToggleRow, kToggleCol + int(g().mouse.INDICATORWIDTH), kToggleLabel, {}}};
    d.fields = {rt::FieldDecl::pause(kToggleRow, kToggleCol + 1),
                rt::FieldDecl::menu({{kButtonsRow, 5, "  Help  "}, {kButtonsRow, 18, "   Ok   "},
                                     {kButtonsRow, 31, " Cancel "}})};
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

void Editor::qveclipctrl() {
    calls();
    if (!clipControlDeclared_) declareClipControl();
    EditorGlobals& e = g().ed;
    e.EDITRESULT = 1;
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    // Space ends the loop on the toggle; the caller's alert keys come back
    // afterwards.
    const std::vector<rt::KeyRange> alerts = loop.alerts();
    loop.alert(' ');
    stack.open(clipControl_.id());
    stack.display();
    drawClipToggle();
    const std::string helpWindow = rt().helpWindow();
    for (;;) {
        const rt::AcceptResult r = loop.accept();
        if (r.key == rt::key::Esc || r.key == rt::key::Cancel) break;
        if (r.key == rt::key::CtrlEnter) {
            e.EDITRESULT = 0;
            break;
        }
        if (r.alert && r.key == ' ') {
            if (r.field == kToggleField) {
                e.EACHLINEPARA = e.EACHLINEPARA.clipped().empty() ? kOn : "";
                drawClipToggle();
            }
            loop.select(r.field);
            continue;
        }
        if (r.field != kButtonsField) continue;
        const int button = loop.choice();
        if (button == kHelp) {
            rt().setHelpFile(helpFileName());
            rt().setHelpWindow(kClipHelpWindow);
            rt().showHelp();
            rt().setHelpWindow(helpWindow);
            continue;
        }
        if (button == kOk) e.EDITRESULT = 0;
        break;
    }
    stack.close(clipControl_.id());
    loop.clearAlerts();
    loop.alert(alerts);
}

}  // namespace editor
