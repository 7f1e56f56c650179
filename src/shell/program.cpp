// The program's assembly; see program.h.
#include "shell/program.h"

#include "binding/code.h"
#include "editor/editor.h"
#include "shell/procedure_table.h"

namespace shell {

namespace {

bind::Code programCode(Program& program) {
    bind::Code code;
    // Each part registers its routines here, in table order of the parts;
    // a routine nobody registers stops with error 62.
    editor::registerCode(code, program.host(), [&program] {
        ProgramGlobals& g = program.globals();
        return editor::Globals{g.EDITOR, g.MOUSEGROUP, g.HELPFILE};
    });
    return code;
}

}  // namespace

Program::Program(vpc::Pc& pc) : host_(pc) {
    host_.build(procedureTable(), programCode(*this), bind::layoutOf<ProgramGlobals>());
    globals_.emplace(host_.globals<ProgramGlobals>());
}

}  // namespace shell
