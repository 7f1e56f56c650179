// The shell's private pieces: the routines it calls through the procedure
// table, resolved once, and the screens and data file it declares.
#pragma once

#include "binding/arrays.h"
#include "binding/routine.h"
#include "binding/views.h"
#include "runtime/structures.h"
#include "shell/shell.h"

namespace shell {

// MOUSEIDLE's own variable: the time of the last second tick.
struct IdleVars : bind::Group<IdleVars> {
    using Group::Group;
    bind::Long LASTSECOND{this};
};

// QVMAIN's and ABOUT's own variables.
struct ScreenVars : bind::Group<ScreenVars> {
    using Group::Group;
    bind::Short JUMP{this};          // ACCEPT_TEST's jump field
    bind::Short CHOICE{this};        // the menu item last chosen (QVMAIN)
    bind::Short HANDLED{this};       // a named key was handled
    bind::Long HANDLEDBYHOOK{this};  // ... as the user exit's 32-bit slot sees it
    bind::Short SAVEDEXIT{this};     // EXITSTATE kept across a nested screen
    bind::Short ASKJUMP{this};       // CKJUMP2FIELD's flag (ABOUT)
    bind::Array<bind::Str<1>, 32> TOGGLES{this};   // check-box states kept across a nested screen
};

struct Shell::Calls {
    explicit Calls(bind::Binder& b);
    // WINT.BIN
    bind::Routine wintSetup, wint;
    // ML2.BIN
    bind::Routine mouseResetRoutine, mouseExit2, mouseShow, mouseHide, checkButton, setClmGroup, keyStuff, chirp,
        rebullet;
    bind::Function<int64_t> existFile;
    // ZULMOUSE.BIN and the hook modules
    bind::Function<int64_t> zulMouseOn;
    bind::Routine zulMouseOff, qvExit, eachSecond, eachMinute, globalHot;
    // The framework
    bind::Routine openScreen, initToggle, hilightMenu, open1File;
    bind::Function<int64_t> acceptTest, ckJump2Field;
    // The editor and the spell engine
    bind::Routine qvedit, spellExit;
    // The shell's own
    bind::Routine gOpenFiles, globalHot2, mouseAsk, ckzul, qvmain, about, editDemo, about2;
    uint16_t mouseIdle, mouseExit, bailout;   // the idle and exit procedures, the transfer target
};

struct Shell::Declared {
    rt::FileRef demoFile;
    rt::ScreenRef mainScreen, aboutScreen, pointerTest;
};

// The screens, declared as data (screens.cpp).
rt::ScreenDecl mainScreenDecl(ProgramGlobals& g);
rt::ScreenDecl aboutScreenDecl(ProgramGlobals& g);
rt::ScreenDecl pointerTestDecl();

// Fields of the demo menu and the information screen.
inline constexpr int kMainMenuField = 3;
inline constexpr int kMemoField = 2;
inline constexpr int kAboutLastField = 3;

// The named topics the demo menu's buttons open, and the one of menu item 2.
inline constexpr const char* kTopicWords[] = {"PRODUCTS", "SUPPORT", "WINDOWS"};
inline constexpr const char* kWindowedTopic = "ABOUT VORPEX ED";
// The full-screen demo's record.
inline constexpr int kFullScreenRecord = 2;

}  // namespace shell
