// The editor's pull-down menus QVEFILE, QVEEDIT and QVETOOLS.  A menu runs
// no command itself: the item chosen types its command's key through
// QVRUN ("_" + keystroke word + ".COM"), and the editor's main loop takes
// it like a typed key, so an item and its key hint always do the same.
// The items are mouse zones (a click chooses one) and each item's first
// letter is its hot letter (typed, with or without Alt, it chooses the
// item, or moves the bar when several items share it).
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "binding/routine.h"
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
// The private key code 8 also ends the menu's accept, choosing the item
// under the bar as Enter does.
constexpr int kChooseKey = 8;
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

// The items' mouse zones all belong to the menu's one field; a zone's
// class is its item's number.
constexpr int kItemsField = 1;
// Item i stands on the window's row i + 1; its text (a blank, then the
// item) from column 2, its hot letter, the item's first, in column 3.
constexpr int kFirstItemRow = 2, kItemCol = 2, kHotLetterCol = 3;

// The items as mouse zones (row, column, kind, class, height, width,
// relative to the window), written into `own`; the list is as long as
// the menu has items.
bind::StrRef itemZones(vpc::Memory& memory, const Menu& menu, bind::StrRef own) {
    std::string list;
    for (size_t i = 0; i < menu.entries.size() && i < size_t(kMostMenuItems); ++i)
        list += {char(kFirstItemRow + int(i)), char(kItemCol), char(kItemsField), char(i + 1), char(1),
                 char(menu.width - 2)};
    own = list;
    return bind::StrRef(memory, own.address(), uint16_t(std::min<size_t>(list.size(), own.length())));
}

// The item whose line holds the screen cell (row, column), 0 for none.
int itemAt(const Menu& menu, const rt::Rect& window, int row, int col) {
    const int item = row - window.row + 1 - kFirstItemRow + 1;
    const int first = window.col + kItemCol - 1, last = first + menu.width - 3;
    if (item < 1 || item > int(menu.entries.size()) || col < first || col > last) return 0;
    return item;
}

// The hot letters' cells, (row, column) pairs relative to the window.
std::string hotLetters(const Menu& menu) {
    std::string cells;
    for (size_t i = 0; i < menu.entries.size(); ++i) cells += {char(kFirstItemRow + int(i)), char(kHotLetterCol)};
    return cells;
}

// A letter key, upper-cased (Alt with a letter comes as the plain letter
// while a pull-down is open).
std::optional<int> letterKey(int k) {
    if (k >= 'A' && k <= 'Z') return k;
    if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
    return std::nullopt;
}

// What a hot letter does: the item it names (0 for none) and whether
// typing it chooses that item.  A letter of one item chooses it; a letter
// several items share moves the bar to the next of them after item
// `current`, wrapping round.
struct LetterHit {
    int item = 0;
    bool chooses = false;
};

LetterHit byHotLetter(const Menu& menu, int letter, int current) {
    std::vector<int> items;
    for (size_t i = 0; i < menu.entries.size(); ++i)
        if (std::toupper(uint8_t(menu.entries[i].item[0])) == letter) items.push_back(int(i) + 1);
    if (items.empty()) return {};
    if (items.size() == 1) return {items.front(), true};
    for (int item : items)
        if (item > current) return {item, false};
    return {items.front(), false};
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
            items.push_back({kFirstItemRow + int(i), kItemCol, itemLine(menu.entries[i], menu.width)});
        d.fields = {rt::FieldDecl::menu(std::move(items), g().ed.MENUITEM.ref())};
        menus_[m] = rt().structures().declareScreen(d);
    }
}

void Editor::qvefile(bind::Activation& a) { pullDown(0, a); }
void Editor::qveedit(bind::Activation& a) { pullDown(1, a); }
void Editor::qvetools(bind::Activation& a) { pullDown(2, a); }

