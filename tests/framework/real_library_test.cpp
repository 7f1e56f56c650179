// The framework's procedures with the real ML2.BIN bound in the test
// program: pseudo-commands typed through KEYSTUFF2, EXEC and the key-name
// table, a pop-up's frame and shadow drawn by SHADOW, its Ok button clicked, menus' hot letters
// beside the library's painting of the hot list, toggles flipped by a
// click CHECKBUTTON turns into a keystroke, and the example list driven
// with the keyboard and the mouse through the library's hooks.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "frontend/headless/headless_frontend.h"
#include "test_program.h"

namespace fwtest {
namespace {

namespace fs = std::filesystem;

struct RealLibraryTest : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "editdem-framework-ml2-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    std::string passes(std::string_view script, TestProgram::Scenario s) {
        Outcome o = runScenario(dir.string(), script, std::move(s), {}, MouseLibrary::Real);
        EXPECT_EQ(o.status, headless::kPassed) << o.out << o.err;
        std::string joined;
        for (const std::string& l : o.log) joined += l + "\n";
        return joined;
    }
};

std::string hex(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v);
    return buf;
}

// Every key the program can read now, as the runtime gives them.
std::string keysNow(TestProgram& p) {
    std::string s;
    while (p.rt().keys().keyWaiting()) s += " " + std::to_string(p.rt().keys().waitKey());
    return s;
}

TEST_F(RealLibraryTest, PseudoCommandsTypeTheirKeysThroughTheLibrary) {
    struct Case {
        const char* command;
        const char* expected;
    };
    const Case cases[] = {
        {"_CANCEL.COM", "keys 4 hot []\n"},
        {"_7178.COM", "keys 280 hot []\n"},
        {"_WORKTAG.COM", "keys 257 hot [] worktag SMITH\n"},
        {"_HELPME.COM", "keys 12 hot [HELPME]\n"},
        {"_99999.COM", "keys hot []\n"},
        {"$Print.TXT", "keys hot [PRINT]\n"},
    };
    for (const Case& c : cases) {
        const std::string log = passes("", [&](TestProgram& p) {
            p.mg().HOTWORD = "SMITH";
            p.call().qvRun(c.command);
            std::string line = "keys" + keysNow(p) + " hot [" + p.mg().HOTNAME.clipped() + "]";
            if (p.fwg().WORKTAGWORD != "") line += " worktag " + p.fwg().WORKTAGWORD.clipped();
            p.note(line);
        });
        EXPECT_EQ(log, c.expected) << c.command;
    }
}

TEST_F(RealLibraryTest, OpenScreenHasTheLibraryDrawTheFrameAndTheShadow) {
    const std::string log = passes("", [](TestProgram& p) {
        const auto& s = p.rt().screen();
        auto cell = [&](int row, int col) {
            return hex(s.cell(row, col).ch) + "/" + hex(s.cell(row, col).attr);
        };
        p.mg().MARKCOLOUR = 9;
        p.call().openScreen(p.popup, 3, p.g().HOTLIST);
        p.note("marked " + std::to_string(p.g().COLOURS.RECORD[2].MARKED));
        // Corners, the right shadow's column and the bottom shadow's row.
        p.note("frame " + cell(10, 30) + " " + cell(10, 48) + " " + cell(13, 30));
        p.note("shadow " + cell(11, 49) + " " + cell(14, 40));
    });
    EXPECT_EQ(log, "marked 9\nframe DB/4F DB/4F DB/4F\nshadow DB/40 DF/40\n")
        << "the marked-row colour in the colour display's record (the library reads it there); the frame one "
           "column and one row inside the shadows, in the corner's colour";
}

