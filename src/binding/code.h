// The program's code, registered routine by routine by the parts that
// own it, and joined with the procedure table into the declarations the
// image is built from.
//
// The table (Table) is the program's one list of its modules and
// routines, in order, with each extension routine's kind and slot types.
// Each part of the program registers its routines in its own file:
//
//     code.procedure("PARAMS", {byAddress(Kind::String), byValue(Kind::Short)},
//                    [this](bind::Activation& a) { ... });
//     code.function("LENGTHOF", Kind::Short, {byValue(Kind::String, 20)}, body)
//         .locals<LengthOfVars>();
//     code.extension("FIXTURE.BIN")
//         .data<FixtureData>()
//         .procedure("KEEP", keep)
//         .function("GREETING", greeting)
//         .entry("TICK", tick);
//
// join() checks every registration against the table and fails loudly
// (ImageError, every problem on its own line) on a name the table does
// not list, a routine registered twice, a procedure registered for an
// extension routine or the other way round, a function registered for a
// procedure or the other way round, or an extension routine registered
// for another module than the table's.  A listed routine without code
// stays in the image and stops with error 62 when called.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/declarations.h"
#include "binding/table_layout.h"

namespace bind {

// ---- the table ----

struct TableRoutine {
    std::string name;
    layout::RoutineKind kind = layout::RoutineKind::Procedure;
    std::vector<SlotType> slots;   // extension routines
};

struct TableModule {
    std::string file;              // "EDITDEM.PRC", "ML2.BIN"
    bool extension = false;
    std::vector<TableRoutine> routines;
};

using Table = std::vector<TableModule>;

// ---- the code ----

class ImageError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A procedure's registration; more of it can follow.
class ProcedureCode {
public:
    // Its own variables, laid out from L in its module's data area.
    template <class L>
    ProcedureCode& locals() {
        decl.locals = layoutOf<L>();
        return *this;
    }

private:
    friend class Code;
    ProcedureDecl decl;
};

// An extension module's registration: its routines, its extra native
// entry points and the layout of its data.
class ExtensionCode {
public:
    ExtensionCode& procedure(std::string name, ExtensionBody body) { return routine(std::move(name), false, std::move(body)); }
    ExtensionCode& function(std::string name, ExtensionBody body) { return routine(std::move(name), true, std::move(body)); }
    ExtensionCode& entry(std::string name, EntryBody body) {
        entries.push_back(EntryDecl{std::move(name), std::move(body)});
        return *this;
    }
    template <class L>
    ExtensionCode& data() {
        dataLayout = layoutOf<L>();
        return *this;
    }

private:
    friend class Code;
    struct Routine {
        std::string name;
        bool function;
        ExtensionBody body;
    };
    ExtensionCode& routine(std::string name, bool function, ExtensionBody body) {
        routines.push_back(Routine{std::move(name), function, std::move(body)});
        return *this;
    }

    std::string file;
    std::vector<Routine> routines;
    std::vector<EntryDecl> entries;
    LayoutRef dataLayout;
};

class Code {
public:
    ProcedureCode& procedure(std::string name, std::vector<ParamDecl> params, ProcedureBody body);
    ProcedureCode& function(std::string name, Kind result, std::vector<ParamDecl> params, ProcedureBody body);
    ExtensionCode& extension(std::string file);

    // The declarations in the table's order with this code in them;
    // throws ImageError listing every registration that does not fit.
    std::vector<ModuleDecl> join(const Table& table) const;

private:
    std::deque<ProcedureCode> procedures_;    // deque: registrations keep their place
    std::deque<ExtensionCode> extensions_;
};

}  // namespace bind
