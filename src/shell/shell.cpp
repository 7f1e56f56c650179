// The shell's registration, its routine references and declarations, and
// the helpers its procedures share; see shell.h.
#include "shell/shell.h"

#include "runtime/strings.h"
#include "shell/program.h"
#include "shell/shell_parts.h"

namespace shell {

using bind::Activation;
using bind::Kind;

// Each member is bound by its name in the procedure table, so a renamed routine must be changed in
// both places. The last three hold what b.reference returns instead of being built from the binder
// and a name like the rest.
Shell::Calls::Calls(bind::Binder& b)
    : wintSetup(b, "WINTSETUP"), wint(b, "WINT"), mouseResetRoutine(b, "MOUSERESET"), mouseExit2(b, "MOUSEEXIT2"),
      mouseShow(b, "MOUSESHOW"), mouseHide(b, "MOUSEHIDE"), checkButton(b, "CHECKBUTTON"),
      setClmGroup(b, "SETCLMGROUP"), keyStuff(b, "KEYSTUFF"), chirp(b, "CHIRP"), rebullet(b, "REBULLET"),
      existFile(b, "EXISTFILE"), zulMouseOn(b, "ZULMOUSE_ON"), zulMouseOff(b, "ZULMOUSE_OFF"), qvExit(b, "QVEXIT"),
      eachSecond(b, "EACHSECOND"), eachMinute(b, "EACHMINUTE"), globalHot(b, "GLOBALHOT"),
      openScreen(b, "OPENSCREEN"), initToggle(b, "INITTOGGLE"), hilightMenu(b, "HILIGHTMENU"),
      open1File(b, "OPEN1FILE"), acceptTest(b, "ACCEPT_TEST"), ckJump2Field(b, "CKJUMP2FIELD"), qvedit(b, "QVEDIT"), spellExit(b, "QVSPELLEXIT"),
      gOpenFiles(b, "G_OPENFILES"), globalHot2(b, "GLOBALHOT2"), mouseAsk(b, "MOUSEASK"), ckzul(b, "CKZUL"),
      qvmain(b, "QVMAIN"), about(b, "ABOUT"), editDemo(b, "EDITDEMO"), about2(b, "ABOUT2"),
      mouseIdle(b.reference("MOUSEIDLE")), mouseExit(b.reference("MOUSEEXIT")), bailout(b.reference("BAILOUT")) {}

// Runs while the parts are still registering, so it only stores the program; the globals cannot be
// used yet.
Shell::Shell(Program& program) : program_(program) {}
// Defined here, where Calls and Declared are complete types, as an owning pointer such as
// unique_ptr needs in order to delete them.
Shell::~Shell() = default;

std::shared_ptr<Shell> registerShell(bind::Code& code, Program& program) {
    // Every body holds the shell, so it lives as long as the code does.
    auto sh = std::make_shared<Shell>(program);
    code.procedure("EDITDEM", {}, [sh](Activation&) { sh->editdem(); });
    code.procedure("G_OPENFILES", {}, [sh](Activation&) { sh->gOpenFiles(); });
    // Answers through its argument: the caller's variable is set to 0. An omitted argument is
    // checked for first, since there is then nothing to write to.
    code.procedure("GLOBALHOT2", {bind::byAddress(Kind::Short)}, [](Activation& a) {
        if (a.passed(1)) a.shortInt(1) = 0;
    });
    // The activation is passed on because secondTick keeps LASTSECOND, the time of the last tick,
    // in these locals.
    code.procedure("MOUSEIDLE", {}, [sh](Activation& a) { sh->mouseIdle(a); }).locals<IdleVars>();
    code.procedure("MOUSEASK", {}, [sh](Activation&) { sh->mouseAsk(); });
    code.procedure("MOUSEEXIT", {}, [sh](Activation&) { sh->mouseExit(); });
    code.procedure("CKZUL", {}, [sh](Activation&) { sh->ckzul(); });
    code.procedure("QVMAIN", {}, [sh](Activation& a) { sh->qvmain(a); }).locals<ScreenVars>();
    code.procedure("ABOUT", {}, [sh](Activation& a) { sh->about(a); }).locals<ScreenVars>();
    code.procedure("EDITDEMO", {}, [sh](Activation&) { sh->editDemo(); });
    code.procedure("ABOUT2", {}, [sh](Activation&) { sh->about2(); });
    return sh;
}

// Looked up on each call instead of being kept, because the shell exists before the image and its
// globals do.
rt::Runtime& Shell::rt() { return program_.host().runtime(); }
ProgramGlobals& Shell::g() { return program_.globals(); }
ShellGlobals& Shell::s() { return program_.globals().SHELL; }

Shell::Calls& Shell::calls() {
    // Made on first use, since the binder is wanted only after the image is built; later calls
    // return the same object.
    if (!calls_) calls_ = std::make_unique<Calls>(program_.host().binder());
    return *calls_;
}

Shell::Declared& Shell::declared() {
    // The file and the screens are declared once, on first use, and their handles kept. The
    // declarations take references into the globals, so the first call must come after those are
    // bound.
    if (!declared_) {
        rt::Structures& st = rt().structures();
        declared_ = std::make_unique<Declared>();
        declared_->demoFile = st.declareFile(demoFileDecl(s().DEMO.ref(), s().DEMOMEMO.ref()));
        declared_->mainScreen = st.declareScreen(mainScreenDecl(g()));
        declared_->aboutScreen = st.declareScreen(aboutScreenDecl(g()));
        declared_->pointerTest = st.declareScreen(pointerTestDecl());
    }
    return *declared_;
}

bool Shell::existFile(const std::string& name) { return calls().existFile(name) != 0; }

void Shell::saveToggles(const bind::ArrayView<bind::Str<1>>& saved) {
    // The array passed in sets how many toggles are copied, counting from 1, so it must not be
    // longer than TOGGLESTATE. Passing the same array to restoreToggles puts exactly those entries
    // back.
    for (long i = 1; i <= saved.count(); ++i) saved[i] = g().MOUSEGROUP.TOGGLESTATE[i].str();
}

void Shell::restoreToggles(const bind::ArrayView<bind::Str<1>>& saved) {
    for (long i = 1; i <= saved.count(); ++i) g().MOUSEGROUP.TOGGLESTATE[i] = saved[i].str();
}

}  // namespace shell
