// What the program declares about its modules and routines, from which the
// program image (procedure table, references, module images) is built at
// start-up.  The declarations are the program's; their order is the
// table's order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "binding/kinds.h"

namespace bind {

class Activation;
class ExtensionCall;

// A declared parameter of a procedure.
struct ParamDecl {
    Kind kind = Kind::String;
    bool byAddress = false;
    uint16_t length = 0;     // strings and groups passed by value: their declared length
    bool anyKind = false;    // by address: takes a variable of any kind (an untyped parameter)
};

using ProcedureBody = std::function<void(Activation&)>;

struct ProcedureDecl {
    std::string name;                 // upper case, at most 12 characters
    std::vector<ParamDecl> params;
    std::optional<Kind> result;       // set for a function
    ProcedureBody body;               // empty: listed but not in this build
};

// A procedure module (EDITDEM, EDITD-01 ...): one or more procedures that
// share the module's data area.
struct ProcedureModuleDecl {
    std::string file;                 // "EDITDEM", "EDITD-01"
    uint16_t dataSize = 0;            // bytes of the module's own variables
    std::vector<ProcedureDecl> procedures;
};

using ExtensionBody = std::function<void(ExtensionCall&)>;

struct ExtensionRoutineDecl {
    std::string name;
    bool function = false;
    std::vector<SlotType> slots;
    ExtensionBody body;               // empty: listed but not in this build
};

// An extension module (QVSPELL.BIN ...): native routines with a name table
// of parameter slots, loaded at a paragraph boundary.
struct ExtensionModuleDecl {
    std::string file;                 // "QVSPELL.BIN"
    uint16_t dataSize = 0;            // bytes of the module's own data after its name table
    std::vector<ExtensionRoutineDecl> routines;
};

using ModuleDecl = std::variant<ProcedureModuleDecl, ExtensionModuleDecl>;

}  // namespace bind
