// Registering the program's code and joining it with the table; see
// code.h.
#include "binding/code.h"

#include <map>
#include <set>

namespace bind {

namespace L = layout;

// Collects registrations of procedures and extension modules, then merges them with the table into
// module declarations. Registering appends to a deque and hands back a reference to the new
// element, so further calls can be chained on it and earlier references survive later
// registrations. Names go unchecked until join(), which indexes the table, matches each
// registration against that index while gathering problems, and builds its output only when there
// are none. join() is const and copies declarations out, so the registrations stay as they were.
ProcedureCode& Code::procedure(std::string name, std::vector<ParamDecl> params, ProcedureBody body) {
    ProcedureCode& c = procedures_.emplace_back();
    c.decl = ProcedureDecl{std::move(name), std::move(params), std::nullopt, std::move(body), {}};
    return c;
}

ProcedureCode& Code::function(std::string name, Kind result, std::vector<ParamDecl> params, ProcedureBody body) {
    ProcedureCode& c = procedures_.emplace_back();
    c.decl = ProcedureDecl{std::move(name), std::move(params), result, std::move(body), {}};
    return c;
}

ExtensionCode& Code::extension(std::string file) {
    ExtensionCode& c = extensions_.emplace_back();
    c.file = std::move(file);
    return c;
}

std::vector<ModuleDecl> Code::join(const Table& table) const {
    std::vector<std::string> problems;

    // Where the table lists each name.
    struct Listed {
        const TableModule* module;
        const TableRoutine* routine;
    };
    std::map<std::string, Listed, std::less<>> listed;
    std::set<std::string, std::less<>> files;
    for (const TableModule& m : table) {
        // A repeated file is reported but its routines are still indexed, so repeated names show
        // up in the same pass. emplace keeps the first listing of a name, and registrations are
        // judged against that one.
        if (!files.insert(m.file).second) problems.push_back(m.file + ": listed twice in the procedure table");
        for (const TableRoutine& r : m.routines)
            if (!listed.emplace(r.name, Listed{&m, &r}).second)
                problems.push_back(r.name + ": listed twice in the procedure table");
    }

    // Each registration once, and of the kind the table lists.
    std::set<std::string, std::less<>> registered;
    // Procedures and extension routines share this set, so a name registered once as each counts
    // as a repeat. The name is recorded before the table is consulted, so a rejected first
    // registration still makes the second a repeat.
    auto once = [&](const std::string& name) {
        if (registered.insert(name).second) return true;
        problems.push_back(name + ": registered twice");
        return false;
    };
    // The string_view keys borrow names held in procedures_, which join() does not alter, so they
    // stay valid to its end.
    std::map<std::string_view, const ProcedureDecl*> procedureCode;
    for (const ProcedureCode& c : procedures_) {
        const std::string& name = c.decl.name;
        if (!once(name)) continue;
        auto it = listed.find(name);
        if (it == listed.end()) {
            problems.push_back(name + ": not in the procedure table");
        } else if (it->second.module->extension) {
            problems.push_back(name + ": a routine of " + it->second.module->file + ", registered as a procedure");
        } else {
            procedureCode[name] = &c.decl;
        }
    }
    struct RoutineCode {
        const ExtensionCode* module;
        const ExtensionCode::Routine* routine;
    };
    std::map<std::string_view, RoutineCode> routineCode;
    std::map<std::string_view, const ExtensionCode*> moduleCode;
    for (const ExtensionCode& m : extensions_) {
        if (!files.count(m.file)) problems.push_back(m.file + ": not in the procedure table");
        if (!moduleCode.emplace(m.file, &m).second) problems.push_back(m.file + ": registered twice");
        for (const ExtensionCode::Routine& r : m.routines) {
            if (!once(r.name)) continue;
            auto it = listed.find(r.name);
            if (it == listed.end()) {
                problems.push_back(r.name + ": not in the procedure table");
                continue;
            }
            // The checks go from owner kind to owner file to routine kind, and a routine gets only
            // the first message that applies. With KEEP listed as an ExtensionFunction but
            // registered through procedure(), tableFunction is true and r.function is false, which
            // gives the last one.
            const TableModule& owner = *it->second.module;
            const bool tableFunction = it->second.routine->kind == L::RoutineKind::ExtensionFunction;
            if (!owner.extension) {
                problems.push_back(r.name + ": a procedure of " + owner.file + ", registered as an extension routine");
            } else if (owner.file != m.file) {
                problems.push_back(r.name + ": a routine of " + owner.file + ", registered for " + m.file);
            } else if (tableFunction != r.function) {
                problems.push_back(r.name + (tableFunction ? ": a function in the procedure table, registered as a procedure"
                                                           : ": a procedure in the procedure table, registered as a function"));
            } else {
                routineCode[r.name] = RoutineCode{&m, &r};
            }
        }
    }
    // Past this throw, whatever a lookup below fails to find is a listed item without code, never
    // a rejected registration.
    if (!problems.empty()) {
        std::string all = "the program's code does not fit its procedure table:";
        for (const std::string& p : problems) all += "\n  " + p;
        throw ImageError(all);
    }

    // The declarations, in the table's order.
    std::vector<ModuleDecl> out;
    for (const TableModule& m : table) {
        if (!m.extension) {
            ProcedureModuleDecl d{m.file, 0, {}};
            for (const TableRoutine& r : m.routines) {
                auto it = procedureCode.find(r.name);
                // A procedure without code still gets a declaration, with its name and an empty
                // body, which keeps its position in the module.
                d.procedures.push_back(it != procedureCode.end() ? *it->second : ProcedureDecl{r.name, {}, {}, {}, {}});
            }
            out.push_back(std::move(d));
            continue;
        }
        ExtensionModuleDecl d{m.file, 0, {}, {}, {}};
        if (auto it = moduleCode.find(m.file); it != moduleCode.end()) {
            d.data = it->second->dataLayout;
            d.entries = it->second->entries;
        }
        for (const TableRoutine& r : m.routines) {
            // Kind and slots come from the table; the registration supplies only the body, which
            // stays empty when there is none.
            ExtensionRoutineDecl rd{r.name, r.kind == L::RoutineKind::ExtensionFunction, r.slots, {}};
            if (auto it = routineCode.find(r.name); it != routineCode.end()) rd.body = it->second.routine->body;
            d.routines.push_back(std::move(rd));
        }
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace bind
