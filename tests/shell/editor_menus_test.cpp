// The full-screen editor's pull-down menus File, Edit and Tools in the
// demo, through the real mouse library: a click on a bar word opens its
// menu, a click on an item chooses it, a click on another bar word while a
// menu is open switches to that menu, a click outside closes it and then
// acts on the screen below (the text, Exit, Help), and the keys still
// work: Up, Down, Enter, Esc, Left and Right (which open the neighbouring
// menu, whether the menu was opened by a click or with Alt), and the
// items' hot letters, typed alone or with Alt.
#include <gtest/gtest.h>

#include <string>

#include "demo_runner.h"

namespace shelltest {
namespace {

const std::string kEditor = "expect 20 9 \"Full Screen Editor Mode\"\nkey Down Down Enter\n"
                            "expect 1 3 \"File  Edit  Tools\"\n";
// Each menu open, as its first item shows it.
const std::string kFile = "expect 3 3 \"│ Done           Ctrl-◄┘ │\"\n";
const std::string kEdit = "expect 3 9 \"│ Cut       Shift-Del or Ctrl-X │\"\n";
const std::string kTools = "expect 3 15 \"│ Spell Check         Ctrl-Z │\"\n";
// No menu is open: the text shows where the menus stand.
const std::string kClosed = "expect 3 1 \"79 characters wide.  Type anywhere\"\n";
// What the commands the items type show.
const std::string kWriteDialog = "expect 11 15 \"Filename to Write  :\"\n";
const std::string kSearchDialog = "expect 8 31 \"Search and Replace\"\n";
const std::string kMarginsDialog = "expect 9 34 \"Set Margins\"\n";
const std::string kBulletDialog = "expect 8 32 \"Bullet Parameters\"\n";
const std::string kAbandon = "expect 11 32 \"Abandon Changes?\"\n";
const std::string kDemoMenu = "expect 20 9 \"Full Screen Editor Mode\"\n";
const std::string kHelp = "expect 4 9 \"Type to insert text; words wrap at the right margin and the\"\n";

struct Case {
    const char* what;
    std::string script;   // after the editor has opened
};

void runCases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        DemoDir dir;
        const Outcome o = runDemo(dir, kEditor + c->script);
        EXPECT_EQ(o.status, 0) << c->what << "\n" << o.out << o.err << o.lastError;
    }
}

