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
// enters the platform through an interrupt, a port access or a wait.  The
// machine never runs a handler while another hardware interrupt is being
// serviced, just as the PIC would hold a lower request back until EOI.
#pragma once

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
#include "platform/core/memory.h"
#include "platform/core/ports.h"
#include "platform/core/regs.h"
#include "platform/frontend_interface.h"
#include "platform/settings.h"

namespace vpc {

using NativeHandler = std::function<void(Regs&)>;

// A device that takes input events from the frontend (the keyboard
// controller, the mouse).  `accept` returns false for an event of its kind
// that it cannot take yet (a full keyboard buffer); the machine keeps that
// event and everything after it queued.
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
    // sounding speaker) wakes it at every tick.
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

    // INT n from software: a safe point, then the handler at the vector.
    void interrupt(uint8_t n, Regs& regs);
    // A far call (or an interrupt handler chaining to the vector it saved).
    // An IRET or RETF byte at the target returns at once; anything else
    // that is not native code is a platform fault.
    void callFar(FarPtr target, Regs& regs);

    // Marks `regs` as the answer to a call nobody models: carry set, the
    // registers otherwise unchanged, a line in the trace.
    void unhandled(Regs& regs, const char* what);
    void trace(const std::string& line);

    // ---- ports ----
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);

    // ---- time ----
    uint64_t nowUs() const { return frontend_.clock().nowUs(); }
    CivilTime startTime() const { return frontend_.clock().startTime(); }
    // Timer ticks since the machine started (the number the clock says,
    // whether or not they have been delivered yet).
    uint64_t ticksElapsed() const { return ticksAt(nowUs()); }
    static uint64_t tickTimeUs(uint64_t tick) { return vpc::tickTimeUs(tick); }

    // The BIOS tells which timer handlers are its own, so the machine knows
    // whether anybody else needs ticks while the program sleeps.
    void setDefaultTimerHandlers(FarPtr int08, FarPtr int1c);
    // Called with the number of ticks that fell due but were not run
    // through INT 08h (after a long sleep), so the BIOS can keep its count.
    void setTicksDroppedHandler(std::function<void(uint64_t)> handler);
    // Devices that need ticks while the program sleeps (a sounding
    // speaker) hold a demand.
    void demandTicks(bool on) { tickDemand_ += on ? 1 : -1; }

    // ---- input and output ----
    void addInputDevice(InputDevice* device) { inputDevices_.push_back(device); }
    void setScreenSource(ScreenSource* source) { screen_ = source; }

    // Deliver what is due: queued input, timer ticks; present the screen
    // now and then.  Every entry into the platform calls it.
    void safePoint();
    // Sleep until input or the next due event, then deliver what is due.
    void waitForInput(WaitKind kind);
    // Let `us` microseconds pass (timer ticks are delivered as they fall
    // due; input stays queued for later).
    void sleep(uint64_t us);
    // Input events queued but not yet taken by a device.
    size_t pendingInput() const { return input_.size(); }
    // Shows the current screen through the frontend.
    void present();

    // True while a hardware interrupt is being serviced.
    bool inHardwareInterrupt() const { return inIrq_; }

private:
    void push(const InputEvent& event) override;
    void deliverDue();   // poll, input, ticks: a safe point without presenting
    void deliverInput();
    void deliverTicks();
    void raiseHardware(uint8_t n);
    bool timerHooked() const;
    void pollFrontend();

    Frontend& frontend_;
    Settings settings_;
    Memory memory_;
    PortBus ports_;
    std::unordered_map<uint32_t, NativeHandler> native_;
    uint16_t nextSystemSeg_;
    FarPtr iretStub_;

    std::deque<InputEvent> input_;
    bool inputBlocked_ = false;
    std::vector<InputDevice*> inputDevices_;
    ScreenSource* screen_ = nullptr;

    uint64_t ticksDelivered_ = 0;
    FarPtr defaultInt08_, defaultInt1c_;
    std::function<void(uint64_t)> ticksDropped_;
    int tickDemand_ = 0;
    bool inIrq_ = false;
    uint64_t lastPresentUs_ = 0;
    uint64_t lastPollUs_ = 0;
    unsigned safePointsSincePoll_ = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> traceFile_{nullptr, &fclose};
};

}  // namespace vpc
