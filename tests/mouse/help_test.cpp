// The mouse in a help window: F1 starts help mode; a right press is Esc;
// a press on PgDn pages; a press on another word steps the selection
// until the clicked cell shows the selection's background, then selects.
#include "ml2_fixture.h"

namespace mouse::testing {
namespace {

constexpr int kRow = 10;

struct Help : Ml2Fixture {
    Help() {
        start();
        write(kRow, 2, " Index   PgDn   Esc ", 0x17);
        type(0x3B00);   // F1
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x3B00});
        EXPECT_EQ(ml2().KEYS.HELPMODE, 1);
    }
};

TEST_F(Help, ClicksOnWordsTypeTheirKeys) {
    struct Case {
        const char* what;
        int col;
        uint8_t buttons;
        uint16_t key;
    };
    const Case cases[] = {
        {"PgDn", 12, 1, 0x5100},
        {"Esc", 19, 1, 0x011B},
        {"the right button", 5, 2, 0x011B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ml2().KEYS.HELPMODE = 1;
        mouseAt(kRow, c.col, c.buttons);
        mouseAt(kRow, c.col, 0);
        EXPECT_EQ(keysNow(), std::vector<uint16_t>{c.key});
        EXPECT_EQ(ml2().KEYS.HELPMODE, 0);
    }
}

TEST_F(Help, TheHelpFilesCloseLeavesTheHooksIn) {
    vpc::Regs r;
    r.ax = 0x3E00;
    r.bx = 99;
    pc.machine().interrupt(0x21, r);
    EXPECT_TRUE(host.binder().module("ML2.BIN").contains(pc.machine().vector(0x08)));
    mouseAt(kRow, 12, 1);   // PgDn still works
    mouseAt(kRow, 12, 0);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{0x5100});
}

TEST_F(Help, AKeyForAFullBiosBufferIsDroppedAndTheTypedKeysStay) {
    std::vector<uint16_t> typed;
    for (int i = 0; i < 15; ++i) typed.push_back(0x1E61);   // "a" fifteen times
    for (uint16_t k : typed) type(k);
    mouseAt(kRow, 5, 2);   // right press: Esc, but the buffer holds 15 words already
    mouseAt(kRow, 5, 0);
    EXPECT_EQ(keysNow(), typed);
}

TEST_F(Help, AClickOnACrossReferenceStepsTheSelectionThere) {
    group().HELPSELBG = 3;
    mouseAt(kRow, 5, 1);   // on "Index"
    mouseAt(kRow, 5, 0);
    std::vector<uint16_t> keys;
    for (int i = 0; i < 40 && check() != 0; ++i) {
        keys.push_back(int16(0x1000).ax);
        if (keys.size() == 3) write(kRow, 5, "d", 0x3F);   // the window's selection arrives
    }
    // The cell is looked at as each step is read, before the window acts on it.
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x4D00, 0x4D00, 0x4D00, 0x4D00, 0x4B00, 0x1C0D}));
}

}  // namespace
}  // namespace mouse::testing
