// Registering code against the procedure table: each registration that
// does not fit the table is named, all of them at once, and what fits
// lands in the table's order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "binding/code.h"
#include "binding/views.h"

namespace bind {
namespace {

using RoutineKind = layout::RoutineKind;

// Checks how registered code is matched against a table of modules and routines, both when it fits
// and when it does not. The table built here has one procedure module and one extension module.
// Registrations gather in a Code object, and join() then either returns declarations that combine
// them with the table or throws an ImageError. The failing cases are read from that error's text
// through problems(), while the fitting case inspects the declarations themselves.
Table table() {
    return {
        {"MAIN.PRC", false, {{"MAIN", RoutineKind::Procedure, {}}, {"HELPER", RoutineKind::Procedure, {}}}},
        {"FIX.BIN",
         true,
         {{"KEEP", RoutineKind::ExtensionProcedure, {SlotType::String}},
          {"GREETING", RoutineKind::ExtensionFunction, {SlotType::String}}}},
    };
}

void body(Activation&) {}
void extensionBody(ExtensionCall&) {}

// The problems join() names, one per line, without its heading.
std::vector<std::string> problems(const Code& code, const Table& t = table()) {
    try {
        code.join(t);
    } catch (const ImageError& e) {
        std::vector<std::string> lines;
        std::string all = e.what();
        // Each problem follows a line feed and two blanks, three characters in all, so the text
        // before the first such mark is passed over as the heading.
        for (size_t at = all.find("\n  "); at != std::string::npos;) {
            size_t next = all.find("\n  ", at + 3);
            // The last problem has no mark after it and takes the rest of the text; the others
            // stop just before the next mark.
            lines.push_back(all.substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3));
            at = next;
        }
        return lines;
    }
    // Reached only when join() throws nothing, so an empty list stands for a table and code that
    // fit.
    return {};
}

// The lists are compared whole, so an extra line, a missing line or a different order fails the
// case.
TEST(Registration, CodeThatDoesNotFitTheTableIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Code&)> registers;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"a name the table does not list", [](Code& c) { c.procedure("MIAN", {}, body); },
         {"MIAN: not in the procedure table"}},
        {"a procedure registered twice",
         [](Code& c) {
             c.procedure("MAIN", {}, body);
             // The second registration differs in form and result kind, yet the shared name alone
             // makes it a duplicate, and it is reported once.
             c.function("MAIN", Kind::Short, {}, body);
         },
         {"MAIN: registered twice"}},
        {"a procedure for an extension routine", [](Code& c) { c.procedure("KEEP", {}, body); },
         {"KEEP: a routine of FIX.BIN, registered as a procedure"}},
        {"an extension routine for a procedure", [](Code& c) { c.extension("FIX.BIN").procedure("HELPER", extensionBody); },
         {"HELPER: a procedure of MAIN.PRC, registered as an extension routine"}},
        {"a procedure where the table has a function",
         [](Code& c) { c.extension("FIX.BIN").procedure("GREETING", extensionBody); },
         {"GREETING: a function in the procedure table, registered as a procedure"}},
        {"a function where the table has a procedure",
         [](Code& c) { c.extension("FIX.BIN").function("KEEP", extensionBody); },
         {"KEEP: a procedure in the procedure table, registered as a function"}},
        {"a routine registered for another module",
         [](Code& c) { c.extension("OTHER.BIN").procedure("KEEP", extensionBody); },
         {"OTHER.BIN: not in the procedure table", "KEEP: a routine of FIX.BIN, registered for OTHER.BIN"}},
        {"a module registered twice",
         [](Code& c) {
             // Repeating the module repeats its routine as well, so two lines are expected, the
             // module's first.
             c.extension("FIX.BIN").procedure("KEEP", extensionBody);
             c.extension("FIX.BIN").procedure("KEEP", extensionBody);
         },
         {"FIX.BIN: registered twice", "KEEP: registered twice"}},
        {"every problem at once",
         [](Code& c) {
             c.procedure("MIAN", {}, body);
             c.procedure("KEEP", {}, body);
         },
         {"MIAN: not in the procedure table", "KEEP: a routine of FIX.BIN, registered as a procedure"}},
    };
    for (const Case& c : cases) {
        // Registrations accumulate in a Code, so each case needs a new one.
        Code code;
        c.registers(code);
        EXPECT_EQ(problems(code), c.problems) << c.what;
    }
    // With no code registered, the complaint can only come from the table, whose first module now
    // also stands last.
    Table twice = table();
    twice.push_back(twice.front());
    EXPECT_EQ(problems(Code(), twice).front(), "MAIN.PRC: listed twice in the procedure table");
}

TEST(Registration, CodeThatFitsLandsInTheTablesOrder) {
    struct Data : Group<Data> {
        using Group::Group;
        Short X{this, 3};
    };
    Code code;
    // TICK appears nowhere in the table and is still accepted: entries are kept apart from
    // routines and are not looked up there.
    code.extension("FIX.BIN").data<Data>().function("GREETING", extensionBody).entry("TICK", [](Module&, vpc::Regs&) {});
    // The table lists HELPER as a procedure, but a function is accepted for it here; the result
    // kind comes from the registration. Registering FIX.BIN before this makes the order differ
    // from the table's.
    code.function("HELPER", Kind::String, {byValue(Kind::String, 4)}, body);
    std::vector<ModuleDecl> decls = code.join(table());
    ASSERT_EQ(decls.size(), 2u);
    const auto& procs = std::get<ProcedureModuleDecl>(decls[0]);
    ASSERT_EQ(procs.procedures.size(), 2u);
    EXPECT_EQ(procs.procedures[0].name, "MAIN");
    EXPECT_FALSE(procs.procedures[0].body);   // listed, without code: error 62 when called
    EXPECT_EQ(procs.procedures[1].name, "HELPER");
    EXPECT_TRUE(procs.procedures[1].body);
    EXPECT_EQ(procs.procedures[1].result, Kind::String);
    const auto& ext = std::get<ExtensionModuleDecl>(decls[1]);
    // The single Short takes two bytes.
    EXPECT_EQ(ext.data.size, 2u);
    ASSERT_EQ(ext.entries.size(), 1u);
    EXPECT_EQ(ext.entries[0].name, "TICK");
    ASSERT_EQ(ext.routines.size(), 2u);
    // KEEP was never registered, so it keeps its place from the table with an empty body.
    EXPECT_FALSE(ext.routines[0].body);
    EXPECT_TRUE(ext.routines[1].function);
    EXPECT_TRUE(ext.routines[1].body);
    EXPECT_EQ(ext.routines[0].slots, std::vector<SlotType>{SlotType::String});   // the table's slots
}

}  // namespace
}  // namespace bind
