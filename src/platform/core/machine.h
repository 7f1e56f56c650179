// The virtual PC's core: memory, interrupt vectors with native handlers,
// ports, time and the delivery of hardware interrupts.
//
// Every piece of "native code" (BIOS, DOS, drivers, the program's own
// extension modules) is a C++ function registered at a far address.  The
// interrupt vector table lives in memory at 0000:0000 as on a PC, so code
// saves, hooks, chains and restores vectors exactly as a DOS program does:
// raising INT n reads the vector and calls whatever is registered there.
//
// There is one thread.  Hardware interrupts (the timer tick, keyboard and
// mouse input) are delivered only at safe points: whenever the program
// enters the platform through an interrupt, a port access or a wait, and
// only while the interrupt flag is set.  The machine never runs a handler
// while another hardware interrupt is being serviced, just as the PIC
// would hold a lower request back until EOI.  They are delivered in the
// order they arose: the ticks that fell due before an input event arrived
// run before it.
//
// The interrupt flag is the PC's: native code clears it (CLI, or an
// InterruptsOff guard) around what a handler must not see half done, such
// as an index and data register pair.  A software interrupt brings the
// caller's flag back when it returns, as IRET does; a hardware interrupt's
// handler runs with it clear.  The services that wait (a blocking key
// read, a time-slice release, a delay) wait with it set, as a BIOS does.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/clocks.h"
#include "platform/core/far_ptr.h"
#include "platform/core/idle_polling.h"
#include "platform/core/memory.h"
#include "platform/core/ports.h"
#include "platform/core/regs.h"
#include "platform/frontend_interface.h"
#include "platform/settings.h"

namespace vpc {

using NativeHandler = std::function<void(Regs&)>;

// A device that takes input events from the frontend (the keyboard
// controller, the mouse).  `accept` answers Busy for an event of its kind
// that it cannot take yet (a key press meeting a full keyboard buffer);
// the machine keeps that event queued, with every later event of the same
// channel (the keyboard's: keys, characters and lock states; the mouse's),
// while the other channels' events go on.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    enum class Result { NotMine, Taken, Busy };
    virtual Result accept(const InputEvent& event) = 0;
};

// What the frontend is shown; implemented by the video device.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    virtual ScreenView view() = 0;
};

enum class WaitKind {
    UntilInput,   // a blocking keyboard read: nothing but input ends it
    TimeSlice,    // the program gives up its time slice: input or a short nap
};

class TickDemand;

class Machine : private InputSink {
public:
    static constexpr uint64_t kPitHz = vpc::kPitHz;
    // A time-slice release sleeps at most this long when no tick is due.
    static constexpr uint64_t kTimeSliceNapUs = 500000;
    // Ticks delivered at once after a long sleep; older ones are counted
    // by onTicksDropped rather than run through INT 08h.
    static constexpr unsigned kMaxCatchUpTicks = 18;
    // While only a resident hook wants ticks, an idle machine wakes once
    // per this many ticks (about half a second); a demand for ticks (a
    // sounding speaker, see TickDemand) wakes it at every tick.
    static constexpr unsigned kIdleTickBatch = 9;

    Machine(Frontend& frontend, Settings settings);
    ~Machine() override;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Memory& memory() { return memory_; }
    const Memory& memory() const { return memory_; }
    Frontend& frontend() { return frontend_; }
    const Settings& settings() const { return settings_; }
    PortBus& ports() { return ports_; }

    // ---- native code and vectors ----

    // Registers `handler` as the code at `at` and marks the byte there, so
    // that vectors and far calls can point at it.
    FarPtr defineNative(FarPtr at, NativeHandler handler);
    void removeNative(FarPtr at);
    bool isNative(FarPtr at) const;

    // A segment of `paragraphs` x 16 bytes in the system area for a
    // driver's code and data (zero-filled).  Throws when the area is full.
    uint16_t allocateSystemSegment(uint16_t paragraphs);
    // The IRET stub every idle vector may point at (F000:FF53 as on a PC).
    FarPtr iretStub() const { return iretStub_; }

    FarPtr vector(uint8_t n) const;
    void setVector(uint8_t n, FarPtr target);

    // INT n from software: a safe point, then the handler at the vector;
    // the interrupt flag is the caller's again when it returns.
    void interrupt(uint8_t n, Regs& regs);
    // A far call (or an interrupt handler chaining to the vector it saved).
    // An IRET or RETF byte at the target returns at once; anything else
    // that is not native code is a platform fault.
    void callFar(FarPtr target, Regs& regs);

    // Marks `regs` as the answer to a call nobody models: carry set, the
    // registers otherwise unchanged, a line in the trace.
    void unhandled(Regs& regs, const char* what);
    void trace(const std::string& line);

    // ---- the interrupt flag ----
    // While it is clear, no hardware interrupt is delivered: ticks and
    // input wait for the first safe point after it is set again.
    bool interruptsEnabled() const { return interruptsEnabled_; }
    void disableInterrupts() { interruptsEnabled_ = false; }
    void enableInterrupts() { interruptsEnabled_ = true; }

