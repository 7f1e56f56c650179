// The demo program's own procedures: the start-up EDITDEM with its
// companions G_OPENFILES, GLOBALHOT2, MOUSEIDLE, MOUSEASK and MOUSEEXIT,
// the demo menu QVMAIN, the information screen ABOUT, the full-screen
// demo EDITDEMO, ABOUT2 and the pointer test CKZUL.
//
// One Shell lives for the program's run; its registration owns it.  Its
// state is the program's globals in the PC's memory; the object holds
// only the routine references and the screens and data file it declares,
// both made on first use (the image is built after the code is
// registered).  The decisions that need no PC are plain functions
// (environment.h, idle_clock.h) with tables of unit cases.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "binding/activation.h"
#include "binding/arrays.h"
#include "binding/code.h"
#include "runtime/program_host.h"
#include "runtime/structures.h"
#include "shell/program_globals.h"

namespace shell {

class Program;
struct ScreenVars;

class Shell {
public:
    explicit Shell(Program& program);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // ---- the procedures ----
    void editdem();
    void gOpenFiles();
    void mouseIdle(bind::Activation& a);
    void mouseAsk();
    void mouseExit();
    void qvmain(bind::Activation& a);
    void about(bind::Activation& a);
    void editDemo();
    void about2();
    void ckzul();
    // The program's second way in: the full-screen editor on the text file
    // the command line named, instead of the demo menu (edit_file.cpp).
    // fileFits runs before anything is shown and allocates the line array;
    // false when the file cannot fit (the program then ends at once).
    bool fileFits();
    void editFile();

    // Start-up steps 1 and 2: the register block bound to WINT, and
    // INWINDOWS, INOS2 and INDESQVIEW from what the interrupts answer.
    void detectEnvironment();
    // MOUSERESET with the program's five arguments (at start, at the end,
    // and after another program ran).
    void mouseReset();

private:
    struct Calls;
    struct Declared;

    void startPointer();
    // Tab arrives as Down and Shift-Tab as Up for the whole run; the
    // editor takes its own keys while it runs, so its callers map them
    // again when it returns.
    void remapTabs();
    void secondTick(bind::Activation& a);
    void releaseTimeSlice();
    bool existFile(const std::string& name);
    void beginPass(rt::ScreenRef screen, bind::StrRef hotList);
    bool namedKey(ScreenVars own, bool topicWords);
    int zoneByte(int zone, int byte);
    int menuItemZone(int item);
    void restoreToggles(const bind::ArrayView<bind::Str<1>>& saved);
    void saveToggles(const bind::ArrayView<bind::Str<1>>& saved);
    bool readTopic();
    bool abandoned();

    rt::Runtime& rt();
    ProgramGlobals& g();
    ShellGlobals& s();
    Calls& calls();
    Declared& declared();

    Program& program_;
    std::unique_ptr<Calls> calls_;
    std::unique_ptr<Declared> declared_;
};

// Registers the shell's procedures with the program's code; the shell
// lives as long as the code and whoever keeps the pointer.
std::shared_ptr<Shell> registerShell(bind::Code& code, Program& program);

}  // namespace shell