TEST_F(RealLibraryTest, AClickOnTheOkButtonEndsTheForm) {
    // POPUP with shadows and the Ok button: the button on row 11, columns 35-42.
    const std::string log = passes("click 11 38", [](TestProgram& p) {
        p.call().openScreen(p.popup, 0x43, p.g().HOTLIST);
        // The screen procedure hands the window's hot list to the library.
        p.rt().binder().call("SETCLMGROUP", {bind::Arg::var(p.g().HOTLIST.ref()), bind::Arg::value(int64_t(10)),
                                             bind::Arg::value(int64_t(30))});
        p.note("[" + p.textAt(11, 35, 8) + "]");
        const int64_t r = p.call().acceptTest(p.g().JUMP, 1);
        p.note("r" + std::to_string(r) + " k" + std::to_string(p.mg().KEY) + " x" + std::to_string(p.fwg().EXITSTATE) + " [" + p.mg().HOTNAME.clipped() + "][" + p.mg().HOTWORD.clipped() + "]");
    });
    EXPECT_EQ(log, "[   Ok   ]\nr1 k280 x0 [   Ok][OK]\n")
        << "the button's name types Ctrl-Enter through the key-name table, and OK ends the form";
}

TEST_F(RealLibraryTest, HotLettersKeepTheirColourBesideTheLibrarysPaintingOfTheHotList) {
    const std::string log = passes("", [](TestProgram& p) {
        auto attr = [&](int row, int col) { return hex(p.rt().screen().cell(row, col).attr); };
        p.call().openScreen(p.menu, 0, p.g().MENUHOT);   // the library paints the menu's hot list
        p.note("painted " + attr(4, 7) + " " + attr(4, 8) + " " + attr(4, 16));
        p.call().hilightMenu(std::string("\x02\x03\x02\x0C\x02\x15"), p.menu);
        p.call().hilightMenu();
        p.note("coloured " + attr(4, 7) + " " + attr(4, 16) + " " + attr(4, 25));
        p.rt().screens().loop.select(2);
        p.call().persistMenu(p.g().MENUHOT, p.menu, 2, 2);
        p.note("hot [" + p.mg().HOTNAME.clipped() + "]");
        p.call().hilightMenu(bind::Arg::omitted(), bind::Arg::omitted(), "");
        p.note("restored " + attr(4, 7) + " " + attr(4, 16) + " " + attr(4, 25));
    });
    EXPECT_EQ(log, "painted E1 E1 1E\ncoloured E4 14 14\nhot [Save]\nrestored E1 1E 1E\n")
        << "the letter under the library's highlight gets its own colour back, not the others'";
}

TEST_F(RealLibraryTest, AClickOnAToggleFlipsTheCheckBoxOrChoosesTheRadioLabel) {
    // MENUHOT on FORM: the check box for field 4 at (8, 12), the radio
    // group's second label for field 5 at (9, 18).
    const std::string log = passes("click 8 12\nclick 8 12\nclick 9 18", [](TestProgram& p) {
        p.call().openScreen(p.form, 0, p.g().MENUHOT);
        p.rt().screen().write(9, 12, "Lo", 0x1F);   // the labels, beside field 4 at (9, 20)
        p.rt().screen().write(9, 18, "Hi", 0x1F);
        const bind::Arg list = bind::Arg::var(p.g().MENUHOT.ref());
        p.call().initToggle(p.g().MENUHOT);
        p.g().CHECK = " ";
        p.call().assignMenu(4, p.g().CHECK);
        for (int pass = 1; pass <= 4; ++pass) {
            p.rt().binder().call("SETCLMGROUP", {list, bind::Arg::value(int64_t(5)), bind::Arg::value(int64_t(10))});
            p.mg().HOTKIND = 0;
            p.call().acceptTest(p.g().JUMP);
            p.call().assignMenu(4, p.g().CHECK);
            p.call().assignMenu(5, p.g().CHOSEN);
            if (p.mg().KEY != 3) continue;   // the field loop ended by another way than a click
            p.note("kind " + std::to_string(p.mg().HOTKIND) + " check [" + p.g().CHECK.str() + "] radio [" +
                   p.g().CHOSEN.clipped() + "]");
        }
    });
    EXPECT_EQ(log, "kind 4 check [X] radio []\nkind 4 check [ ] radio []\nkind 5 check [ ] radio [Hi]\n");
}

}  // namespace
}  // namespace fwtest
