// Editor::runDialog: one of the editor's dialogs on the runtime's field
// loop, with its mouse zones and its check toggles (see dialog.h).
//
// Each pass of the loop is one ACCEPT with the keys that end it alerted:
// Ctrl-Enter (Ok, also the "OK" button's key), the cancel key, a field
// click and a named key (the mouse), F1 (the editor's help; the editor
// maps it to its help key, and the Help button types it), and, while
// the loop stands on a toggle, Space.  Up is alerted on a toggle and on a
// menu right after one, and moves back one field from there, so that
// leaving a toggle always comes back here and Space is never taken from
// an entry field.  The pointer is shown while a pass waits.
#include <optional>
#include <string>
#include <vector>

#include "editor/dialog.h"
#include "editor/editor.h"
#include "editor/session.h"
#include "runtime/key_codes.h"

namespace editor {

namespace {

enum Button { kHelp = 1, kOk, kCancel };

const DialogToggle* toggleOf(std::span<const DialogToggle> toggles, int field) {
    for (const DialogToggle& t : toggles)
        if (t.field == field) return &t;
    return nullptr;
}

void flip(const DialogToggle& t) {
    bind::StrRef state = t.state;
    state = state.clipped().empty() ? "X" : "";
}

}  // namespace

void Editor::mouseShow() { bind::Routine(host_.binder(), "MOUSESHOW")(); }
void Editor::mouseHide() { bind::Routine(host_.binder(), "MOUSEHIDE")(); }

void Editor::drawToggle(rt::ScreenRef dialog, const DialogToggle& t) {
    const std::optional<rt::Rect> r = rt().screens().stack.screenRect(dialog.id());
    if (!r) return;
    const mouse::MouseGroup& mg = g().mouse;
    const std::string indicator = t.state.clipped().empty() ? mg.CHECKOFF.str() : mg.CHECKON.str();
    rt::TextScreen& screen = rt().screen();
    for (size_t i = 0; i < indicator.size(); ++i) {
        const int row = r->row + t.row - 1, col = r->col + t.col - 1 + int(i);
        rt::Cell c = screen.cell(row, col);
        c.ch = uint8_t(indicator[i]);
        screen.put(row, col, c);
    }
}

void Editor::runDialog(rt::ScreenRef dialog, bind::StrRef zones, std::span<const DialogToggle> toggles) {
    calls();
    g().ed.EDITRESULT = 1;
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    mouse::MouseGroup& mg = g().mouse;
    stack.open(dialog.id());
    stack.display();
    for (const DialogToggle& t : toggles) drawToggle(dialog, t);
    const int buttons = stack.fieldCount();
    const std::vector<rt::KeyRange> callerAlerts = loop.alerts();
    const std::string helpWindow = rt().helpWindow();
    auto help = [&] {
        rt().setHelpFile(helpFileName());
        rt().setHelpWindow(kHelpWindow);
        rt().showHelp();
        rt().setHelpWindow(helpWindow);
    };

    int button = 0;
    while (button != kOk && button != kCancel) {
        button = 0;
        boxZones(dialog, zones);
        mg.HOTKIND = 0;
        const int at = loop.nextField();
        const bool onToggle = toggleOf(toggles, at) != nullptr;
        loop.clearAlerts();
        loop.alert({{rt::key::FieldClick, rt::key::Cancel}, {rt::key::NamedKey, rt::key::NamedKey},
                    {rt::key::CtrlEnter, rt::key::CtrlEnter}, {rt::key::F1, rt::key::F1}, {kHelpKey, kHelpKey}});
        if (onToggle) loop.alert(' ');
        if (onToggle || (toggleOf(toggles, at - 1) && stack.fieldKind(at) == rt::FieldKind::Menu))
            loop.alert(rt::key::Up);
        // The pointer is shown while the dialog waits (which also puts the
        // mouse library's hooks back after a file was closed) and hidden
        // while it draws.
        mouseShow();
        const rt::AcceptResult r = loop.accept();
        mouseHide();
        const int field = r.field;
        if (r.key == rt::key::Up && r.alert) {
            loop.select(field - 1);
        } else if (r.key == ' ' && r.alert) {
            if (const DialogToggle* t = toggleOf(toggles, field)) {
                flip(*t);
                drawToggle(dialog, *t);
            }
            loop.select(field);
        } else if (r.key == rt::key::FieldClick) {
            // A click (or Alt with a hot letter) on a zone of the dialog.
            stack.update(field);
            const int clicked = mg.HOTKIND;
            if (const DialogToggle* t = toggleOf(toggles, clicked)) {
                flip(*t);
                drawToggle(dialog, *t);
            }
            if (clicked == buttons) button = mg.HOTCLASS;
            if (clicked >= 1 && clicked <= buttons) loop.select(clicked);
            else loop.select(field);
        } else if (r.key == rt::key::CtrlEnter) {
            stack.update(field);
            button = kOk;
        } else if (r.key == rt::key::Cancel || r.key == rt::key::Esc) {
            button = kCancel;
        } else if (r.key == rt::key::F1 || r.key == kHelpKey) {
            help();
            loop.select(field);
        } else if (r.alert) {
            loop.select(field);   // a named key: a click beside every zone
        } else if (field == buttons) {
            button = loop.choice();
        }
        if (button == kHelp) {
            help();
            loop.select(buttons);
        }
    }
    if (button == kOk) g().ed.EDITRESULT = 0;
    loop.clearAlerts();
    loop.alert(callerAlerts);
    stack.close(dialog.id());
}

}  // namespace editor
