// The program's assembly; see program.h.
#include "shell/program.h"

#include "binding/code.h"
#include "editor/editor.h"
#include "framework/framework.h"
#include "mouse/hook_modules.h"
#include "mouse/ml2_register.h"
#include "mouse/zulmouse.h"
#include "shell/procedure_table.h"
#include "shell/program_data.h"
#include "shell/shell.h"
#include "spell/dialog.h"
#include "spell/spell_module.h"
#include "winclip/winclip.h"
#include "winclip/wint.h"

namespace shell {

namespace {

// Runs inside Program's constructor, before the globals are bound. The parts therefore receive
// functions that fetch the globals when called; calling one during registration would read an
// empty optional. These functions hold the program by reference, so it must outlive the code.
bind::Code programCode(Program& program) {
    bind::Code code;
    // Each part registers its routines here; a listed routine that no part
    // registers stops with error 62 when called.
    // The library counts the floating arrow's own rows while it runs.
    mouse::registerMl2(code, [&program] { return mouse::arrowRowHeight(program.host().binder()); });
    mouse::registerHookModules(code);
    mouse::registerZulmouse(code);
    winclip::registerWint(code);
    spell::registerSpellModule(code);
    // The shell is made before the framework registers, because the framework's mouse reset
    // callback captures it. Program keeps a share too, which is what Program::shell() returns.
    std::shared_ptr<Shell> shell = registerShell(code, program);
    program.keepShell(shell);
    framework::registerCode(code, framework::Context{program.host(), [&program] {
                                ProgramGlobals& g = program.globals();
                                return framework::GlobalViews{g.MOUSEGROUP, g.FRAMEWORK, g.FORMMSG, g.SHELL.MINMEMORY,
                                                              g.SHELL.ZULWANTED, g.SHELL.ZULGLYPHS, g.KEYNAMES,
                                                              g.COLOURS.RECORD[2].MARKED};
                            }, [shell] { shell->mouseReset(); }, {}});
    // The editor is kept in a variable because the spell dialog below is handed the same object,
    // so it has to be registered first.
    std::shared_ptr<editor::Editor> ed = editor::registerCode(code, program.host(), [&program] {
        ProgramGlobals& g = program.globals();
        return editor::Globals{g.EDITOR, g.MOUSEGROUP, g.HELPFILE, g.WINCLIP};
    });
    winclip::registerWinclip(code, program.host(), [&program] {
        ProgramGlobals& g = program.globals();
        return winclip::ClipGlobals{g.WINCLIP, g.SHELL.INWINDOWS, g.MOUSEGROUP.EMSFRAME};
    });
    spell::registerDialog(code, program.host(), ed, [&program] {
        ProgramGlobals& g = program.globals();
        return spell::DialogGlobals{g.SPELL, g.EDITOR, g.MOUSEGROUP, g.FRAMEWORK};
    }, spell::DialogSettings{kProgramFolder});
    return code;
}

}  // namespace

Program::Program(vpc::Pc& pc, ProgramOptions options) : host_(pc), options_(std::move(options)) {
    // The order matters: programCode collects the registrations, build lays out the image from
    // them, and only then is there global data for globals_ to bind to. The members are all
    // constructed by now, so programCode may already store the shell.
    host_.build(procedureTable(), programCode(*this), bind::layoutOf<ProgramGlobals>());
    globals_.emplace(host_.globals<ProgramGlobals>());
}

}  // namespace shell