    // ---- ports ----
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);
    // OUT DX,AX: the low byte to `port`, the high byte to `port` + 1, in
    // one access (no safe point between them), as an index and data
    // register pair is written in one go.
    void out16(uint16_t port, uint16_t value);

    // ---- time ----
    uint64_t nowUs() const { return frontend_.clock().nowUs(); }
    CivilTime startTime() const { return frontend_.clock().startTime(); }
    // Timer ticks since the machine started (the number the clock says,
    // whether or not they have been delivered yet).
    uint64_t ticksElapsed() const { return ticksAt(nowUs()); }
    static uint64_t tickTimeUs(uint64_t tick) { return vpc::tickTimeUs(tick); }
    // Timer interrupts raised through INT 08h so far (ticks dropped after a
    // long sleep are not among them): a device compares two readings to
    // know whether a tick's handlers have run in between.
    uint64_t timerInterrupts() const { return timerInterrupts_; }

    // The BIOS tells which timer handlers are its own, so the machine knows
    // whether anybody else needs ticks while the program sleeps.
    void setDefaultTimerHandlers(FarPtr int08, FarPtr int1c);
    // Called with the number of ticks that fell due but were not run
    // through INT 08h (after a long sleep), so the BIOS can keep its count.
    void setTicksDroppedHandler(std::function<void(uint64_t)> handler);
    // True while some module holds a TickDemand.
    bool ticksDemanded() const { return tickDemands_ > 0; }

    // ---- input and output ----
    void addInputDevice(InputDevice* device) { inputDevices_.push_back(device); }
    void setScreenSource(ScreenSource* source) { screen_ = source; }

    // Deliver what is due: queued input, timer ticks; present the screen
    // now and then.  Every entry into the platform calls it.
    void safePoint();
    // Sleep until input or the next due event, then deliver what is due.
    // Returns at once when something fell due already (input taken, a
    // tick run), so that the caller looks again first.
    void waitForInput(WaitKind kind);
    // Let `us` microseconds pass (timer ticks are delivered as they fall
    // due; input stays queued for later).
    void sleep(uint64_t us);
    // Input events queued but not yet taken by a device.
    size_t pendingInput() const;
    // Shows the current screen through the frontend.
    void present();

    // The BIOS reports every keyboard check (INT 16h 01h/11h) here.  A run
    // of checks that find no key with nothing else happening is a program
    // polling while idle (see idle_polling.h): the machine then waits as a
    // time-slice release does, before the check answers.
    void keyboardChecked(bool keyWaiting);

    // True while a hardware interrupt is being serviced.
    bool inHardwareInterrupt() const { return inIrq_; }

private:
    friend class TickDemand;

    // The input channels: an event held back waits with the later events
    // of its own channel only.
    enum Channel : unsigned { kKeyboardChannel, kMouseChannel, kChannels };
    struct QueuedInput {
        InputEvent event;
        uint64_t arrivedUs;   // clock time when the frontend pushed it
        uint64_t order;       // across channels: the order of arrival
    };

    void push(const InputEvent& event) override;
    // Poll, then deliver input and ticks: a safe point without presenting.
    // Returns the number of ticks and input events delivered.
    unsigned deliverDue();
    unsigned deliverPending();
    unsigned deliverTicks();
    void dropStaleTicks();
    // Runs the ticks up to `tick` that have fallen due; returns how many.
    unsigned runTicksUntil(uint64_t tick);
    InputDevice::Result offer(const InputEvent& event);
    void raiseHardware(uint8_t n);
    bool timerHooked() const;
    void pollFrontend();
    uint64_t waitDeadline(WaitKind kind) const;

    Frontend& frontend_;
    Settings settings_;
    Memory memory_;
    PortBus ports_;
    std::unordered_map<uint32_t, NativeHandler> native_;
    uint16_t nextSystemSeg_;
    FarPtr iretStub_;

    std::array<std::deque<QueuedInput>, kChannels> input_;
    uint64_t inputOrder_ = 0;
    std::vector<InputDevice*> inputDevices_;
    ScreenSource* screen_ = nullptr;

    uint64_t ticksDelivered_ = 0;
    uint64_t timerInterrupts_ = 0;
    FarPtr defaultInt08_, defaultInt1c_;
    std::function<void(uint64_t)> ticksDropped_;
    unsigned tickDemands_ = 0;
    bool inIrq_ = false;
    bool interruptsEnabled_ = true;
    IdlePolling idle_;
    uint64_t lastPresentUs_ = 0;
    uint64_t lastPollUs_ = 0;
    unsigned safePointsSincePoll_ = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> traceFile_{nullptr, &fclose};
};

// Holds hardware interrupts off for its lifetime, as PUSHF, CLI ... POPF
// do: the flag is put back as it was, so guards nest.
class InterruptsOff {
public:
    explicit InterruptsOff(Machine& machine) : machine_(machine), wasEnabled_(machine.interruptsEnabled()) {
        machine.disableInterrupts();
    }
    ~InterruptsOff() {
        if (wasEnabled_)
            machine_.enableInterrupts();
        else
            machine_.disableInterrupts();
    }
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

private:
    Machine& machine_;
    bool wasEnabled_;
};

// A module's demand for every timer tick while the program sleeps (a
// sounding speaker, a countdown the program is watching, keys a tick
// hook is placing): while any demand is held an idle machine wakes at
// each tick instead of once per kIdleTickBatch.  hold() and release() may
// be called any number of times; the demand ends with its owner.  It must
// not outlive the machine.
class TickDemand {
public:
    explicit TickDemand(Machine& machine) : machine_(machine) {}
    ~TickDemand() { release(); }
    TickDemand(const TickDemand&) = delete;
    TickDemand& operator=(const TickDemand&) = delete;

    void hold() {
        if (held_) return;
        held_ = true;
        ++machine_.tickDemands_;
    }
    void release() {
        if (!held_) return;
        held_ = false;
        --machine_.tickDemands_;
    }
    bool held() const { return held_; }

private:
    Machine& machine_;
    bool held_ = false;
};

}  // namespace vpc
