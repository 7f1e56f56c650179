// The demo's information screen ABOUT (a topic of the demo file with its
// memo in the windowed editor), EDITDEMO (the full-screen editor on the
// demo file's record 2) and ABOUT2 (the windowed editor's topic).
//
// A record is written back only in debug mode, only after it was read
// (or added), and not when the user abandoned the editor's changes.
#include "binding/error_codes.h"
#include "runtime/key_codes.h"
#include "runtime/strings.h"
#include "shell/program.h"
#include "shell/shell_parts.h"

namespace shell {

bool Shell::abandoned() { return g().EDITOR.ABANDONED != 0; }

// Reads the topic HOTWORD names; a topic that is not there yet is added
// with a blank memo.  False (after the stop box) when neither worked.
bool Shell::readTopic() {
    rt::FileRef file = declared().demoFile;
    s().DEMO.NAME = rt::leftJustify(rt::upper(g().MOUSEGROUP.HOTWORD.str()));
    int rc = file->get(*file->key(kNameKey));
    if (rc == bind::err::RecordNotFound) {
        const std::string name = s().DEMO.NAME.str();
        file->clearBuffer();
        s().DEMO.NAME = name;
        rc = file->add();
    }
    if (rc == 0) return true;
    rt().stop(rt().errorText());
    return false;
}

void Shell::about(bind::Activation& a) {
    Calls& c = calls();
    ScreenVars own = a.locals<ScreenVars>();
    mouse::MouseGroup mg = g().MOUSEGROUP;
    rt::ScreenStack& stack = rt().screens().stack;
    rt::FieldLoop& loop = rt().screens().loop;
    const rt::ScreenRef screen = declared().aboutScreen;
    rt::FileRef file = declared().demoFile;
    bind::StrRef hotList = s().ABOUTHOT;

    g().EDITOR.EDITRESULT = 1;
    c.openScreen(screen, 0, hotList);
    c.open1File(file);
    const bool haveRecord = readTopic();
    stack.display();

    int doneBefore = 0;
    for (;;) {
        const int keyBefore = mg.KEY;
        beginPass(screen, hotList);
        mg.DIRECTJUMP = 0;
        c.initToggle(hotList);
        c.hilightMenu("");
        if (!(doneBefore != 0 && keyBefore == 0 && loop.fieldUnderCursor() > doneBefore)) stack.update();
        saveToggles(own.TOGGLES);

        if (loop.fieldUnderCursor() == kMemoField) {
            c.qvedit(s().DEMOMEMO.TEXT76, kMemoField, hotList, screen);
            remapTabs();
            if (loop.fieldUnderCursor() < kMemoField) return;
        }
        const int64_t r = c.acceptTest(own.JUMP);
        g().FORMMSG = "";
        if (r == 1) return;
        if (r == 2) continue;
        restoreToggles(own.TOGGLES);
        doneBefore = mg.DONEFIELD;

        if (mg.KEY == rt::key::NamedKey) {
            namedKey(own, false);
            restoreToggles(own.TOGGLES);
            continue;
        }
        if (mg.DONEFIELD == kAboutLastField) {
            own.ASKJUMP = 0;
            if (c.ckJump2Field(own.ASKJUMP) != 0) continue;
            if (mg.DEBUGKEY != 0 && haveRecord && !abandoned() && file->rewrite() != 0) rt().stop(rt().errorText());
            g().EDITOR.EDITRESULT = 0;
            return;
        }
    }
}

void Shell::editDemo() {
    rt::FileRef file = declared().demoFile;
    const bool haveRecord = file->getRecord(kFullScreenRecord) == 0;
    calls().qvedit(s().DEMOMEMO.TEXT79);
    remapTabs();
    if (g().MOUSEGROUP.DEBUGKEY != 0 && haveRecord && !abandoned() && file->rewrite() != 0)
        rt().stop(rt().errorText());
}

void Shell::about2() {
    g().MOUSEGROUP.HOTWORD = kWindowedTopic;
    calls().about();
}

}  // namespace shell
