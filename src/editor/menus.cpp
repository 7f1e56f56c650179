// The editor's pull-down menus QVEFILE, QVEEDIT and QVETOOLS.  A menu runs
// no command itself: the item chosen types its command's key through
// QVRUN ("_" + keystroke word + ".COM"), and the editor's main loop takes
// it like a typed key, so an item and its key hint always do the same.
#include <algorithm>
#include <array>
#include <string>

#include "editor/editor.h"
#include "editor/menu_zones.h"
#include "editor/session.h"
#include "runtime/key_codes.h"

namespace editor {

namespace {

struct MenuEntry {
    const char* item;
    const char* hint;
    int word;   // the keystroke word typed (scan code x 256 + character)
};

struct Menu {
    int barCol;   // the bar word's column: the window opens under it
    int height, width;
    std::vector<MenuEntry> entries;
};

constexpr uint8_t kMenuAttr = 0x70;
// The menu window's one field, its items' list.
constexpr int kMenuField = 1;
// The part of the mouse control group each pass starts without: the last
// key and the zone hit.
constexpr size_t kHitBytes = 31;

// The one table of the three menus, in bar order.
const std::array<Menu, 3>& menus() {
    static const std::array<Menu, 3> kMenus{{
        {3, 9, 26,
         {{"Done", "Ctrl-\x11\xD9", 7178},
          {"Open", "Ctrl-O", 6159},
          {"Undo Changes", "Ctrl_U", 5653},
          {"Get File", "Ctrl-G", 8711},
          {"Write", "Ctrl-W", 4375},
          {"Print", "Ctrl-P", 6416},
          {"Exit", "Ctrl-Esc", rt::key::Cancel}}},
        {9, 8, 33,
         {{"Cut", "Shift-Del or Ctrl-X", 11544},
          {"Paste", "Shift-Ins or Ctrl-V", 12054},
          {"Copy", "Ctrl-C", 11779},
          {"Search and Replace", "Ctrl-S", 7955},
          {"Bullet", "Ctrl-B", 12290},
          {"Bullet Parameters", "Ctrl-K", 9483}}},
        {15, 6, 30,
         {{"Spell Check", "Ctrl-Z", 11290},
          {"Search and Replace", "Ctrl-S", 7955},
          {"Get Token", "Ctrl-T", 5140},
          {"Set Margins", "Ctrl-A", 7681}}},
    }};
    return kMenus;
}

// One item line: the item at the left, its key hint at the right.
std::string itemLine(const MenuEntry& e, int width) {
    std::string line = std::string(" ") + e.item;
    const std::string hint = std::string(e.hint) + " ";
    const size_t room = size_t(width - 2);
    if (line.size() + hint.size() < room) line += std::string(room - line.size() - hint.size(), ' ');
    return (line + hint).substr(0, room);
}

// The menu's mouse zones, relative to its window: each item's line is a
// zone of the menu field whose class is the item's number, so a click on
// it tells which item it was.
std::string menuZones(const Menu& menu) {
    std::string list;
    for (size_t i = 0; i < menu.entries.size() && i < size_t(kMostMenuItems); ++i)
        list += {char(i + 2), char(2), char(kMenuField), char(i + 1), char(1), char(menu.width - 2)};
    return list;
}

}  // namespace

void Editor::declareMenus() {
    for (size_t m = 0; m < menus().size(); ++m) {
        const Menu& menu = menus()[m];
        rt::ScreenDecl d;
        d.row = 2;
        d.col = menu.barCol;
        d.height = menu.height;
        d.width = menu.width;
        d.attr = kMenuAttr;
        d.boxes = {{1, 1, menu.height, menu.width, rt::FrameStyle::Single, {}}};
        std::vector<rt::MenuItem> items;
        for (size_t i = 0; i < menu.entries.size(); ++i)
            items.push_back({int(i) + 2, 2, itemLine(menu.entries[i], menu.width)});
        d.fields = {rt::FieldDecl::menu(std::move(items), g().ed.MENUITEM.ref())};
        menus_[m] = rt().structures().declareScreen(d);
    }
}

void Editor::qvefile(bind::Activation& a) { pullDown(0, a); }
void Editor::qveedit(bind::Activation& a) { pullDown(1, a); }
void Editor::qvetools(bind::Activation& a) { pullDown(2, a); }

// While the menu is up its items are the mouse library's zones: a click on
// one chooses it; a click anywhere else makes the library close the menu
// (with Esc) and hand the click on to the screen below.
void Editor::pullDown(int m, bind::Activation& a) {
    calls();
    mouse::MouseGroup& mg = g().mouse;
    mg.HOTNAME = "";
    if (mg.HOTROW == 0) return;   // no bar word selected
    const Menu& menu = menus()[size_t(m)];
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    // The bar starts on the item chosen last time.
    g().ed.MENUITEM = int16_t(std::max(1, lastItem_[m]));
    stack.open(menus_[m].id());
    stack.display();
    mg.POPUPMODE = 1;
    MenuVars own = a.locals<MenuVars>();
    own.HOTLIST = menuZones(menu);
    const rt::Rect at = stack.screenRect(menus_[m].id()).value_or(rt::Rect{2, menu.barCol, menu.height, menu.width});
    // These keys end the menu's accept; the caller's alert keys come back.
    const std::vector<rt::KeyRange> callers = loop.alerts();
    loop.clearAlerts();
    const int dragKey = mg.DRAGKEY;
    loop.alert(8);
    loop.alert(dragKey);
    loop.alert(rt::key::Esc);
    loop.alert(rt::key::Left, rt::key::Right);
    loop.alert(rt::key::FieldClick);
    int chosen = 0;
    for (;;) {
        rt().memory().fill(mg.address(), 0, kHitBytes);
        calls().setClmGroup(own.HOTLIST, at.row, at.col);
        loop.select(kMenuField);
        const rt::AcceptResult r = loop.accept();
        if (r.key == rt::key::Esc || r.key == rt::key::Cancel || r.key == rt::key::CtrlEsc) break;
        if (r.key == rt::key::FieldClick) {
            if (mg.HOTKIND != kMenuField) continue;   // a click on the frame
            chosen = mg.HOTCLASS;
            break;
        }
        if (r.key == rt::key::Left || r.key == rt::key::Right) {
            // The mouse library opens the bar's neighbouring menu.
            stack.close(menus_[m].id());
            calls().panMenu(r.key);
            mg.REDRAWREQUEST = 1;
            break;
        }
        if (r.key == dragKey) {   // start again on the first item
            g().ed.MENUITEM = 1;
            stack.display();
            continue;
        }
        chosen = mg.HOTCLASS != 0 ? int(mg.HOTCLASS) : loop.choice();
        break;
    }
    stack.close(menus_[m].id());
    loop.clearAlerts();
    loop.alert(callers);
    mg.POPUPMODE = 0;
    // A number outside the menu types nothing.
    if (chosen < 1 || chosen > int(menu.entries.size())) return;
    calls().ghostLast();
    lastItem_[m] = chosen;
    calls().run("_" + std::to_string(menu.entries[size_t(chosen) - 1].word) + ".COM");
}

}  // namespace editor
