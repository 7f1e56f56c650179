// The program's modules and routines, in the procedure table's order.
//
// The table lists every procedure module and extension module of the
// program, whether or not its code is in this build: a call to a routine
// without code stops with a run-time error naming it, so nothing pretends
// to work.  Each later part of the program supplies the bodies (and the
// parameter declarations) of its own routines through `ProgramCode`.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "binding/declarations.h"

namespace shell {

// Code for routines of the table, by routine name.  A procedure's entry
// brings its parameters and result kind with its body.
struct ProgramCode {
    struct Procedure {
        std::vector<bind::ParamDecl> params;
        std::optional<bind::Kind> result;
        bind::ProcedureBody body;
    };
    std::map<std::string, Procedure, std::less<>> procedures;
    std::map<std::string, bind::ExtensionBody, std::less<>> extensions;
    // Bytes of each procedure module's own data area, by module name.
    std::map<std::string, uint16_t, std::less<>> moduleData;
    std::map<std::string, uint16_t, std::less<>> extensionData;
};

// The declarations in table order, with whatever code `code` supplies.
std::vector<bind::ModuleDecl> procedureTable(const ProgramCode& code = {});

// The routine names in table order (for checks and documentation).
std::vector<std::string> routineNames();

}  // namespace shell
