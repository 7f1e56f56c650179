// The full-screen editor's screen and mouse zones, and the two margin
// dialogs QVEMARGINS and QVEBMARGINS.
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/session.h"
#include "runtime/key_codes.h"

namespace editor {

namespace {

constexpr uint8_t kMenuBarAttr = 0xB0;
constexpr uint8_t kTextAttr = 0x1F;
constexpr uint8_t kDialogAttr = 0x70;

struct BarWord {
    int col;
    const char* text;
};
// The menu-bar words and where they stand on row 1.
constexpr BarWord kBarWords[] = {{3, "File"}, {9, "Edit"}, {15, "Tools"}, {69, "Exit"}, {75, "Help"}};

// Hot-list zone kinds and classes.
constexpr char kMenuBarZone = 0x63;
constexpr char kTextAreaClass = 0x5B;

// The dialogs' buttons, in menu order.
enum Button { kHelp = 1, kOk, kCancel };

}  // namespace

std::string hotList(int textWidth) {
    std::string list;
    for (const BarWord& w : kBarWords)
        list += {char(1), char(w.col), kMenuBarZone, char(0), char(1), char(std::char_traits<char>::length(w.text))};
    list += {char(2), char(1), char(1), kTextAreaClass, char(24), char(std::min(textWidth, 80))};
    return list;
}

void Editor::declareScreens() {
    rt::Structures& structures = rt().structures();
    EditorState& s = st();

    rt::ScreenDecl full;
    full.row = full.col = 1;
    full.attr = kTextAttr;
    full.texts.push_back({1, 1, std::string(80, ' '), kMenuBarAttr});
    for (const BarWord& w : kBarWords) full.texts.push_back({1, w.col, w.text, kMenuBarAttr});
    full.fields = {rt::FieldDecl::display(1, 59, "@N4", s.CURLINE.ref()).colour(kMenuBarAttr),
                   rt::FieldDecl::display(1, 64, "@N3", s.CURCOL.ref()).colour(kMenuBarAttr)};
    screen_ = structures.declareScreen(full);

    auto buttons = [](int row) {
        return rt::FieldDecl::menu({{row, 4, "  Help  "}, {row, 15, "   Ok   "}, {row, 26, " Cancel "}});
    };
    rt::ScreenDecl margins;
    margins.height = 9;
    margins.width = 36;
    margins.attr = kDialogAttr;
    margins.boxes = {{1, 1, 9, 36, rt::FrameStyle::Double, {}}};
    margins.texts = {{1, 11, " Set Margins ", {}}, {3, 3, "Left Margin", {}}, {4, 3, "Right Margin", {}},
                     {5, 3, "Paragraph Margin:", {}}};
    margins.fields = {rt::FieldDecl::entry(3, 24, "@N3", s.LEFTMARGIN.ref()),
                      rt::FieldDecl::entry(4, 24, "@N3", s.RIGHTMARGIN.ref()),
                      rt::FieldDecl::entry(5, 23, "@N-4", s.PARAMARGIN.ref()), buttons(7)};
    margins_ = structures.declareScreen(margins);

    EditorGlobals& e = g().ed;
    rt::ScreenDecl bullets;
    bullets.height = 10;
    bullets.width = 36;
    bullets.attr = kDialogAttr;
    bullets.boxes = {{1, 1, 10, 36, rt::FrameStyle::Double, {}}};
    bullets.texts = {{1, 9, " Bullet Parameters ", {}},     {3, 3, "Bullet Character", {}},
                     {4, 3, "Bullet Left  Margin", {}},     {5, 3, "Bullet Right Margin", {}},
                     {6, 3, "Bullet Paragraph Margin:", {}}};
    bullets.fields = {rt::FieldDecl::entry(3, 32, "@S1", e.BULLETCHAR.ref()),
                      rt::FieldDecl::entry(4, 31, "@N3", e.BULLETLEFT.ref()),
                      rt::FieldDecl::entry(5, 31, "@N3", e.BULLETRIGHT.ref()),
                      rt::FieldDecl::entry(6, 30, "@N-4", e.BULLETPARA.ref()), buttons(8)};
    bulletMargins_ = structures.declareScreen(bullets);
}

// A margin dialog: the entries write the settings as they are typed (a
// value typed before Cancel stays); Ok sets EDITRESULT to 0.  F1 (the
// editor's help key while it runs) is the Help button, in any field, and
// Ctrl-Esc cancels as Esc does.
void Editor::marginsDialog(rt::ScreenRef dialog) {
    calls();
    g().ed.EDITRESULT = 1;
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    // The dialog's own keys end the field loop; the caller's alert keys
    // stay and come back as they were.
    const std::vector<rt::KeyRange> callers = loop.alerts();
    loop.alert(rt::key::CtrlEnter);
    loop.alert(rt::key::Cancel);
    loop.alert(kHelpKey);
    loop.alert(rt::key::F1);
    loop.alert(rt::key::CtrlEsc);
    stack.open(dialog.id());
    stack.display();
    const int buttonsField = stack.fieldCount();
    const std::string helpWindow = rt().helpWindow();
    for (;;) {
        const rt::AcceptResult r = loop.accept();
        if (r.key == rt::key::Esc || r.key == rt::key::Cancel || r.key == rt::key::CtrlEsc) break;
        if (r.key == rt::key::CtrlEnter) {
            g().ed.EDITRESULT = 0;
            break;
        }
        const bool helpKey = r.alert && (r.key == kHelpKey || r.key == rt::key::F1);
        if (helpKey && r.field >= 1 && r.field < buttonsField) stack.update(r.field);   // what was typed counts
        if (!helpKey && r.field != buttonsField) continue;
        const int button = helpKey ? int(kHelp) : loop.choice();
        if (button == kHelp) {
            rt().setHelpFile(helpFileName());
            rt().setHelpWindow(kHelpWindow);
            rt().showHelp();
            rt().setHelpWindow(helpWindow);
            if (helpKey) loop.select(r.field);   // back in the field F1 was pressed in
            continue;
        }
        if (button == kOk) g().ed.EDITRESULT = 0;
        break;
    }
    stack.close(dialog.id());
    loop.clearAlerts();
    loop.alert(callers);
}

void Editor::qvemargins() {
    calls();
    marginsDialog(margins_);
}

void Editor::qvebmargins() {
    calls();
    marginsDialog(bulletMargins_);
}

}  // namespace editor