// One pull-down menu: opened under its bar word, its items as mouse zones
// and their first letters in the hot colour, run through ACCEPT_TEST until
// an item is chosen (Enter, a click on it, its letter) or the menu is left
// (Esc, the cancel key, a click outside it: the mouse library then types
// Esc and hands the click on to the screen below, so a click on another
// bar word opens that menu).
void Editor::pullDown(int m, bind::Activation& a) {
    calls();
    mouse::MouseGroup& mg = g().mouse;
    mg.HOTNAME = "";
    if (mg.HOTROW == 0) return;   // no bar word selected
    const Menu& menu = menus()[size_t(m)];
    const rt::ScreenRef window = menus_[m];
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    // The bar starts on the item chosen last time.
    g().ed.MENUITEM = int16_t(std::max(1, lastItem_[m]));
    stack.open(window.id());
    stack.display();
    mg.POPUPMODE = 1;
    const bind::StrRef zones = itemZones(rt().memory(), menu, a.locals<MenuVars>().HOTLIST);
    const rt::Rect at = stack.screenRect(window.id()).value_or(rt::Rect{2, menu.barCol, menu.height, menu.width});
    const bind::Routine hilightMenu(host_.binder(), "HILIGHTMENU"), persistMenu(host_.binder(), "PERSISTMENU");
    const bind::Function<int> acceptTest(host_.binder(), "ACCEPT_TEST");
    // These keys end the menu's accept (ACCEPT_TEST adds its own: the
    // mouse's keys, Ctrl-Enter, Ctrl-Esc); the caller's come back after.
    const std::vector<rt::KeyRange> callers = loop.alerts();
    loop.clearAlerts();
    const int dragKey = mg.DRAGKEY;
    loop.alert(kChooseKey);
    loop.alert(dragKey);
    loop.alert(rt::key::Esc);
    loop.alert(rt::key::Left, rt::key::Right);
    loop.alert('A', 'Z');
    loop.alert('a', 'z');
    int chosen = 0;
    for (;;) {
        rt().memory().fill(mg.address(), 0, kHitBytes);
        calls().setClmGroup(zones, at.row, at.col);
        hilightMenu(hotLetters(menu), window);
        persistMenu(zones, window, kItemsField, loop.choice());
        loop.select(kItemsField);
        // No earlier choice, so the idle procedure colours the hot letters
        // at once.
        const int result = acceptTest(bind::Arg::omitted(), bind::Arg::omitted(), bind::Arg::omitted(), 1);
        const int k = mg.KEY;
        if (result == 1 || k == rt::key::Esc) break;   // left: nothing is typed
        if (result == 2) continue;
        if (k == rt::key::Left || k == rt::key::Right) {
            // The mouse library opens the bar's neighbouring menu.
            stack.close(window.id());
            calls().panMenu(k);
            mg.REDRAWREQUEST = 1;
            break;
        }
        if (k == dragKey) {   // start again on the first item
            g().ed.MENUITEM = 1;
            stack.display();
            continue;
        }
        if (k == rt::key::FieldClick) {
            // A press on an item chooses it, and so does a release on one
            // (the button pressed on the bar word and let go over the
            // item).  The item is the one under the pointer: a click key
            // without a click (a tap of Alt) chooses nothing.
            chosen = itemAt(menu, at, mg.MOUSEROW, mg.MOUSECOL);
            if (chosen != 0) break;
            continue;
        }
        if (const std::optional<int> letter = letterKey(k)) {
            const LetterHit hit = byHotLetter(menu, *letter, loop.choice());
            if (hit.chooses) {
                chosen = hit.item;
                break;
            }
            if (hit.item != 0) {
                g().ed.MENUITEM = int16_t(hit.item);
                stack.display();
            } else {
                beep();
            }
            continue;
        }
        if (k == rt::key::Enter || k == rt::key::CtrlEnter || k == kChooseKey) {
            chosen = mg.HOTCLASS != 0 ? int(mg.HOTCLASS) : loop.choice();
            break;
        }
        // Other keys (a named key, the look-up key) leave the menu open.
    }
    stack.close(window.id());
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
