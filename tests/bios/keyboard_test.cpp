// The keyboard buffer (wrap, full, moved by a program), input held back
// while it is full, the shift flags, INT 09h hooks seeing every scan code
// byte, and the blocking read sleeping through the frontend.
#include <vector>

#include "bios_fixture.h"

namespace vpc::bios_test {
namespace {

namespace s1 = bda::shift1;
namespace s2 = bda::shift2;
namespace f3 = bda::flags3;

using Keyboards = BiosFixture;

TEST_F(Keyboards, BufferWrapsAtItsEndAndKeepsOrder) {
    // Forty words through the 16-word ring, three at a time.
    uint16_t written = 0x1000, read = 0x1000;
    for (int round = 0; round < 14; ++round) {
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(store(written++));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(next(), read++);
    }
    EXPECT_GE(bda16(bda::kKbdTail), bda::kKbdBuffer);
    EXPECT_LT(bda16(bda::kKbdTail), bda::kKbdBufferEnd);
    EXPECT_FALSE(next());
}

TEST_F(Keyboards, AFullBufferDropsTheNewWord) {
    for (uint16_t i = 0; i < 15; ++i) ASSERT_TRUE(store(0x2000 + i)) << i;
    EXPECT_FALSE(store(0x2FFF));   // AL = 1: full

    // A key that meets a full buffer inside INT 09h is dropped too: a
    // hook stores the 15th word before it chains to the BIOS.
    for (int i = 0; i < 15; ++i) next();
    for (uint16_t i = 0; i < 14; ++i) ASSERT_TRUE(store(0x3000 + i));
    const FarPtr bios = pc.vector(0x09);
    const uint16_t seg = pc.allocateSystemSegment(1);
    pc.setVector(0x09, pc.defineNative(FarPtr(seg, 0), [&](Regs& r) {
        store(0x3FFF);
        pc.setVector(0x09, bios);
        pc.callFar(bios, r);
    }));
    press(Key::X);
    release(Key::X);
    for (uint16_t i = 0; i < 14; ++i) EXPECT_EQ(next(), 0x3000 + i);
    EXPECT_EQ(next(), 0x3FFF);
    EXPECT_FALSE(next()) << "the X was dropped, nothing overwritten";
}

TEST_F(Keyboards, AMovedBufferIsHonoured) {
    // Four words at 0040:0100 hold three keystrokes.
    setBda16(bda::kKbdStart, 0x0100);
    setBda16(bda::kKbdEnd, 0x0108);
    setBda16(bda::kKbdHead, 0x0100);
    setBda16(bda::kKbdTail, 0x0100);
    for (uint16_t w : {0x0101, 0x0102, 0x0103}) ASSERT_TRUE(store(w));
    EXPECT_FALSE(store(0x0104));
    EXPECT_EQ(keyboard.accept(KeyEvent{Key::Q, KeyAction::Press}), InputDevice::Result::Busy);
    EXPECT_EQ(next(), 0x0101);
    tap(Key::Q);
    EXPECT_EQ(bda16(bda::kKbdTail), 0x0100) << "the tail wrapped to the start";
    EXPECT_EQ(next(), 0x0102);
    EXPECT_EQ(next(), 0x0103);
    EXPECT_EQ(next(), 0x1071);
    EXPECT_EQ(pc.memory().read16(memory_map::bda(0x0106)), 0x1071);
}

TEST_F(Keyboards, InputThatWouldOverflowIsHeldUntilThereIsRoom) {
    for (uint16_t i = 0; i < 15; ++i) ASSERT_TRUE(store(0x4000 + i));
    using R = InputDevice::Result;
    struct Step { InputEvent event; R result; };
    const Step steps[] = {
        {KeyEvent{Key::A, KeyAction::Press}, R::Busy},
        {KeyEvent{Key::A, KeyAction::Repeat}, R::Busy},
        {CharEvent{0x82}, R::Busy},
        {KeyEvent{Key::LShift, KeyAction::Press}, R::Taken},   // adds no word
        {KeyEvent{Key::LShift, KeyAction::Release}, R::Taken},
        {KeyEvent{Key::A, KeyAction::Release}, R::Taken},
        {KeyEvent{Key::CapsLock, KeyAction::Press}, R::Taken},
        {KeyEvent{Key::CapsLock, KeyAction::Release}, R::Taken},
        {MouseEvent{}, R::NotMine},
    };
    for (const Step& s : steps) EXPECT_EQ(keyboard.accept(s.event), s.result) << &s - steps;
    keyboard.accept(LockEvent{false, false});

    // Through the machine: the press stays queued while the buffer is full
    // and arrives once a program has read a key.
    fe.queue(KeyEvent{Key::B, KeyAction::Press});
    fe.queue(KeyEvent{Key::B, KeyAction::Release});
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(pc.pendingInput(), 1u);
    for (uint16_t i = 0; i < 15; ++i) EXPECT_EQ(next(), 0x4000 + i);
    EXPECT_EQ(next(), 0x3062);
    EXPECT_EQ(pc.pendingInput(), 0u);
}

TEST_F(Keyboards, ShiftFlagsFollowPressesAndReleases) {
    struct Step {
        Key key;
        KeyAction action;
        uint8_t flags1, flags2, flags3;   // 0017h, 0018h, 0096h without the enhanced bit
    };
    constexpr KeyAction P = KeyAction::Press, R = KeyAction::Release, T = KeyAction::Repeat;
    const Step steps[] = {
        {Key::LShift, P, s1::LeftShift, 0, 0},
        {Key::RShift, P, s1::LeftShift | s1::RightShift, 0, 0},
        {Key::LShift, R, s1::RightShift, 0, 0},
        {Key::RShift, R, 0, 0, 0},
        {Key::LCtrl, P, s1::Ctrl, s2::LeftCtrl, 0},
        {Key::RCtrl, P, s1::Ctrl, s2::LeftCtrl, f3::RightCtrl},
        {Key::LCtrl, R, s1::Ctrl, 0, f3::RightCtrl},
        {Key::RCtrl, R, 0, 0, 0},
        {Key::RAlt, P, s1::Alt, 0, f3::RightAlt},
        {Key::LAlt, P, s1::Alt, s2::LeftAlt, f3::RightAlt},
        {Key::RAlt, R, s1::Alt, s2::LeftAlt, 0},
        {Key::LAlt, R, 0, 0, 0},
        {Key::CapsLock, P, s1::CapsLock, s2::CapsLockDown, 0},
        {Key::CapsLock, T, s1::CapsLock, s2::CapsLockDown, 0},   // held: no second toggle
        {Key::CapsLock, R, s1::CapsLock, 0, 0},
        {Key::NumLock, P, s1::CapsLock | s1::NumLock, s2::NumLockDown, 0},
        {Key::NumLock, R, s1::CapsLock | s1::NumLock, 0, 0},
        {Key::ScrollLock, P, s1::CapsLock | s1::NumLock | s1::ScrollLock, s2::ScrollLockDown, 0},
        {Key::ScrollLock, R, s1::CapsLock | s1::NumLock | s1::ScrollLock, 0, 0},
        {Key::CapsLock, P, s1::NumLock | s1::ScrollLock, s2::CapsLockDown, 0},
        {Key::CapsLock, R, s1::NumLock | s1::ScrollLock, 0, 0},
        {Key::Insert, P, s1::NumLock | s1::ScrollLock | s1::Insert, s2::InsertDown, 0},
        {Key::Insert, T, s1::NumLock | s1::ScrollLock | s1::Insert, s2::InsertDown, 0},
        {Key::Insert, R, s1::NumLock | s1::ScrollLock | s1::Insert, 0, 0},
        {Key::Insert, P, s1::NumLock | s1::ScrollLock, s2::InsertDown, 0},
        {Key::Insert, R, s1::NumLock | s1::ScrollLock, 0, 0},
    };
    for (const Step& s : steps) {
        const int i = int(&s - steps);
        send(s.key, s.action);
        EXPECT_EQ(bda8(bda::kShiftFlags1), s.flags1) << i;
        EXPECT_EQ(bda8(bda::kShiftFlags2), s.flags2) << i;
        EXPECT_EQ(bda8(bda::kKbdFlags3) & ~f3::Enhanced, s.flags3) << i;
        EXPECT_EQ(int16(0x0200).al(), s.flags1) << i;
    }
    // Only the two Ins presses typed anything.
    EXPECT_EQ(next(), 0x52E0);
    EXPECT_EQ(next(), 0x52E0);
    EXPECT_FALSE(next());

    // The extended flags: left Ctrl and right Alt down, Num Lock held.
    press(Key::LCtrl);
    press(Key::RAlt);
    press(Key::NumLock);
    Regs r = int16(0x1200);
    EXPECT_EQ(r.al(), s1::Ctrl | s1::Alt | s1::ScrollLock);   // Num Lock toggled off
    EXPECT_EQ(r.ah(), 0x01 | 0x08 | 0x20);

    // The host's lock state replaces the toggles, not the held keys.
    keyboard.accept(LockEvent{true, true});
    EXPECT_EQ(bda8(bda::kShiftFlags1), s1::Ctrl | s1::Alt | s1::ScrollLock | s1::NumLock | s1::CapsLock);
    EXPECT_EQ(bda8(bda::kKbdLeds) & 0x07, 0x07);
}

TEST_F(Keyboards, Int09HooksSeeEveryScanCodeByteAndChain) {
    std::vector<uint8_t> seen;
    std::vector<bool> waiting;
    const FarPtr bios = pc.vector(0x09);
    const uint16_t seg = pc.allocateSystemSegment(1);
    pc.setVector(0x09, pc.defineNative(FarPtr(seg, 0), [&](Regs& r) {
        waiting.push_back((pc.in(0x64) & 1) != 0);
        seen.push_back(pc.in(0x60));
        waiting.push_back((pc.in(0x64) & 1) != 0);
        pc.callFar(bios, r);
    }));
    struct Case { Key key; int mods; std::vector<uint8_t> bytes; std::optional<uint16_t> word; };
    const Case cases[] = {
        {Key::A, 0, {0x1E, 0x9E}, 0x1E61},
        {Key::Up, 0, {0xE0, 0x48, 0xE0, 0xC8}, 0x48E0},
        {Key::RCtrl, 0, {0xE0, 0x1D, 0xE0, 0x9D}, std::nullopt},
        {Key::Pause, 0, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, std::nullopt},
        {Key::PrintScreen, mod::Ctrl, {0x1D, 0xE0, 0x37, 0xE0, 0xB7, 0x9D}, 0x7200},
        {Key::PrintScreen, mod::Alt, {0x38, 0x54, 0xD4, 0xB8}, std::nullopt},   // SysReq
        {Key(0x021E), 0, {}, std::nullopt},   // no such key: nothing is sent
    };
    for (const Case& c : cases) {
        seen.clear();
        waiting.clear();
        tap(c.key, c.mods);
        EXPECT_EQ(seen, c.bytes) << keyName(c.key);
        for (size_t i = 0; i < waiting.size(); ++i)
            EXPECT_EQ(waiting[i], i % 2 == 0) << "port 64h bit 0: a byte waits until port 60h is read";
        EXPECT_EQ(next(), c.word) << keyName(c.key);
        EXPECT_EQ(bda8(bda::kShiftFlags1), 0) << keyName(c.key);
    }

    // INT 15h function 4Fh sees each byte first and may replace it.
    const FarPtr system = pc.vector(0x15);
    pc.setVector(0x15, pc.defineNative(FarPtr(seg, 1), [&](Regs& r) {
        if (r.ah() == 0x4F && (r.al() & 0x7F) == 0x1E) r.setAl(uint8_t(0x30 | (r.al() & 0x80)));
        pc.callFar(system, r);
    }));
    tap(Key::A);
    EXPECT_EQ(next(), 0x3062);
}

TEST_F(Keyboards, CtrlBreakEmptiesTheBufferAndCallsInt1B) {
    int breaks = 0;
    const uint16_t seg = pc.allocateSystemSegment(1);
    pc.setVector(0x1B, pc.defineNative(FarPtr(seg, 0), [&](Regs&) { ++breaks; }));
    tap(Key::A);
    tap(Key::B);
    tap(Key::Pause, mod::Ctrl);
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(bda8(0x71) & 0x80, 0x80);
    EXPECT_EQ(next(), 0x0000);
    EXPECT_FALSE(next());
    tap(Key::ScrollLock, mod::Ctrl);
    EXPECT_EQ(breaks, 2);
    EXPECT_FALSE(bda8(bda::kShiftFlags1) & s1::ScrollLock) << "Break toggles nothing";
}

TEST_F(Keyboards, BlockingReadSleepsThroughTheFrontendUntilAKeyArrives) {
    // Without timer hooks the read waits for input alone.
    fe.queue(KeyEvent{Key::Z, KeyAction::Press});
    fe.queue(KeyEvent{Key::Z, KeyAction::Release});
    EXPECT_EQ(int16(0x0000).ax, 0x2C7A);
    EXPECT_LE(fe.waits, 3);

    // With an INT 1Ch hook the read wakes once per tick; the hook types a
    // key on the 18th, a second later.
    int ticks = 0;
    const FarPtr previous = pc.vector(0x1C);
    const uint16_t seg = pc.allocateSystemSegment(1);
    pc.setVector(0x1C, pc.defineNative(FarPtr(seg, 0), [&](Regs& r) {
        if (++ticks == 18) {
            fe.queue(KeyEvent{Key::Right, KeyAction::Press});
            fe.queue(KeyEvent{Key::Right, KeyAction::Release});
        }
        pc.callFar(previous, r);
    }));
    const int waitsBefore = fe.waits;
    const uint32_t countBefore = bda32(bda::kTickCount);
    EXPECT_EQ(int16(0x1000).ax, 0x4DE0);
    EXPECT_EQ(ticks, 18);
    EXPECT_EQ(bda32(bda::kTickCount), countBefore + 18);
    EXPECT_LE(fe.waits - waitsBefore, 2 * 18 + 4) << "one wait per tick, no spinning";
    EXPECT_EQ(fe.virtualClock().nowUs(), pc.tickTimeUs(18));
}

TEST_F(Keyboards, OtherFunctionsAreUnhandled) {
    Regs r = int16(0x0305);
    EXPECT_FALSE(r.carry());
    r = int16(0x5500);
    EXPECT_TRUE(r.carry());
}

}  // namespace
}  // namespace vpc::bios_test
