// QVMAIN, the demo menu: an explanatory screen with the two ways to run
// the editor as a menu and five button words.  It stays on the call stack
// for the whole run; the program ends when it returns.
#include "runtime/key_codes.h"
#include "runtime/strings.h"
#include "shell/program.h"
#include "shell/shell_parts.h"

namespace shell {

namespace {

// The hot letters of the two menu items (row, column), for HILIGHTMENU.
constexpr char kMenuHotLetters[] = "\x14\x09\x14\x2F";
constexpr int kFullScreenItem = 1, kWindowedItem = 2;
// The part of MOUSEGROUP each pass starts afresh: the key, the hot-zone
// hit and its class, the mouse position and the words up to offset 30.
constexpr uint32_t kFreshBytes = 31;

// The bytes of a zone record.
constexpr int kZoneRow = 1, kZoneCol = 2, kZoneKind = 3, kZoneClass = 4, kZoneWidth = 6;
constexpr int kMenuItemKind = 3;

}  // namespace

int Shell::zoneByte(int zone, int byte) { return s().MAINZONES[long((zone - 1) * kZoneBytes + byte)]; }

// The demo menu's zone of menu item `item` (its kind is the menu item's,
// its class the item number); 0 for none.
int Shell::menuItemZone(int item) {
    for (int z = 1; z <= kMainZones; ++z)
        if (zoneByte(z, kZoneKind) == kMenuItemKind && zoneByte(z, kZoneClass) == item && item != 0) return z;
    return 0;
}

// The start of a pass of the demo menu and the information screen: no
// alert keys, the fields shown, the screen's size and hot list given to
// the mouse library, the last hit forgotten.
void Shell::beginPass(rt::ScreenRef screen, bind::StrRef hotList) {
    rt::ScreenStack& stack = rt().screens().stack;
    mouse::MouseGroup mg = g().MOUSEGROUP;
    rt().screens().loop.clearAlerts();
    stack.display();
    const rt::Rect r = *stack.screenRect(screen.id());
    mg.SCREENHEIGHT = int16_t(r.height);
    mg.SCREENWIDTH = int16_t(r.width);
    calls().setClmGroup(hotList, r.row, r.col);
    rt().memory().fill(mg.KEY.address(), 0, kFreshBytes);
    mg.NOESCCANCEL = 0;
}

// A named key (a button word or its Alt letter): the user exits may take
// it, then, on the demo menu, the three topic words open their topic.
// True when something handled it.
bool Shell::namedKey(ScreenVars own, bool topicWords) {
    Calls& c = calls();
    rt::FieldLoop& loop = rt().screens().loop;
    framework::FrameworkGlobals& form = g().FRAMEWORK;
    own.SAVEDEXIT = int16_t(form.EXITSTATE);
    own.HANDLED = 0;
    c.globalHot2(own.HANDLED);
    own.HANDLEDBYHOOK = int16_t(own.HANDLED);
    c.globalHot(own.HANDLEDBYHOOK);
    own.HANDLED = int16_t(int32_t(own.HANDLEDBYHOOK) != 0 ? 1 : 0);
    const std::string word = g().MOUSEGROUP.HOTWORD.clipped();
    if (topicWords)
        for (const char* topic : kTopicWords)
            if (word == topic) {
                c.about();
                own.HANDLED = 1;
            }
    loop.select(loop.field());
    form.EXITSTATE = int16_t(own.SAVEDEXIT);
    if (own.HANDLED == 0) c.chirp();
    return own.HANDLED != 0;
}

void Shell::qvmain(bind::Activation& a) {
    Calls& c = calls();
    ScreenVars own = a.locals<ScreenVars>();
    mouse::MouseGroup mg = g().MOUSEGROUP;
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    const rt::ScreenRef screen = declared().mainScreen;
    bind::StrRef hotList = s().MAINHOT;

    c.openScreen(screen, 0, hotList);
    // Each run of the menu looks for the dictionary afresh.
    g().SPELL.SPELLPATH = "";

    for (;;) {
        beginPass(screen, hotList);
        const int zone = menuItemZone(own.CHOICE);
        if (loop.fieldUnderCursor() == kMainMenuField && zone != 0) {
            // HOTNAME: the words shown at the remembered item's zone.
            const rt::Rect r = *stack.screenRect(screen.id());
            std::string text;
            for (int i = 0; i < zoneByte(zone, kZoneWidth); ++i)
                text += char(rt().screen().cell(r.row + zoneByte(zone, kZoneRow) - 1,
                                                r.col + zoneByte(zone, kZoneCol) - 1 + i).ch);
            mg.HOTNAME = text;
        }
        c.initToggle(hotList);
        c.hilightMenu(std::string(kMenuHotLetters, 4), screen);
        stack.update();
        saveToggles(own.TOGGLES);

        const int64_t r = c.acceptTest(own.JUMP, bind::Arg::omitted(), bind::Arg::omitted(), 1);
        if (r == 1) return;
        if (r == 2) continue;
        restoreToggles(own.TOGGLES);
        if (mg.HOTKIND == kMainMenuField && menuItemZone(mg.HOTCLASS) != 0) {
            // A click on an item: the bar goes there, so the item is the
            // one chosen when the walk to the menu completes it.
            s().MAINITEM = int16_t(mg.HOTCLASS);
            stack.display(kMainMenuField);
        }

        if (mg.KEY == rt::key::NamedKey) {
            namedKey(own, true);
            restoreToggles(own.TOGGLES);
            continue;
        }
        switch (int(mg.DONEFIELD)) {
            case 2: loop.select(kMainMenuField); break;
            case kMainMenuField: {
                if (mg.HOTCLASS == 0) mg.HOTCLASS = int16_t(loop.choice());
                const int item = mg.HOTCLASS;
                own.CHOICE = int16_t(item);
                if (item == kFullScreenItem) c.editDemo();
                if (item == kWindowedItem) c.about2();
                break;
            }
            default: break;
        }
    }
}

}  // namespace shell
