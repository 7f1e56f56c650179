// Delivering hardware interrupts: the interrupt flag and its guard, the
// flag coming back with an interrupt's return, 16-bit port writes, ticks
// and input in the order they arose, key input held back without holding
// the mouse, waits that end at once when something fell due, and tick
// demands.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/core/machine.h"
#include "support/fake_frontend.h"

namespace vpc {
namespace {

// Records what reaches the devices and the timer hook, in order.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
};

// A keyboard whose buffer is full while `full` is set: it then holds every
// key press back; other keyboard events are taken.
class FakeKeyboard : public InputDevice {
public:
    explicit FakeKeyboard(Journal& journal) : journal_(journal) {}
    Result accept(const InputEvent& e) override {
        if (const auto* k = std::get_if<KeyEvent>(&e)) {
            if (full && k->action == KeyAction::Press) return Result::Busy;
            journal_.add(std::string(k->action == KeyAction::Press ? "press " : "release ") +
                         std::to_string(int(k->key)));
            return Result::Taken;
        }
        if (const auto* l = std::get_if<LockEvent>(&e)) {
            journal_.add(std::string("locks ") + (l->numLock ? "num" : "none"));
            return Result::Taken;
        }
        return Result::NotMine;
    }
    bool full = false;

private:
    Journal& journal_;
};

class FakeMouse : public InputDevice {
public:
    explicit FakeMouse(Journal& journal) : journal_(journal) {}
    Result accept(const InputEvent& e) override {
        const auto* m = std::get_if<MouseEvent>(&e);
        if (!m) return Result::NotMine;
        journal_.add("mouse " + std::to_string(m->x) + "," + std::to_string(m->y) + " buttons " +
                     std::to_string(m->buttons));
        return Result::Taken;
    }

private:
    Journal& journal_;
};

// A register pair behind an index port and a data port, as the sequencer
// and graphics controller have.
class IndexedRegisters : public PortDevice {
public:
    static constexpr uint16_t kIndexPort = 0x3C4;
    uint8_t in(uint16_t port) override { return port == kIndexPort ? index : regs[index & 7]; }
    void out(uint16_t port, uint8_t value) override {
        if (port == kIndexPort)
            index = value;
        else
            regs[index & 7] = value;
    }
    uint8_t index = 0;
    uint8_t regs[8] = {};
};

struct Delivery : ::testing::Test {
    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
    Journal journal;
    FakeKeyboard keyboard{journal};
    FakeMouse mouse{journal};
    int ticks = 0;

    Delivery() {
        pc.addInputDevice(&keyboard);
        pc.addInputDevice(&mouse);
        uint16_t seg = pc.allocateSystemSegment(1);
        FarPtr bios = pc.defineNative(FarPtr(seg, 0), [](Regs&) {});
        pc.setVector(0x08, bios);
        pc.setVector(0x1C, pc.iretStub());
        pc.setDefaultTimerHandlers(bios, pc.iretStub());
    }

    // Points INT 08h at a resident hook that writes `tick N` to the journal.
    void hookTimer(const std::function<void()>& also = {}) {
        uint16_t seg = pc.allocateSystemSegment(1);
        pc.setVector(0x08, pc.defineNative(FarPtr(seg, 0), [this, also](Regs&) {
            journal.add("tick " + std::to_string(++ticks));
            if (also) also();
        }));
    }
    void advanceTicks(uint64_t n) { fe.virtualClock().advanceTo(pc.tickTimeUs(pc.ticksElapsed() + n)); }
    // Waits the fake frontend made that could sleep (not mere polls).
    int sleeps() const { return fe.waits - fe.polls; }
    void int99() {
        Regs r;
        pc.interrupt(0x99, r);
    }
};

TEST_F(Delivery, NothingIsDeliveredWhileTheInterruptFlagIsClear) {
    hookTimer();
    const int ticksBefore = ticks;
    advanceTicks(2);
    {
        InterruptsOff outer(pc);
        EXPECT_FALSE(pc.interruptsEnabled());
        {
            InterruptsOff inner(pc);
            pc.out(0x80, 1);
        }
        EXPECT_FALSE(pc.interruptsEnabled()) << "an inner guard puts back the outer's state";
        int99();
        pc.in(0x80);
        pc.safePoint();
        EXPECT_EQ(ticks, ticksBefore);
    }
    EXPECT_TRUE(pc.interruptsEnabled());
    EXPECT_EQ(ticks, ticksBefore) << "pending ticks wait for the next safe point";
    pc.safePoint();
    EXPECT_EQ(ticks, ticksBefore + 2);
}

TEST_F(Delivery, AnInterruptsReturnBringsTheCallersFlagBack) {
    struct Case {
        const char* what;
        bool before;
        bool handlerSets;
    };
    const Case cases[] = {
        {"a handler that disables and returns", true, false},
        {"a handler that enables inside the caller's guard", false, true},
    };
    uint16_t seg = pc.allocateSystemSegment(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc.setVector(0x60, pc.defineNative(FarPtr(seg, 0), [&](Regs&) {
            if (c.handlerSets)
                pc.enableInterrupts();
            else
                pc.disableInterrupts();
        }));
        if (c.before)
            pc.enableInterrupts();
        else
            pc.disableInterrupts();
        Regs r;
        pc.interrupt(0x60, r);
        EXPECT_EQ(pc.interruptsEnabled(), c.before);
    }
    pc.enableInterrupts();
    // A hardware interrupt's handler runs with the flag clear.
    bool seen = true;
    hookTimer([&] { seen = pc.interruptsEnabled(); });
    advanceTicks(1);
    pc.safePoint();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(seen);
    EXPECT_TRUE(pc.interruptsEnabled());
}

TEST_F(Delivery, RegisterPairsSurviveAHandlerThatUsesThePairToo) {
    // The timer hook programs register 4, as a pointer drawn from an
    // interrupt handler programs the character generator; the foreground
    // programs register 2 meanwhile.  A tick falls due before every pair.
    IndexedRegisters seq;
    pc.ports().attach(IndexedRegisters::kIndexPort, 2, &seq);
    hookTimer([&] {
        pc.out(IndexedRegisters::kIndexPort, 4);
        pc.out(IndexedRegisters::kIndexPort + 1, 0x07);
    });
    enum class Way { Guarded, Word };
    for (Way way : {Way::Guarded, Way::Word}) {
        SCOPED_TRACE(way == Way::Guarded ? "two byte writes with interrupts off" : "one 16-bit write");
        for (int round = 0; round < 30; ++round) {
            seq.regs[2] = 0;
            seq.regs[4] = 0;
            advanceTicks(1);
            const int ticksBefore = ticks;
            if (way == Way::Guarded) {
                InterruptsOff off(pc);
                pc.out(IndexedRegisters::kIndexPort, 2);
                pc.out(IndexedRegisters::kIndexPort + 1, 0x04);
            } else {
                pc.out16(IndexedRegisters::kIndexPort, 0x0402);
            }
            pc.safePoint();
            ASSERT_EQ(ticks, ticksBefore + 1) << "round " << round;
            ASSERT_EQ(seq.regs[2], 0x04) << "round " << round;
            ASSERT_EQ(seq.regs[4], 0x07) << "round " << round;
        }
    }
}

TEST_F(Delivery, TicksThatFellDueBeforeInputRunBeforeIt) {
    hookTimer();
    // The input arrives five ticks into the idle machine's batch of ticks.
    const uint64_t arrival = pc.tickTimeUs(pc.ticksElapsed() + 5) + 10;
    fe.onWait = [&] { fe.virtualClock().advanceTo(arrival); };
    fe.queue(KeyEvent{Key::A, KeyAction::Release});
    fe.queue(MouseEvent{MouseEvent::Space::Cell, 8, 16, 1});
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick 1", "tick 2", "tick 3", "tick 4", "tick 5",
                                                        "release " + std::to_string(int(Key::A))}));
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(journal.lines.back(), "mouse 8,16 buttons 1");
    EXPECT_EQ(ticks, 5);
}

