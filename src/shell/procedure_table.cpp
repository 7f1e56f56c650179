// The program's procedure table; see procedure_table.h.
#include "shell/procedure_table.h"

#include <cstdio>
#include <variant>

namespace shell {

namespace {

using bind::SlotType;
constexpr SlotType S = SlotType::String;
constexpr SlotType I = SlotType::Short;   // 16-bit integer
constexpr SlotType L = SlotType::Long;    // 32-bit integer

// Procedure modules carry this extension in the table's 8.3 names.
constexpr const char* kProcedureExt = ".PRC";

struct ProcedureModule {
    std::string file;
    std::vector<std::string> routines;
};

struct ExtensionRoutine {
    std::string name;
    bool function;
    std::vector<SlotType> slots;
};

struct ExtensionModule {
    std::string file;
    std::vector<ExtensionRoutine> routines;
};

using Entry = std::variant<ProcedureModule, ExtensionModule>;

std::string hex2(int n) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", n);
    return buf;
}

// One procedure module per routine, named PREFIX + two hex digits from `first`.
void numbered(std::vector<Entry>& out, const std::string& prefix, int first, std::vector<std::string> routines) {
    for (size_t i = 0; i < routines.size(); ++i)
        out.push_back(ProcedureModule{prefix + hex2(first + int(i)), {routines[i]}});
}

// The table: order and slot types are fixed; the program's code and the
// module images depend on them.
std::vector<Entry> tableEntries() {
    std::vector<Entry> t;
    t.push_back(ProcedureModule{"EDITDEM", {"EDITDEM", "G_OPENFILES", "GLOBALHOT2", "MOUSEIDLE", "MOUSEASK", "MOUSEEXIT"}});
    t.push_back(ProcedureModule{"EDITD-01", {"CKZUL"}});
    t.push_back(ProcedureModule{"EDITD-02", {"QVESPELL"}});
    t.push_back(ExtensionModule{"QVSPELL.BIN",
                                {{"QVSPELLINIT", false, {S, S, S}}, {"QVSPELLWORD", true, {S}}, {"QVSPELLEXIT", false, {}}}});
    numbered(t, "EDITD-", 0x03,
             {"QVEGETFILE", "QVEMARGINS", "QVEBMARGINS", "QVES3", "QVES2", "QVEQUIT", "QVECLIPCTRL", "QVEFILE",
              "QVEEDIT", "QVETOOLS", "QVEDIT", "QVEWORDLEFT", "QVESLINE", "QVESPAGE", "QVEFORMAT", "QVESEARCH",
              "QVEREAD", "QVEWRITE", "QVESHIFT", "WINCLIP", "QVWARN", "QVEEXIT"});
    t.push_back(ExtensionModule{"QVSHIFT.BIN", {{"QVSHIFT", false, {S, S, L}}}});
    numbered(t, "EDITD&", 0x01,
             {"ACCEPT_TEST", "ADJUSTWINDOW", "ASSIGNMENU", "BAILOUT", "BUILDTABLE", "EMPTYTABLE", "FORMMESSAGE",
              "J2S", "INITLOCATOR", "LOCATOR", "LOOKUP", "OPEN1FILE", "OPENSCREEN", "REQUIRED", "REQLOOKUP",
              "REPEATFORM", "REPORTPAUSE", "S2J", "TABLESCROLL", "QVAGBUTTON", "QVAGKEY", "QVAGGED", "QVAGCHECK",
              "HILIGHTMENU", "INITTOGGLE", "QVREFINT", "CKJUMP2FIELD", "PERSISTMENU", "REHILIGHT", "QVRUN",
              "QVCALL", "QVCHAIN", "WINDOWTITLE"});
    for (int i = 1; i <= 4; ++i) {
        static const char* kNames[] = {"QVMAIN", "ABOUT", "EDITDEMO", "ABOUT2"};
        t.push_back(ProcedureModule{"EDITDEM" + std::to_string(i), {kNames[i - 1]}});
    }
    t.push_back(ExtensionModule{"QVGLBHOT.BIN", {{"GLOBALHOT", false, {L}}}});
    t.push_back(ExtensionModule{"QVEASEC.BIN", {{"EACHSECOND", false, {}}}});
    t.push_back(ExtensionModule{"QVEAMIN.BIN", {{"EACHMINUTE", false, {}}}});
    t.push_back(ExtensionModule{"QVEXIT.BIN", {{"QVEXIT", false, {}}}});
    t.push_back(ExtensionModule{"ML2.BIN",
                                {{"MOUSERESET", false, {S, S, S, S, S}},
                                 {"MOUSEEXIT2", false, {}},
                                 {"MOUSESHOW", false, {}},
                                 {"MOUSEHIDE", false, {}},
                                 {"CHECKBUTTON", false, {}},
                                 {"SETCLMGROUP", false, {S, I, I}},
                                 {"KEYSTUFF", false, {I}},
                                 {"KEYSTUFF2", false, {S}},
                                 {"SHADOW", false, {I, I, I, I, I, S}},
                                 {"BULLET", false, {I, I}},
                                 {"SCROLLBAR", false, {S}},
                                 {"RESET_HOT", false, {}},
                                 {"CLICK_HOT", false, {S}},
                                 {"CHIRP", false, {}},
                                 {"EXEC", false, {S}},
                                 {"CLS_", false, {}},
                                 {"QVCOLOR", false, {S}},
                                 {"CLEARDOUBLE", false, {}},
                                 {"PANMENU", false, {I}},
                                 {"REBULLET", false, {}},
                                 {"GHOSTLAST", false, {}},
                                 {"EXISTFILE", true, {S}}}});
    t.push_back(ExtensionModule{"ZULMOUSE.BIN", {{"ZULMOUSE_ON", true, {S}}, {"ZULMOUSE_OFF", false, {}}}});
    t.push_back(ExtensionModule{"WINT.BIN",
                                {{"WINTSETUP", false, {S}},
                                 {"WINT", false, {I}},
                                 {"WINTPTR", false, {S}},
                                 {"WINTCWD", true, {L}}}});
    return t;
}

template <class Map>
auto find(const Map& m, const std::string& key) -> const typename Map::mapped_type* {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<bind::ModuleDecl> procedureTable(const ProgramCode& code) {
    std::vector<bind::ModuleDecl> out;
    for (const Entry& e : tableEntries()) {
        if (const auto* p = std::get_if<ProcedureModule>(&e)) {
            bind::ProcedureModuleDecl d;
            d.file = p->file + kProcedureExt;
            if (const uint16_t* size = find(code.moduleData, p->file)) d.dataSize = *size;
            for (const std::string& name : p->routines) {
                bind::ProcedureDecl pd;
                pd.name = name;
                if (const auto* c = find(code.procedures, name)) {
                    pd.params = c->params;
                    pd.result = c->result;
                    pd.body = c->body;
                }
                d.procedures.push_back(std::move(pd));
            }
            out.push_back(std::move(d));
        } else {
            const auto& x = std::get<ExtensionModule>(e);
            bind::ExtensionModuleDecl d;
            d.file = x.file;
            if (const uint16_t* size = find(code.extensionData, x.file)) d.dataSize = *size;
            for (const ExtensionRoutine& r : x.routines) {
                bind::ExtensionRoutineDecl rd{r.name, r.function, r.slots, {}};
                if (const auto* body = find(code.extensions, r.name)) rd.body = *body;
                d.routines.push_back(std::move(rd));
            }
            out.push_back(std::move(d));
        }
    }
    return out;
}

std::vector<std::string> routineNames() {
    std::vector<std::string> names;
    for (const Entry& e : tableEntries()) {
        if (const auto* p = std::get_if<ProcedureModule>(&e)) {
            names.insert(names.end(), p->routines.begin(), p->routines.end());
        } else {
            for (const ExtensionRoutine& r : std::get<ExtensionModule>(e).routines) names.push_back(r.name);
        }
    }
    return names;
}

}  // namespace shell