TEST(EditorMenus, EachMenuOpensByClickWithItsHotLettersInRed) {
    const Case cases[] = {
        // The bar stands on the first item (black, its letter red on
        // black); the other items' letters are red on grey.
        {"File", "click 1 4\n" + kFile + "expect-attr 3 5 1 04\nexpect-attr 4 5 1 74\nexpect-attr 9 5 1 74\n"},
        {"Edit", "click 1 10\n" + kEdit + "expect-attr 3 11 1 04\nexpect-attr 8 11 1 74\n"},
        {"Tools", "click 1 17\n" + kTools + "expect-attr 3 17 1 04\nexpect-attr 6 17 1 74\n"},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST(EditorMenus, AClickOnAnItemChoosesItAndClosesTheMenu) {
    const Case cases[] = {
        {"File, Write", "click 1 3\n" + kFile + "click 7 8\n" + kWriteDialog},
        {"File, Done", "click 1 3\n" + kFile + "click 3 20\n" + kDemoMenu},
        {"File, Exit after a change", "type \"x\"\nclick 1 3\nclick 9 6\n" + kAbandon},
        {"Edit, Search and Replace", "click 1 9\n" + kEdit + "click 6 12\n" + kSearchDialog},
        {"Edit, Bullet Parameters", "click 1 9\nclick 8 30\n" + kBulletDialog},
        {"Tools, Set Margins", "click 1 15\n" + kTools + "click 6 18\n" + kMarginsDialog},
        // Pressed on the bar word, let go over an item: that item.
        {"File, drag to Write", "press left 1 3\nmouse 4 6\nmouse 7 6\nrelease left 7 6\nwait 0.2\n" + kWriteDialog},
        {"Edit, drag to Search and Replace", "press left 1 10\nmouse 6 14\nrelease left 6 14\nwait 0.2\n" + kSearchDialog},
        // Let go on the bar again: the menu stays open.
        {"File, let go on the bar", "press left 1 3\nrelease left 1 4\nwait 0.2\n" + kFile},
        // The bar does not matter: the item clicked is the one chosen.
        {"Tools, bar moved, Set Margins clicked", "click 1 15\nkey Down\nclick 6 18\n" + kMarginsDialog},
        // A menu opens on the item chosen last.
        {"Tools again", "click 1 15\nclick 6 18\n" + kMarginsDialog + "key Esc\nclick 1 15\nexpect-attr 6 17 1 04\n"},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST(EditorMenus, AClickOutsideClosesTheMenuAndActsOnTheScreenBelow) {
    const Case cases[] = {
        {"File, then Edit on the bar", "click 1 3\n" + kFile + "click 1 9\n" + kEdit +
                                           "expect 3 1 \"79 chara│ Cut\"\n"},
        {"Edit, then Tools on the bar", "click 1 9\nclick 1 15\n" + kTools},
        {"Tools, then File on the bar", "click 1 15\nclick 1 3\n" + kFile},
        {"File, then Edit, then an Edit item", "click 1 3\nclick 1 9\nclick 6 12\n" + kSearchDialog},
        // The click in the text puts the cursor there; nothing is typed.
        {"File, then the text", "click 1 3\nclick 12 40\n" + kClosed +
                                    "expect-cursor 12 40\nexpect 2 1 \"Welcome to\"\n"},
        {"Edit, then beside it", "click 1 9\nclick 4 5\n" + kClosed + "expect-cursor 4 5\n"},
        {"File, then Exit on the bar after a change", "type \"x\"\nclick 1 3\nclick 1 70\n" + kAbandon},
        {"File, then Exit on the bar, no change", "click 1 3\nclick 1 70\n" + kDemoMenu},
        {"File, then Help on the bar", "click 1 3\nclick 1 76\n" + kHelp + "key Esc\n" + kClosed},
        // The right button is the cancel key: the menu closes.
        {"File, right click on an item", "click 1 3\nclick right 5 6\n" + kClosed + "expect 2 1 \"Welcome to\"\n"},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST(EditorMenus, KeysAndHotLettersStillWork) {
    const Case cases[] = {
        {"Alt-F, Down to Write, Enter", "key Alt-F\n" + kFile + "key Down*4 Enter\n" + kWriteDialog},
        {"Alt-F, Esc types nothing", "key Alt-F\nkey Esc\n" + kClosed + "expect 2 1 \"Welcome to\"\nexpect-cursor 2 1\n"},
        {"Alt-E, Right: Tools", "key Alt-E\n" + kEdit + "key Right\n" + kTools},
        {"File, w", "click 1 3\nkey w\n" + kWriteDialog},
        {"File, W", "click 1 3\nkey W\n" + kWriteDialog},
        {"File, Alt-W", "key Alt-F\nkey Alt-W\n" + kWriteDialog},
        {"Tools, Alt-G: the only G", "key Alt-T\nkey Alt-G\n" + kClosed},
        // Letters that several items share move the bar from one to the
        // next; Enter then chooses.
        {"Edit, b b Enter", "key Alt-E\nkey b\nexpect-attr 7 11 1 04\nkey b\nexpect-attr 8 11 1 04\nkey Enter\n" +
                                kBulletDialog},
        {"Tools, s s s wraps", "key Alt-T\nkey s s s\nexpect-attr 3 17 1 04\nkey s\nexpect-attr 4 17 1 04\n"
                               "key s s\nexpect-attr 3 17 1 04\nkey Esc\n" + kClosed},
        // A tap of Alt chooses nothing (the menu has no buttons to walk).
        {"File, a tap of Alt", "click 1 3\nhold Alt\nrelease Alt\nwait 0.2\n" + kFile + "expect-attr 3 5 1 04\n"},
        // A letter no item has beeps; the menu stays.
        {"File, z", "click 1 3\nkey z\nexpect-beep\n" + kFile + "key Esc\n" + kClosed},
    };
    runCases(std::begin(cases), std::end(cases));
}

TEST(EditorMenus, LeftAndRightOpenTheNeighbouringMenuHoweverTheMenuWasOpened) {
    const Case cases[] = {
        {"Alt-F, Right: Edit", "key Alt-F\nkey Right\n" + kEdit},
        {"File clicked, Right: Edit", "click 1 3\n" + kFile + "key Right\n" + kEdit},
        {"Edit clicked, Left: File", "click 1 10\n" + kEdit + "key Left\n" + kFile},
        {"Tools clicked, Left: Edit", "click 1 16\n" + kTools + "key Left\n" + kEdit},
        {"File clicked, Right Right: Tools", "click 1 3\nkey Right\n" + kEdit + "key Right\n" + kTools},
        // The click counts, not a bar word chosen with Alt before it.
        {"Alt-T, Esc, File clicked, Right: Edit", "key Alt-T\n" + kTools + "key Esc\n" + kClosed + "click 1 3\n" +
                                                      kFile + "key Right\n" + kEdit},
        // A menu opened by a click on another bar word while one was open.
        {"File, Tools clicked, Left: Edit", "click 1 3\nclick 1 15\n" + kTools + "key Left\n" + kEdit},
        // Past Tools the bar word is Exit, a key of its own: it is
        // highlighted for Enter, and Esc leaves it.
        {"Tools clicked, Right: Exit highlighted", "click 1 15\nkey Right\n" + kClosed +
                                                       "expect-attr 1 69 4 3F\nkey Esc\n" + kClosed},
    };
    runCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace shelltest
