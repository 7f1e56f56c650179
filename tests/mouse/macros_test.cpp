// Keystroke macros: a named key types its NAME.MAC one word per released
// step; a recorded click (FFFFh and two words) is skipped; a file ending
// in half a word ends playback; names other than plain words never open
// a file; recording writes what the program reads up to the stop key,
// with Ctrl-Esc as 0004h and the library's own words left out.
#include <fstream>
#include <iterator>

#include "ml2_fixture.h"

namespace mouse::testing {
namespace {

struct Macros : Ml2Fixture {
    Macros() { start(); }
    void macroFile(const std::string& name, const std::vector<uint16_t>& words, bool halfWord = false) {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        for (uint16_t w : words) out.put(char(w & 0xFF)).put(char(w >> 8));
        if (halfWord) out.put('x');
    }
    // One idle turn: the gate opens and the program reads what came.
    std::vector<uint16_t> idleTurn() {
        group().MACROSTEP = 1;
        call("MOUSESHOW");   // as the idle procedure does: a close took the hooks out
        return keysNow();
    }
};

TEST_F(Macros, ANamedKeyTypesItsMacroOneWordPerIdleTurn) {
    struct Case {
        const char* what;
        std::vector<uint16_t> words;
        bool halfWord;
        std::vector<std::vector<uint16_t>> turns;
    };
    const Case cases[] = {
        {"two words", {0x1E61, 0x3062}, false, {{0x1E61}, {0x3062}, {}}},
        {"a recorded click skipped", {0xFFFF, 8, 16, 0x1E61}, false, {{0x1E61}, {}}},
        {"half a word at the end", {0x1E61}, true, {{0x1E61}, {}, {}}},
        {"an empty file", {}, false, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        macroFile("CTRL_S.MAC", c.words, c.halfWord);
        call("MOUSESHOW");
        type(0x1F13);
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{});   // the macro replaces the key
        EXPECT_EQ(group().MACROSTATE, 2);
        for (const std::vector<uint16_t>& turn : c.turns) EXPECT_EQ(idleTurn(), turn);
        EXPECT_EQ(group().MACROSTATE, 0);
        EXPECT_EQ(group().MACROHANDLE, 0);
    }
}

TEST_F(Macros, NamesThatAreNotPlainWordsOpenNothing) {
    macroFile("CTRL_S.MAC", {0x1E61});
    for (const char* name : {"..\\CTRL_S", "X B", "C:CTRL_S"}) {
        SCOPED_TRACE(name);
        call("EXEC", {value(std::string(name))});
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x000C});
        EXPECT_EQ(group().MACROSTATE, 0);
    }
    group().MACROSON = 0;   // macros off: the named key arrives
    type(0x1F13);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x000C});
}

TEST_F(Macros, RecordingWritesWhatIsReadUntilTheStopKey) {
    vpc::Regs r;
    r.ax = 0x3C00;
    r.ds = uint16_t(g->NAME.address() >> 4);
    r.dx = uint16_t(g->NAME.address() & 0xF);
    g->NAME = std::string("REC.MAC") + '\0';
    pc.machine().interrupt(0x21, r);
    ASSERT_FALSE(r.carry());
    call("MOUSESHOW");
    group().MACROHANDLE = int16_t(r.ax);
    group().MACROSTATE = 1;
    type(0x1E61);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x1E61});
    setShift(vpc::bda::shift1::Ctrl);
    type(0x011B);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x011B});
    setShift(0);
    call("KEYSTUFF2", {value(std::string("OK"))});   // the library's own: not recorded
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x1C0A});
    type(0x2B1C);   // the stop key reads as nothing
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0});
    EXPECT_EQ(group().MACROSTATE, 0);
    EXPECT_EQ(group().MACROHANDLE, 0);
    std::ifstream in(dir + "/REC.MAC", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes, std::string("\x61\x1E\x04\x00", 4));
}

}  // namespace
}  // namespace mouse::testing
