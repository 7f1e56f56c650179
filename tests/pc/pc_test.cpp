// The assembled PC: every service the program relies on answers through
// its vector, and the settings decide what hardware it has.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <vector>

#include "platform/pc/pc.h"
#include "support/fake_frontend.h"

namespace vpc {
namespace {

struct PcFixture : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("editdem-pc-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    testing::FakeFrontend fe;
    Settings settings;

    PcFixture() {
        std::filesystem::create_directories(dir);
        settings.startDir = dir.string();
        settings.dataDir = (dir / "data").string();
    }
    ~PcFixture() override { std::filesystem::remove_all(dir); }
};

TEST_F(PcFixture, EveryHookedServiceAnswersThroughItsVector) {
    Pc pc(fe, settings);
    Machine& m = pc.machine();
    for (uint8_t n : {0x08, 0x09, 0x10, 0x15, 0x16, 0x1A, 0x21, 0x2F, 0x33, 0x67}) {
        FarPtr v = m.vector(n);
        EXPECT_TRUE(m.isNative(v)) << "INT " << std::hex << int(n);
        bool unmodelledStub = v.seg == 0xF000 && v.off >= 0xE000 && v.off < 0xE100;
        EXPECT_FALSE(unmodelledStub) << "INT " << std::hex << int(n);
    }
    // The probes the program makes at start-up.
    Regs r = pc.int86(0x21, [] { Regs q; q.ax = 0x3000; return q; }());
    EXPECT_EQ(r.al(), 5);
    Regs dv;
    dv.ax = 0x2B01;
    dv.cx = 0x4445;
    dv.dx = 0x5351;
    EXPECT_EQ(pc.int86(0x21, dv).al(), 0xFF);   // no multitasker
    Regs w;
    w.ax = 0x1700;
    EXPECT_NE(pc.int86(0x2F, w).ax, 0x1700);   // clipboard services present
    Regs mouse;
    EXPECT_EQ(pc.int86(0x33, mouse).ax, 0xFFFF);
    // EMS: the device name at offset 10 of the vector's segment.
    char name[9] = {};
    m.memory().read((uint32_t(m.vector(0x67).seg) << 4) + 10, name, 8);
    EXPECT_STREQ(name, "EMMXXXX0");
    // No device uses the inter-application area: it is the programs'.
    for (uint16_t off = 0xF0; off <= 0xFF; ++off) EXPECT_EQ(m.memory().read8(0x400 + off), 0) << off;
}

TEST_F(PcFixture, SettingsRemoveHardware) {
    settings.mouse = false;
    settings.emsPages = 0;
    settings.windowsServices = false;
    settings.dosMajor = 20;
    Pc pc(fe, settings);
    Machine& m = pc.machine();
    EXPECT_EQ(m.vector(0x33), m.iretStub());
    EXPECT_EQ(m.vector(0x67), m.iretStub());
    Regs w;
    w.ax = 0x1700;
    EXPECT_EQ(pc.int86(0x2F, w).ax, 0x1700);
    Regs v;
    v.ax = 0x3000;
    EXPECT_EQ(pc.int86(0x21, v).al(), 20);
}

TEST_F(PcFixture, TheAdapterIsTheSettingOrTheFrontends) {
    {
        Pc pc(fe, settings);   // a terminal-like frontend: no EGA/VGA
        Regs r;
        r.ax = 0x1A00;
        EXPECT_NE(pc.int86(0x10, r).al(), 0x1A);
    }
    settings.adapter = Adapter::Vga;
    Pc pc(fe, settings);
    Regs r;
    r.ax = 0x1A00;
    EXPECT_EQ(pc.int86(0x10, r).al(), 0x1A);
    Regs e;
    e.ax = 0x1200;
    e.bx = 0x0010;
    EXPECT_NE(pc.int86(0x10, e).cx, 0);
}

TEST_F(PcFixture, FreeMemoryLooksLikeA640KMachine) {
    // The BIOS's memory size and what DOS hands out agree, also for a
    // setting past the video window.
    struct Case { unsigned setting, kib; };
    for (Case c : {Case{640, 640}, Case{512, 512}, Case{900, 640}}) {
        SCOPED_TRACE(c.setting);
        settings.conventionalKiB = c.setting;
        Pc pc(fe, settings);
        Regs r;
        r.ax = 0x4800;
        r.bx = 0xFFFF;
        r = pc.int86(0x21, r);
        EXPECT_TRUE(r.carry());
        uint32_t bytes = uint32_t(r.bx) * 16;
        EXPECT_GT(bytes, (c.kib - 90) * 1024);
        EXPECT_LT(bytes, c.kib * 1024);
        EXPECT_EQ(pc.memory().read16(0x413), c.kib);
    }
}

TEST_F(PcFixture, AKeyPressReachesTheProgramThroughInt16) {
    Pc pc(fe, settings);
    fe.queue(KeyEvent{Key::A, KeyAction::Press});
    fe.queue(KeyEvent{Key::A, KeyAction::Release});
    Regs r;
    r.ax = 0x1000;
    r = pc.int86(0x16, r);   // waits through the frontend, without spinning
    EXPECT_EQ(r.ax, 0x1E61);
    EXPECT_LT(fe.waits, 10);
}

TEST_F(PcFixture, AFullKeyboardBufferHoldsKeysBackButNotTheMouse) {
    Pc pc(fe, settings);
    Machine& m = pc.machine();
    for (uint16_t i = 0; i < 15; ++i) {
        Regs store;
        store.ax = 0x0500;
        store.cx = uint16_t(0x4000 + i);
        ASSERT_EQ(pc.int86(0x16, store).al(), 0);
    }
    struct Call {
        uint16_t conditions, buttons, x, y;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    uint16_t seg = m.allocateSystemSegment(1);
    FarPtr handler = m.defineNative(FarPtr(seg, 0), [&](Regs& r) { calls.push_back({r.ax, r.bx, r.cx, r.dx}); });
    pc.int86(0x33, Regs{});
    Regs set;
    set.ax = 0x000C;
    set.cx = 0x001F;   // movement, left and right presses and releases
    set.es = handler.seg;
    set.dx = handler.off;
    pc.int86(0x33, set);

    fe.queue(KeyEvent{Key::A, KeyAction::Press});
    fe.queue(KeyEvent{Key::A, KeyAction::Release});
    // A quick click, then a right press elsewhere: each change of buttons
    // waits for a tick after the one before it.
    fe.queue(MouseEvent{MouseEvent::Space::Cell, 10 * 8, 5 * 16, mouse_button::Left});
    fe.queue(MouseEvent{MouseEvent::Space::Cell, 10 * 8, 5 * 16, 0});
    fe.queue(MouseEvent{MouseEvent::Space::Cell, 20 * 8, 6 * 16, mouse_button::Right});
    for (int i = 0; i < 12; ++i) m.waitForInput(WaitKind::TimeSlice);

    // Every button change reached the handler as its own call, with its
    // position, while the key waits for room.
    EXPECT_EQ(calls, (std::vector<Call>{{0x03, 1, 80, 40}, {0x04, 0, 80, 40}, {0x09, 2, 160, 48}}));
    Regs presses;
    presses.ax = 0x0005;
    EXPECT_EQ(pc.int86(0x33, presses).bx, 1);
    EXPECT_EQ(m.pendingInput(), 2u);
    for (uint16_t i = 0; i < 15; ++i) {
        Regs read;
        EXPECT_EQ(pc.int86(0x16, read).ax, 0x4000 + i);
    }
    Regs read;
    EXPECT_EQ(pc.int86(0x16, read).ax, 0x1E61);
    EXPECT_EQ(m.pendingInput(), 0u);
}

TEST_F(PcFixture, TheProgramFindsTheHostItRunsUnder) {
    // The start-up probes: Windows (INT 2Fh 1700h changes AX), OS/2 (a DOS
    // major version of 20 or more), DESQview (INT 21h 2B01h with the
    // signature leaves AL other than FFh); then the idle loop's time-slice
    // release for what it found (2Fh 1680h under Windows or OS/2, else
    // 15h 1000h under DESQview) sleeps through the frontend.
    struct Case {
        const char* what;
        std::function<void(Settings&)> choose;
        bool windows, os2, desqview;
    };
    const Case cases[] = {
        {"a Windows DOS box", [](Settings&) {}, true, false, false},
        {"plain DOS", [](Settings& s) { s.windowsServices = false; }, false, false, false},
        {"an OS/2 DOS box", [](Settings& s) {
             s.dosMajor = 20;
             s.dosMinor = 30;
         }, true, true, false},
        {"DESQview", [](Settings& s) {
             s.windowsServices = false;
             s.desqview = true;
         }, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings chosen = settings;
        c.choose(chosen);
        testing::FakeFrontend frontend;
        Pc pc(frontend, chosen);
        Regs w;
        w.ax = 0x1700;
        const bool windows = pc.int86(0x2F, w).ax != 0x1700;
        Regs v;
        v.ax = 0x3000;
        const bool os2 = pc.int86(0x21, v).al() >= 20;
        Regs dv;
        dv.ax = 0x2B01;
        dv.cx = 0x4445;
        dv.dx = 0x5351;
        const bool desqview = pc.int86(0x21, dv).al() != 0xFF;
        EXPECT_EQ(windows, c.windows);
        EXPECT_EQ(os2, c.os2);
        EXPECT_EQ(desqview, c.desqview);
        if (!windows && !os2 && !desqview) continue;   // plain DOS: the loop just polls
        const uint64_t before = pc.machine().nowUs();
        Regs release;
        release.ax = windows || os2 ? 0x1680 : 0x1000;
        pc.int86(windows || os2 ? 0x2F : 0x15, release);
        EXPECT_GT(pc.machine().nowUs(), before);
    }
}

TEST_F(PcFixture, AMonochromeDisplayStartsInMode7) {
    settings.monochrome = true;
    settings.adapter = Adapter::Vga;
    Pc pc(fe, settings);
    EXPECT_EQ(pc.memory().read8(0x449), 7);
    EXPECT_EQ(pc.memory().read16(0x463), 0x3B4);
    Regs mode;
    mode.ax = 0x0F00;
    EXPECT_EQ(pc.int86(0x10, mode).al(), 7);
    Regs vga;
    vga.ax = 0x1A00;
    vga = pc.int86(0x10, vga);
    EXPECT_EQ(vga.al(), 0x1A);
    EXPECT_EQ(vga.bl(), 0x07);
    pc.machine().present();
    EXPECT_EQ(fe.screen.cells, pc.memory().span(0xB0000, 4000));
}

}  // namespace
}  // namespace vpc
