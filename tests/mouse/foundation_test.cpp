// The library's foundation on the assembled PC: start-up and the demo's
// tables, KEYSTUFF through the generated-key ring and the keyboard hook,
// the rings dropping what does not fit, the hooks (a DOS close takes them
// out until MOUSESHOW, a second MOUSERESET only repeats the video set-up,
// compare-and-restore under another hook, no driver), the speaker.
#include <fstream>

#include "ml2_fixture.h"

namespace mouse::testing {
namespace {

using vpc::FarPtr;

TEST_F(Ml2Fixture, TheDemoTablesHoldTheirValues) {
    EXPECT_EQ(g->KEYNAMES.ENTRY[5].NAME.str(), "OK     ");
    EXPECT_EQ(g->KEYNAMES.ENTRY[5].WORD, 0x1C0A);
    EXPECT_EQ(g->KEYNAMES.ENTRY[32].NAME.str(), "F4_KEY ");
    EXPECT_EQ(g->KEYNAMES.ENTRY[32].WORD, 0x0005);
    struct Case {
        int record, segment, fillAttr, shadowRight, shadowFgBlack, leftEdge;
    };
    for (const Case c : {Case{1, 0xB000, 0x07, 0xB1, 0, 0x10}, Case{2, 0xB800, 0x1F, 0xDB, 1, ' '},
                         Case{3, 0xB800, 0x07, 0xB0, 1, 0x10}}) {
        SCOPED_TRACE("record " + std::to_string(c.record));
        const ColourRecord& r = g->COLOURS.RECORD[c.record];
        EXPECT_EQ(uint16_t(int16_t(r.SEGMENT)), c.segment);
        EXPECT_EQ(r.FILLATTR, c.fillAttr);
        EXPECT_EQ(r.SHADOWRIGHT, c.shadowRight);
        EXPECT_EQ(r.shadowFg(0), c.shadowFgBlack);
        EXPECT_EQ(r.shadowFg(7), 0);
        EXPECT_EQ(r.LEFTEDGE, c.leftEdge);
    }
}

TEST_F(Ml2Fixture, ResetClearsTheScreenWithTheColourRecordAndClearsTheDebugKey) {
    write(5, 5, "x", 0x4E);
    start();
    EXPECT_EQ(chAt(5, 5), ' ');
    EXPECT_EQ(attrAt(5, 5), 0x1F);
    EXPECT_EQ(group().DEBUGKEY, 0);   // no file DEBUG
    EXPECT_EQ(group().VIDEOMODE, 3);
}

TEST_F(Ml2Fixture, ADebugFileKeepsTheDebugKey) {
    std::ofstream(dir + "/DEBUG") << "x";
    start();
    EXPECT_EQ(group().DEBUGKEY, 0x2D00);
}

TEST_F(Ml2Fixture, KeystuffedWordsArriveInOrderAfterTypedKeysAndAFullRingDropsTheNewest) {
    start();
    type(0x1E61);   // "a" typed first
    for (int w = 1; w <= 12; ++w) call("KEYSTUFF", {value(int64_t(0x0230 + w))});
    std::vector<uint16_t> want = {0x1E61};
    for (int w = 1; w <= 9; ++w) want.push_back(uint16_t(0x0230 + w));   // room for nine
    EXPECT_EQ(keysNow(), want);
}

TEST_F(Ml2Fixture, AFullEventRingDropsTheNewestEvents) {
    start();
    setList({{6, 3, 2, 0, 1, 20}});
    for (int i = 0; i < 4; ++i) {   // eight events: press, release, four times
        mouseAt(5, 10, 2);
        mouseAt(5, 10, 0);
    }
    for (int i = 0; i < 8; ++i) call("CHECKBUTTON");
    EXPECT_EQ(keysNow(), (std::vector<uint16_t>{0x0004, 0x0004, 0x0004}));   // room for five events
}

TEST_F(Ml2Fixture, ADosCloseTakesTheHooksOutUntilMouseShow) {
    start();
    const FarPtr ours = pc.machine().vector(0x16);
    EXPECT_TRUE(host.binder().module("ML2.BIN").contains(ours));
    vpc::Regs r;
    r.ax = 0x3E00;
    r.bx = 99;   // not open: DOS says so, the hooks go all the same
    pc.machine().interrupt(0x21, r);
    EXPECT_FALSE(host.binder().module("ML2.BIN").contains(pc.machine().vector(0x16)));
    EXPECT_FALSE(host.binder().module("ML2.BIN").contains(pc.machine().vector(0x08)));
    call("KEYSTUFF", {value(int64_t(0x1C0D))});
    EXPECT_EQ(check(), 0);   // nothing delivers the word
    call("MOUSESHOW");
    EXPECT_EQ(pc.machine().vector(0x16), ours);
    EXPECT_EQ(nextKey(), 0x1C0D);
}

TEST_F(Ml2Fixture, ASecondResetOnlyRepeatsTheVideoSetUp) {
    start();
    write(3, 3, "keep");
    group().DEBUGKEY = 0x2D00;
    reset();
    EXPECT_EQ(textAt(3, 3, 4), "keep");   // no clearing
    EXPECT_EQ(group().DEBUGKEY, 0x2D00);  // no DEBUG probe
    EXPECT_EQ(group().EGAVGA, pc.adapter() == vpc::Adapter::Cga ? 0 : 1);
}

TEST_F(Ml2Fixture, ExitBeforeResetDoesNothingAndExitPutsEveryVectorBack) {
    const FarPtr v08 = pc.machine().vector(0x08), v16 = pc.machine().vector(0x16), v21 = pc.machine().vector(0x21);
    call("MOUSEEXIT2");
    EXPECT_EQ(pc.machine().vector(0x21), v21);
    start();
    call("MOUSEEXIT2");
    EXPECT_EQ(pc.machine().vector(0x08), v08);
    EXPECT_EQ(pc.machine().vector(0x16), v16);
    EXPECT_EQ(pc.machine().vector(0x21), v21);
}

TEST_F(Ml2Fixture, AHookOnTopIsLeftAloneAndStillChainsThroughTheLibrary) {
    start();
    const FarPtr ours = pc.machine().vector(0x16);
    const uint16_t seg = pc.machine().allocateSystemSegment(1);
    int calls = 0;
    const FarPtr top = pc.machine().defineNative(FarPtr(seg, 0), [&](vpc::Regs& r) {
        ++calls;
        pc.machine().callFar(ours, r);
    });
    pc.machine().setVector(0x16, top);
    call("MOUSEEXIT2");
    EXPECT_EQ(pc.machine().vector(0x16), top);
    call("MOUSESHOW");   // does not hook a second time under the other hook
    EXPECT_EQ(pc.machine().vector(0x16), top);
    type(0x1E61);
    EXPECT_EQ(nextKey(), 0x1E61);
    EXPECT_GT(calls, 0);
}

TEST_F(Ml2Fixture, TheChirpSoundsForOneToTwoTicks) {
    start();
    call("CHIRP");
    ASSERT_FALSE(fe.tones.empty());
    EXPECT_NEAR(double(fe.tones.back()), 440.0, 1.0);
    ticks(2);
    EXPECT_EQ(fe.tones.back(), 0u);
}

TEST_F(Ml2Fixture, ResetFindsExpandedMemory) {
    start();
    EXPECT_NE(group().EMSFRAME, 0);
    EXPECT_EQ(group().EMSFREE % 16384, 0);
    EXPECT_GT(group().EMSFREE, 0);
}

TEST_F(Ml2Fixture, AnAltHeldLongerThanATapOpensNothing) {
    start();
    setList({{1, 1, 0x60, 0, 2, 6}});
    setShift(vpc::bda::shift1::Alt);
    call("CHECKBUTTON");
    ticks(5);
    setShift(0);
    call("CHECKBUTTON");
    EXPECT_EQ(ml2().HOT.REQUEST, 0);
    EXPECT_EQ(keysNow(), std::vector<uint16_t>{});
}

// On a CGA the blink switch is bit 5 of the BIOS mode-control byte.
struct Blink : Ml2Fixture {
    static vpc::Settings cga() {
        vpc::Settings s = settings(true);
        s.adapter = vpc::Adapter::Cga;
        return s;
    }
    Blink() : Ml2Fixture(cga()) { group().BLINKCTL = 1; }
    bool blinking() { return mem().read8(vpc::memory_map::bda(vpc::bda::kModeControl)) & 0x20; }
};

TEST_F(Blink, TheResetRightAfterShutDownLeavesTheBlinkSwitchAsShutDownLeftIt) {
    mem().write8(vpc::memory_map::bda(vpc::bda::kModeControl), 0x09);
    start();
    EXPECT_TRUE(blinking());
    call("MOUSEEXIT2");
    EXPECT_FALSE(blinking());
    reset();   // the program's exit-time reset, or the one before another program runs
    EXPECT_FALSE(blinking());
    reset();   // the one after it returned
    EXPECT_TRUE(blinking());
}

struct NoDriver : Ml2Fixture {
    NoDriver() : Ml2Fixture(settings(false)) {}
};

TEST_F(NoDriver, EverythingWorksAndNoMouseKeyArises) {
    start();
    EXPECT_TRUE(host.binder().module("ML2.BIN").contains(pc.machine().vector(0x33)));
    setList({{1, 1, 0x60, 0, 1, 10}});
    ticks(5);
    call("CHECKBUTTON");
    EXPECT_EQ(check(), 0);
}

}  // namespace
}  // namespace mouse::testing
