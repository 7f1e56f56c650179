// The program's procedure table; see procedure_table.h.
#include "shell/procedure_table.h"

#include <cstdio>

namespace shell {

namespace {

using bind::SlotType;
using Kind = bind::layout::RoutineKind;
// One-letter names keep the slot lists in the extension rows below short enough to read as
// signatures.
constexpr SlotType S = SlotType::String;
constexpr SlotType I = SlotType::Short;   // 16-bit integer
constexpr SlotType L = SlotType::Long;    // 32-bit integer

// Procedure modules carry this extension in the table's 8.3 names.
constexpr const char* kProcedureExt = ".PRC";

// Takes the names by value so that each can be moved into its row. The false flag and the empty
// slot lists set these modules apart from the .BIN rows, which pass true and spell out every slot.
bind::TableModule procedures(const std::string& module, std::vector<std::string> routines) {
    bind::TableModule m{module + kProcedureExt, false, {}};
    for (std::string& r : routines) m.routines.push_back(bind::TableRoutine{std::move(r), Kind::Procedure, {}});
    return m;
}

// Differs from func only in the kind it records, which tells a routine that returns a value from
// one that does not. Slots are listed in argument order.
bind::TableRoutine proc(std::string name, std::vector<SlotType> slots) {
    return bind::TableRoutine{std::move(name), Kind::ExtensionProcedure, std::move(slots)};
}
bind::TableRoutine func(std::string name, std::vector<SlotType> slots) {
    return bind::TableRoutine{std::move(name), Kind::ExtensionFunction, std::move(slots)};
}

std::string hex2(int n) {
    // Room for three digits and the terminator; snprintf cuts a longer result instead of running
    // past the end. 10 gives "0A", 33 gives "21".
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", n);
    return buf;
}

// One procedure module per routine, named PREFIX + two hex digits from `first`.
void numbered(bind::Table& out, const std::string& prefix, int first, std::vector<std::string> routines) {
    // The number in a module's name comes from the routine's position in the list, so adding or
    // removing a name in the middle renames every module after it.
    for (size_t i = 0; i < routines.size(); ++i) out.push_back(procedures(prefix + hex2(first + int(i)), {routines[i]}));
}

// The table: order and slot types are fixed; the program's code and the
// module images depend on them.
bind::Table tableEntries() {
    bind::Table t;
    // The main module is the one .PRC module with several routines. It comes first and starts with
    // EDITDEM, the procedure Program::run starts.
    t.push_back(procedures("EDITDEM", {"EDITDEM", "G_OPENFILES", "GLOBALHOT2", "MOUSEIDLE", "MOUSEASK", "MOUSEEXIT"}));
    t.push_back(procedures("EDITD-01", {"CKZUL"}));
    t.push_back(procedures("EDITD-02", {"QVESPELL"}));
    t.push_back({"QVSPELL.BIN", true, {proc("QVSPELLINIT", {S, S, S}), func("QVSPELLWORD", {S}), proc("QVSPELLEXIT", {})}});
    // Continues the count after EDITD-02 in hexadecimal: QVEGETFILE is EDITD-03.PRC, QVEDIT at
    // index 10 is EDITD-0D.PRC, and QVEEXIT at index 21 is EDITD-18.PRC.
    numbered(t, "EDITD-", 0x03,
             {"QVEGETFILE", "QVEMARGINS", "QVEBMARGINS", "QVES3", "QVES2", "QVEQUIT", "QVECLIPCTRL", "QVEFILE",
              "QVEEDIT", "QVETOOLS", "QVEDIT", "QVEWORDLEFT", "QVESLINE", "QVESPAGE", "QVEFORMAT", "QVESEARCH",
              "QVEREAD", "QVEWRITE", "QVESHIFT", "WINCLIP", "QVWARN", "QVEEXIT"});
    t.push_back({"QVSHIFT.BIN", true, {proc("QVSHIFT", {S, S, L})}});
    // A second series with its own prefix, counted from 1: ACCEPT_TEST is EDITD&01.PRC and
    // WINDOWTITLE, the 33rd name, is EDITD&21.PRC.
    numbered(t, "EDITD&", 0x01,
             {"ACCEPT_TEST", "ADJUSTWINDOW", "ASSIGNMENU", "BAILOUT", "BUILDTABLE", "EMPTYTABLE", "FORMMESSAGE",
              "J2S", "INITLOCATOR", "LOCATOR", "LOOKUP", "OPEN1FILE", "OPENSCREEN", "REQUIRED", "REQLOOKUP",
              "REPEATFORM", "REPORTPAUSE", "S2J", "TABLESCROLL", "QVAGBUTTON", "QVAGKEY", "QVAGGED", "QVAGCHECK",
              "HILIGHTMENU", "INITTOGGLE", "QVREFINT", "CKJUMP2FIELD", "PERSISTMENU", "REHILIGHT", "QVRUN",
              "QVCALL", "QVCHAIN", "WINDOWTITLE"});
    const char* const kMenus[] = {"QVMAIN", "ABOUT", "EDITDEMO", "ABOUT2"};
    // The file number starts at 1 and the array at 0, so EDITDEM1.PRC holds QVMAIN and
    // EDITDEM4.PRC holds ABOUT2. The bound 4 has to follow the array's length.
    for (int i = 1; i <= 4; ++i) t.push_back(procedures("EDITDEM" + std::to_string(i), {kMenus[i - 1]}));
    t.push_back({"QVGLBHOT.BIN", true, {proc("GLOBALHOT", {L})}});
    t.push_back({"QVEASEC.BIN", true, {proc("EACHSECOND", {})}});
    t.push_back({"QVEAMIN.BIN", true, {proc("EACHMINUTE", {})}});
    t.push_back({"QVEXIT.BIN", true, {proc("QVEXIT", {})}});
    // EXISTFILE is the one function in this module; Shell::existFile turns its number into a bool.
    t.push_back({"ML2.BIN",
                 true,
                 {proc("MOUSERESET", {S, S, S, S, S}),
                  proc("MOUSEEXIT2", {}),
                  proc("MOUSESHOW", {}),
                  proc("MOUSEHIDE", {}),
                  proc("CHECKBUTTON", {}),
                  proc("SETCLMGROUP", {S, I, I}),
                  proc("KEYSTUFF", {I}),
                  proc("KEYSTUFF2", {S}),
                  proc("SHADOW", {I, I, I, I, I, S}),
                  proc("BULLET", {I, I}),
                  proc("SCROLLBAR", {S}),
                  proc("RESET_HOT", {}),
                  proc("CLICK_HOT", {S}),
                  proc("CHIRP", {}),
                  proc("EXEC", {S}),
                  proc("CLS_", {}),
                  proc("QVCOLOR", {S}),
                  proc("CLEARDOUBLE", {}),
                  proc("PANMENU", {I}),
                  proc("REBULLET", {}),
                  proc("GHOSTLAST", {}),
                  func("EXISTFILE", {S})}});
    t.push_back({"ZULMOUSE.BIN", true, {func("ZULMOUSE_ON", {S}), proc("ZULMOUSE_OFF", {})}});
    // WINT's only slot is the interrupt number. The register values travel in the global REGS
    // block, which a caller such as Shell::releaseTimeSlice fills first.
    t.push_back({"WINT.BIN", true, {proc("WINTSETUP", {S}), proc("WINT", {I}), proc("WINTPTR", {S}), func("WINTCWD", {L})}});
    return t;
}

}  // namespace

// Built on the first call and shared by reference from then on, so the image and routineNames work
// from the same rows.
const bind::Table& procedureTable() {
    static const bind::Table table = tableEntries();   // constant for the whole run
    return table;
}

// Flattens the modules and keeps their order, extension routines included: the list starts with
// the six names of the main module, then CKZUL, QVESPELL and QVSPELLINIT.
std::vector<std::string> routineNames() {
    std::vector<std::string> names;
    for (const bind::TableModule& m : procedureTable())
        for (const bind::TableRoutine& r : m.routines) names.push_back(r.name);
    return names;
}

}  // namespace shell