TEST_F(Delivery, AHeldKeyHoldsBackLaterKeysButNotTheMouse) {
    keyboard.full = true;
    const std::string a = std::to_string(int(Key::A)), b = std::to_string(int(Key::B));
    fe.queue(KeyEvent{Key::A, KeyAction::Press});
    fe.queue(MouseEvent{MouseEvent::Space::Cell, 16, 32, 1});
    fe.queue(KeyEvent{Key::A, KeyAction::Release});
    fe.queue(LockEvent{true, false});
    fe.queue(MouseEvent{MouseEvent::Space::Cell, 24, 32, 0});
    fe.queue(KeyEvent{Key::B, KeyAction::Press});
    for (int i = 0; i < 6; ++i) pc.waitForInput(WaitKind::UntilInput);
    // Every button change reached the mouse as its own event with its
    // position; the keyboard's events wait behind the press in order.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"mouse 16,32 buttons 1", "mouse 24,32 buttons 0"}));
    EXPECT_EQ(pc.pendingInput(), 4u);
    keyboard.full = false;
    journal.lines.clear();
    pc.safePoint();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"press " + a, "release " + a, "locks num", "press " + b}));
    EXPECT_EQ(pc.pendingInput(), 0u);
}

TEST_F(Delivery, AWaitEndsAtOnceWhenSomethingFellDue) {
    hookTimer();
    advanceTicks(2);
    const int before = sleeps();
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(sleeps(), before) << "the ticks that were due end the wait: the caller looks first";
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(sleeps(), before + 1);
    EXPECT_EQ(ticks, 2 + int(Machine::kIdleTickBatch));
}

TEST_F(Delivery, ATickDemandWakesTheMachineAtEveryTickUntilReleased) {
    hookTimer();
    {
        TickDemand countdown(pc);
        EXPECT_FALSE(pc.ticksDemanded());
        countdown.hold();
        countdown.hold();
        EXPECT_TRUE(pc.ticksDemanded());
        uint64_t before = pc.ticksElapsed();
        pc.waitForInput(WaitKind::UntilInput);
        EXPECT_EQ(fe.lastDeadline, pc.tickTimeUs(before + 1));
        countdown.release();
        EXPECT_FALSE(pc.ticksDemanded()) << "holding twice is one demand";
        countdown.hold();
    }
    EXPECT_FALSE(pc.ticksDemanded()) << "a demand ends with its owner";
    uint64_t before = pc.ticksElapsed();
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(fe.lastDeadline, pc.tickTimeUs(before + Machine::kIdleTickBatch));
}

TEST_F(Delivery, WaitsDeliverWithTheFlagClearAndLeaveItClear) {
    // A blocking read made with interrupts off still gets its input: the
    // services that wait enable interrupts, as a BIOS does.
    pc.disableInterrupts();
    fe.queue(MouseEvent{MouseEvent::Space::Cell, 0, 0, 2});
    pc.waitForInput(WaitKind::UntilInput);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"mouse 0,0 buttons 2"}));
    EXPECT_FALSE(pc.interruptsEnabled());
    hookTimer();
    pc.sleep(pc.tickTimeUs(3));
    EXPECT_GE(ticks, 2);
    EXPECT_FALSE(pc.interruptsEnabled());
}

}  // namespace
}  // namespace vpc
