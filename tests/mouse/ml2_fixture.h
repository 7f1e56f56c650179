// A virtual PC with a small program around ML2.BIN: the program's globals
// hold the mouse control group, the demo's key-name table and colour
// table, hot lists and records kept by address, and ML2.BIN is bound
// from the program's own procedure table entry with the library's real
// registration.  Tests call the library's routines through the binder,
// raise INT 16h as the runtime does, move time on (the timer hook runs on
// every tick) and hand mouse reports to the driver.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "binding/arrays.h"
#include "binding/code.h"
#include "mouse/colour_table.h"
#include "mouse/key_names.h"
#include "mouse/ml2_data.h"
#include "mouse/ml2_register.h"
#include "mouse/mouse_group.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/pc/pc.h"
#include "runtime/program_host.h"
#include "shell/procedure_table.h"
#include "support/fake_frontend.h"

namespace mouse::testing {

struct Globals : bind::Group<Globals> {
    using Group::Group;
    MouseGroup MOUSEGROUP{this};
    KeyNames KEYNAMES{this};
    bind::Str<4> RESULTS{this};
    bind::Str<30> FORMMSG{this};
    ColourTable COLOURS{this};
    bind::Str<255> LIST{this};        // a hot list, kept by address
    bind::Str<255> BELOW{this};       // the list of the screen below a pop-up
    bind::Bytes<6> SCROLLREC{this};   // a scroll bar record
    bind::Bytes<11> ROWREC{this};     // a row-colour record
    bind::Str<40> NAME{this};         // a string argument
};

// The program's table with only ML2.BIN kept, and a procedure module the
// tests can stand in.
inline bind::Table ml2Table() {
    bind::Table t;
    t.push_back({"MTEST.PRC",
                 false,
                 {{"MAIN", bind::layout::RoutineKind::Procedure, {}}, {"IDLE", bind::layout::RoutineKind::Procedure, {}}}});
    for (const bind::TableModule& m : shell::procedureTable())
        if (m.file == "ML2.BIN") t.push_back(m);
    return t;
}

inline bind::Code ml2Code(RowHeightSource arrowRowHeight, bind::ProcedureBody main = [](bind::Activation&) {},
                          bind::ProcedureBody idle = [](bind::Activation&) {}) {
    bind::Code code;
    code.procedure("MAIN", {}, std::move(main));
    code.procedure("IDLE", {}, std::move(idle));
    registerMl2(code, std::move(arrowRowHeight));
    return code;
}

// Hot-zone records as bytes.
struct ZoneBytes {
    int row, col, kind, cls, height, width;
};
inline std::string hotList(const std::vector<ZoneBytes>& zones) {
    std::string s;
    for (const ZoneBytes& z : zones)
        for (int b : {z.row, z.col, z.kind, z.cls, z.height, z.width}) s += char(b);
    return s;
}

struct Ml2Fixture : ::testing::Test {
    Ml2Fixture() : Ml2Fixture(settings(true)) {}
    explicit Ml2Fixture(vpc::Settings s) : pc(fe, s), host(pc) {
        host.build(ml2Table(), ml2Code([this] { return arrowRowHeight; }), bind::layoutOf<Globals>());
        g = std::make_unique<Globals>(host.globals<Globals>());
        dir = s.startDir;
    }
    ~Ml2Fixture() override {
        g.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    static vpc::Settings settings(bool mouse) {
        vpc::Settings s;
        s.mouse = mouse;
        s.startDir = makeDir();
        return s;
    }
    static std::string makeDir() {
        std::string name = (std::filesystem::temp_directory_path() / "editdem-ml2-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("no temporary directory");
        return name;
    }

    vpc::Memory& mem() { return pc.memory(); }
    MouseGroup group() { return g->MOUSEGROUP; }
    // The library's own data.
    Ml2Data ml2() { return host.binder().module("ML2.BIN").data<Ml2Data>(); }

    // ---- calls ----
    static bind::Arg var(const bind::VarRef& v) { return bind::Arg::var(v); }
    static bind::Arg value(bind::Value v) { return bind::Arg::value(std::move(v)); }
    bind::Value call(std::string_view routine, const std::vector<bind::Arg>& args = {},
                     bind::Want want = bind::Want::None) {
        return host.binder().call(routine, args, want);
    }
    void reset() {
        call("MOUSERESET", {var(g->MOUSEGROUP.ref()), var(g->KEYNAMES.ref()), var(g->RESULTS.ref()),
                            var(g->FORMMSG.ref()), var(g->COLOURS.ref())});
    }
    // MOUSERESET and MOUSESHOW, as the program starts the library.
    void start() {
        reset();
        call("MOUSESHOW");
    }
    void setList(const std::vector<ZoneBytes>& zones, int winRow = 1, int winCol = 1) {
        g->LIST = hotList(zones);
        call("SETCLMGROUP", {var(listRef(g->LIST, zones.size())), value(int64_t(winRow)), value(int64_t(winCol))});
    }
    // A global string seen with the length of `zones` records (the list's
    // length is its argument's length).
    static bind::VarRef listRef(const bind::StrRef& s, size_t zones) {
        return bind::VarRef::string(s.address(), uint16_t(zones * 6));
    }

    // ---- keyboard: INT 16h as the runtime calls it ----
    vpc::Regs int16(uint16_t ax) { return pc.int86(0x16, [&] { vpc::Regs r; r.ax = ax; return r; }()); }
    // The key a check finds (0 when none).
    uint16_t check() {
        vpc::Regs r = int16(0x1100);
        return r.zero() ? 0 : r.ax;
    }
    // A check and, when it finds a key, the read: what the runtime gets.
    uint16_t nextKey() { return check() != 0 ? int16(0x1000).ax : 0; }
    // Every key the program would read now, in order.
    std::vector<uint16_t> keysNow() {
        std::vector<uint16_t> keys;
        for (int i = 0; i < 40 && check() != 0; ++i) keys.push_back(int16(0x1000).ax);
        return keys;
    }
    // Puts a word into the BIOS keyboard buffer, as a typed key.
    void type(uint16_t w) {
        namespace mm = vpc::memory_map;
        uint16_t tail = mem().read16(mm::bda(vpc::bda::kKbdTail));
        mem().write16(mm::bda(tail), w);
        tail = uint16_t(tail + 2);
        if (tail >= mem().read16(mm::bda(vpc::bda::kKbdEnd))) tail = mem().read16(mm::bda(vpc::bda::kKbdStart));
        mem().write16(mm::bda(vpc::bda::kKbdTail), tail);
    }
    void setShift(uint8_t flags) { mem().write8(vpc::memory_map::bda(vpc::bda::kShiftFlags1), flags); }

    // ---- time and the mouse ----
    void ticks(int n) { pc.machine().sleep(uint64_t(n) * 54925 + 10); }
    // The pointer at a 0-based cell with these buttons, then one tick.
    void mouseAt(int row, int col, uint8_t buttons) {
        pc.mouse().accept(vpc::MouseEvent{vpc::MouseEvent::Space::Cell, int16_t(col * 8), int16_t(row * 16), buttons});
        ticks(1);
    }
    void clickAt(int row, int col) {
        mouseAt(row, col, 1);
        mouseAt(row, col, 0);
    }

    // ---- the screen (colour text memory) ----
    uint32_t cellAddr(int row, int col) { return (uint32_t(0xB800) << 4) + uint32_t(row * 80 + col) * 2; }
    uint8_t chAt(int row, int col) { return mem().read8(cellAddr(row, col)); }
    uint8_t attrAt(int row, int col) { return mem().read8(cellAddr(row, col) + 1); }
    void write(int row, int col, std::string_view text, uint8_t attr = 0x1F) {
        for (size_t i = 0; i < text.size(); ++i) {
            mem().write8(cellAddr(row, col + int(i)), uint8_t(text[i]));
            mem().write8(cellAddr(row, col + int(i)) + 1, attr);
        }
    }
    std::string textAt(int row, int col, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char(chAt(row, col + i));
        return s;
    }

    vpc::testing::FakeFrontend fe;
    std::string dir = "";
    uint16_t arrowRowHeight = 0;   // what the stand-in for the arrow module reports
    vpc::Pc pc;
    rt::ProgramHost host;
    std::unique_ptr<Globals> g;
};

}  // namespace mouse::testing
