// The program's assembly; see program.h.
#include "shell/program.h"

#include "binding/code.h"
#include "mouse/ml2_register.h"
#include "shell/procedure_table.h"

namespace shell {

namespace {

bind::Code programCode(Program&) {
    bind::Code code;
    // Each part registers its routines here, in table order of the parts:
    // (a routine without code stops with error 62).
    mouse::registerMl2(code);
    return code;
}

}  // namespace

Program::Program(vpc::Pc& pc) : host_(pc) {
    host_.build(procedureTable(), programCode(*this), bind::layoutOf<ProgramGlobals>());
    globals_.emplace(host_.globals<ProgramGlobals>());
}

}  // namespace shell
