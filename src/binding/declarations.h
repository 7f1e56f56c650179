// What the program image is built from: its modules and routines in the
// procedure table's order, with their code, parameters and data layouts.
// The program itself writes these through bind::Code (code.h), which
// joins its registrations with the procedure table and checks them; the
// binder's own tests write them directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "binding/kinds.h"
#include "binding/layout.h"

namespace vpc {
struct Regs;
}

namespace bind {

class Activation;
class ExtensionCall;
class Module;

// A declared parameter of a procedure.
struct ParamDecl {
    Kind kind = Kind::String;
    bool byAddress = false;
    uint16_t length = 0;     // strings and groups passed by value: their declared length
    bool anyKind = false;    // by address: takes a variable of any kind (an untyped parameter)
    bool array = false;      // by address: the caller's array of `kind` elements, with its bounds
};

// The caller's variable of kind `k` (a screen or file: the caller's own).
constexpr ParamDecl byAddress(Kind k) { return ParamDecl{k, true, 0, false, false}; }
// A copy converted to kind `k` (strings and groups: of `length` bytes).
constexpr ParamDecl byValue(Kind k, uint16_t length = 0) { return ParamDecl{k, false, length, false, false}; }
// The caller's array of `k` elements; the callee sees its element length
// and count.
constexpr ParamDecl arrayOf(Kind k) { return ParamDecl{k, true, 0, false, true}; }
// The caller's variable, of whatever kind it is.
constexpr ParamDecl anyKind() { return ParamDecl{Kind::String, true, 0, true, false}; }

using ProcedureBody = std::function<void(Activation&)>;

struct ProcedureDecl {
    std::string name;                 // upper case, at most 12 characters
    std::vector<ParamDecl> params;
    std::optional<Kind> result;       // set for a function
    ProcedureBody body;               // empty: listed but not in this build
    LayoutRef locals = {};            // the procedure's own variables, in its module's data
};

// A procedure module (EDITDEM, EDITD-01 ...): one or more procedures that
// share the module's data area.
struct ProcedureModuleDecl {
    std::string file;                 // "EDITDEM.PRC"
    uint16_t dataSize = 0;            // bytes of untyped module variables before the procedures' own
    std::vector<ProcedureDecl> procedures;
};

using ExtensionBody = std::function<void(ExtensionCall&)>;

struct ExtensionRoutineDecl {
    std::string name;
    bool function = false;
    std::vector<SlotType> slots;
    ExtensionBody body;               // empty: listed but not in this build
};

// A native entry point of an extension module besides its routines: an
// interrupt handler, a driver's event handler.  It gets its module and
// the registers of the call.
using EntryBody = std::function<void(Module&, vpc::Regs&)>;
struct EntryDecl {
    std::string name;
    EntryBody body;
};

// An extension module (QVSPELL.BIN ...): native routines with a name table
// of parameter slots, loaded at a paragraph boundary.
struct ExtensionModuleDecl {
    std::string file;                 // "QVSPELL.BIN"
    uint16_t dataSize = 0;            // bytes of its data, when it has no layout
    std::vector<ExtensionRoutineDecl> routines;
    LayoutRef data = {};              // the layout of its data (sizes it, gives the initial values)
    std::vector<EntryDecl> entries = {};
};

using ModuleDecl = std::variant<ProcedureModuleDecl, ExtensionModuleDecl>;

}  // namespace bind
