// The keyboard hook's mapping, through INT 16h as the runtime reads keys:
// Ctrl letters and function keys as named keys or table words, the debug
// key, Alt letters as hot requests or plain letters in a pop-up; and the
// key-name look-up through EXEC and KEYSTUFF2 (prefix rule, stop
// characters, names too long to be found).
#include "ml2_fixture.h"

namespace mouse::testing {
namespace {

TEST_F(Ml2Fixture, KeysAreMappedAsTheProgramReadsThem) {
    start();
    struct Case {
        const char* what;
        uint16_t typed;
        bool popup;
        int debugKey;
        uint16_t read;   // 0: the key was taken away
        const char* hotName;
        int request;
    };
    const Case cases[] = {
        {"Ctrl-S", 0x1F13, false, 0, 0x000C, "CTRL_S", 0},
        {"Ctrl-H is a Ctrl letter", 0x2308, false, 0, 0x000C, "CTRL_H", 0},
        {"Backspace is not", 0x0E08, false, 0, 0x0E08, "", 0},
        {"a plain letter", 0x1E61, false, 0, 0x1E61, "", 0},
        {"F3 by the table", 0x3D00, false, 0, 0x0004, "F3_KEY", 0},
        {"F5 as a name", 0x3F00, false, 0, 0x000C, "F5_KEY", 0},
        {"Shift-F5", 0x5800, false, 0, 0x000C, "SHFT_F5", 0},
        {"Ctrl-F10", 0x6700, false, 0, 0x000C, "CTRL_F10", 0},
        {"Alt-F12", 0x8C00, false, 0, 0x000C, "ALT_F12", 0},
        {"F11", 0x8500, false, 0, 0x000C, "F11_KEY", 0},
        {"Alt-X with the debug key", 0x2D00, false, 0x2D00, 0x0006, "", 0},
        {"Alt-X without it", 0x2D00, false, 0, 0, "", 'X'},
        {"Alt-S in a pop-up", 0x1F00, true, 0, 0x0053, "", 0},
        {"Home passes", 0x4700, false, 0, 0x4700, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group().HOTNAME = "";
        group().POPUPMODE = c.popup ? 1 : 0;
        group().DEBUGKEY = c.debugKey;
        ml2().HOT.REQUEST = 0;
        type(c.typed);
        const std::vector<uint16_t> keys = keysNow();
        EXPECT_EQ(keys, c.read ? std::vector<uint16_t>{c.read} : std::vector<uint16_t>{});
        EXPECT_EQ(group().HOTNAME.clipped(), c.hotName);
        EXPECT_EQ(ml2().HOT.REQUEST, c.request);
        EXPECT_EQ(check(), 0);   // the buffer is empty again
    }
}

TEST_F(Ml2Fixture, KeyNamesAreLookedUpByTheirStart) {
    start();
    struct Case {
        const char* name;
        uint16_t word;
        const char* hotName;   // what EXEC leaves when the name is not found
    };
    const Case cases[] = {
        {"DEL", 0x000B, ""},                 // DELETE
        {"ch", 0x000A, ""},                  // CHANGE, the first that begins so
        {"  OK  ", 0x1C0A, ""},              // blanks skipped
        {"ok=yes", 0x1C0A, ""},              // stops at "="
        {"esc.mac", 0x011B, ""},             // stops at "."
        {"SELECTED", 0x000C, "SELECTED"},    // eight characters: never found
        {"Print", 0x000C, "PRINT"},
        {"-", 0x000C, "-"},                  // nothing taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group().HOTNAME = "";
        call("EXEC", {value(std::string(c.name))});
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{c.word});
        EXPECT_EQ(group().HOTNAME.clipped(), c.hotName);
    }
    call("KEYSTUFF2", {value(std::string("_YES"))});
    call("KEYSTUFF2", {value(std::string("NOSUCH"))});
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x1C0A});
}

TEST_F(Ml2Fixture, TheFirstPrintableKeyInAnEntryFieldComesAfterACtrlHome) {
    start();
    setList({{5, 10, 1, 0, 1, 20}});
    // The cursor in the field (row 4, column 8 from 0), visible.
    namespace mm = vpc::memory_map;
    mem().write16(mm::bda(vpc::bda::kCursorPos), uint16_t((4 << 8) | 12));
    mem().write16(mm::bda(vpc::bda::kCursorShape), 0x0607);
    type(0x1E61);
    type(0x3062);
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x7700, 0x1E61, 0x3062}));
    type(0x4800);   // Up re-arms the rule
    type(0x1E61);
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x4800, 0x7700, 0x1E61}));
    group().FIRSTKEYRULE = "N";
    group().TYPEDFLAG = 0;
    type(0x1E61);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x1E61});
}

}  // namespace
}  // namespace mouse::testing
