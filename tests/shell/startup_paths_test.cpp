// The start-up's paths on the assembled PC: the marker files, the adapter
// and the host decide whether the floating pointer starts, draws its
// arrow and shows its test screen; the test screen's answers; no mouse
// and no expanded memory are no obstacle.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_runner.h"
#include "shell/program.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMenuUp = "expect 20 9 \"Full Screen Editor Mode\"\n";
constexpr const char* kPointerTest = "expect 3 5 \"Some Monitors and Mice do not support the floating arrow\"\n";

// The window's PC: a VGA without the DOS-box services.
void vgaPlainDos(vpc::Settings& s) {
    s.adapter = vpc::Adapter::Vga;
    s.windowsServices = false;
}

TEST(StartUpPaths, MarkersAdapterAndHostDecideThePointer) {
    struct Case {
        const char* what;
        std::vector<const char*> markers;
        std::function<void(vpc::Settings&)> setup;
        std::string script;
        bool started;     // the floating pointer's module is on
        int tallRows;     // and draws its arrow
        bool debug;       // DEBUG was there when the mouse library started
        bool shownMarker; // the test screen left CHECKZUL in the program's folder
    };
    const std::string quit = "key Ctrl-Esc\nexpect-exit 0\n";
    const Case cases[] = {
        {"a Windows DOS box on CGA", {}, {}, std::string(kMenuUp) + quit, false, 0, false, false},
        {"plain DOS on VGA: the test screen, Enter keeps the arrow", {}, vgaPlainDos,
         std::string(kPointerTest) + "key Enter\n" + kMenuUp + quit, true, 1, false, true},
        {"plain DOS on VGA: a click on Ok keeps the arrow", {}, vgaPlainDos,
         std::string(kPointerTest) + "click 21 38\n" + kMenuUp + quit, true, 1, false, true},
        {"NOZUL: no pointer module", {"NOZUL"}, vgaPlainDos, std::string(kMenuUp) + quit, false, 0, false, false},
        {"NOZULM: glyphs only, no test screen", {"NOZULM"}, vgaPlainDos, std::string(kMenuUp) + quit, true, 0, false,
         false},
        {"CHECKZUL: the test was shown before", {"CHECKZUL"}, vgaPlainDos, std::string(kMenuUp) + quit, true, 1, false,
         false},
        {"a Windows DOS box on VGA: no arrow", {}, [](vpc::Settings& s) { s.adapter = vpc::Adapter::Vga; },
         std::string(kMenuUp) + quit, true, 0, false, false},
        {"DEBUG", {"DEBUG"}, {}, std::string(kMenuUp) + quit, false, 0, true, false},
        {"no mouse, no expanded memory", {}, [](vpc::Settings& s) { s.mouse = false, s.emsPages = 0; },
         std::string(kMenuUp) + quit, false, 0, false, false},
    };
    for (const Case& c : cases) {
        DemoDir dir;
        for (const char* m : c.markers) dir.touch(m);
        bool started = false, debug = false;
        int tall = -1;
        const Outcome o = runDemo(dir, c.script, c.setup, [&](shell::Program& p) {
            started = int32_t(p.globals().SHELL.ZULSTARTED) != 0;
            tall = p.globals().MOUSEGROUP.TALLROWS;
            debug = p.globals().MOUSEGROUP.DEBUGKEY != 0;
        });
        EXPECT_EQ(o.status, 0) << c.what << "\n" << o.out << o.err << o.lastError;
        EXPECT_EQ(started, c.started) << c.what;
        EXPECT_EQ(tall, c.tallRows) << c.what;
        EXPECT_EQ(debug, c.debug) << c.what;
        EXPECT_EQ(fs::exists(dir.programFolder() / "CHECKZUL"), c.shownMarker) << c.what;
        // Nothing is made where the demo was started.
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path)) {
            const std::string name = e.path().filename().string();
            const bool expected = name == "data" || std::find(c.markers.begin(), c.markers.end(), name) != c.markers.end();
            EXPECT_TRUE(expected) << c.what << ": " << name;
        }
    }
}

TEST(StartUpPaths, EscOnThePointerTestSwitchesToTheBlockPointerAndEnds) {
    DemoDir dir;
    const Outcome o = runDemo(dir, std::string(kPointerTest) + "key Esc\nexpect-exit\n", vgaPlainDos);
    EXPECT_EQ(o.status, 0) << o.out << o.err << o.lastError;
    EXPECT_TRUE(fs::exists(dir.programFolder() / "NOZULM"));
    // The next start draws no arrow and shows no test.
    bool started = false;
    int tall = -1;
    const Outcome again = runDemo(dir, std::string(kMenuUp) + "key Ctrl-Esc\nexpect-exit 0\n", vgaPlainDos,
                                  [&](shell::Program& p) {
                                      started = int32_t(p.globals().SHELL.ZULSTARTED) != 0;
                                      tall = p.globals().MOUSEGROUP.TALLROWS;
                                  });
    EXPECT_EQ(again.status, 0) << again.out << again.err << again.lastError;
    EXPECT_TRUE(started);
    EXPECT_EQ(tall, 0);
}

}  // namespace
}  // namespace shelltest
