// The virtual PC's core; see machine.h for the model.
#include "platform/core/machine.h"

#include <algorithm>
#include <cinttypes>
#include <limits>
#include <variant>

#include "platform/core/fault.h"
#include "platform/core/memory_map.h"

namespace vpc {

namespace {

// Byte left at every native entry point.  It is an opcode no code of the
// time uses, so a dump of the segment shows where native code sits.
constexpr uint8_t kNativeMark = 0xF1;
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kRetf = 0xCB;

constexpr uint16_t kIretStubOffset = 0xFF53;
constexpr uint16_t kUnmodelledBase = 0xE000;   // F000:E000+n: default vector n

// Input is read from the frontend at most this often while the program
// computes, so a busy program still sees typed keys without a system call
// on every interrupt.
constexpr uint64_t kPollIntervalUs = 10000;
// ... or after this many safe points, so that on virtual time (where the
// clock stands still while the program computes) a program that never
// waits still reaches the frontend.
constexpr unsigned kPollSafePoints = 1000;
// The screen is shown at most this often while the program computes.
constexpr uint64_t kPresentIntervalUs = 40000;

std::string hex2(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

std::string farText(FarPtr p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X:%04X", p.seg, p.off);
    return buf;
}

// Sets a flag for a scope and puts back what it was, also when the scope
// is left by an exception.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) {}
    FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

}  // namespace

Machine::Machine(Frontend& frontend, Settings settings)
    : frontend_(frontend), settings_(std::move(settings)), nextSystemSeg_(memory_map::kSystemAreaSeg) {
    if (!settings_.traceFile.empty()) traceFile_.reset(std::fopen(settings_.traceFile.c_str(), "a"));

    iretStub_ = FarPtr(memory_map::kBiosRomSeg, kIretStubOffset);
    memory_.write8(iretStub_.linear(), kIret);

    // Until a device claims it, every vector leads to a stub that answers
    // "not modelled": carry set, registers unchanged.
    for (unsigned n = 0; n < 256; ++n) {
        FarPtr stub(memory_map::kBiosRomSeg, uint16_t(kUnmodelledBase + n));
        std::string what = "INT " + hex2(n);
        defineNative(stub, [this, what](Regs& r) { unhandled(r, what.c_str()); });
        setVector(uint8_t(n), stub);
    }
    ticksDelivered_ = 0;
}

Machine::~Machine() = default;

FarPtr Machine::defineNative(FarPtr at, NativeHandler handler) {
    memory_.write8(at.linear(), kNativeMark);
    native_[at.linear()] = std::move(handler);
    return at;
}

void Machine::removeNative(FarPtr at) { native_.erase(at.linear()); }

bool Machine::isNative(FarPtr at) const { return native_.count(at.linear()) != 0; }

uint16_t Machine::allocateSystemSegment(uint16_t paragraphs) {
    if (paragraphs == 0) paragraphs = 1;
    if (uint32_t(nextSystemSeg_) + paragraphs > memory_map::kSystemAreaEndSeg)
        throw PlatformFault("system area full: no room for a driver of " +
                            std::to_string(paragraphs * 16) + " bytes");
    uint16_t seg = nextSystemSeg_;
    nextSystemSeg_ = uint16_t(nextSystemSeg_ + paragraphs);
    memory_.fill(uint32_t(seg) << 4, 0, size_t(paragraphs) * 16);
    return seg;
}

FarPtr Machine::vector(uint8_t n) const { return memory_.readFar(uint32_t(n) * 4); }

void Machine::setVector(uint8_t n, FarPtr target) { memory_.writeFar(uint32_t(n) * 4, target); }

void Machine::interrupt(uint8_t n, Regs& regs) {
    if (!inIrq_) idle_.softwareInterrupt(n, regs);
    safePoint();
    // INT pushes the flags and IRET pops them: whatever the handler does
    // with the interrupt flag, the caller's comes back.
    FlagScope flags(interruptsEnabled_);
    callFar(vector(n), regs);
}

void Machine::callFar(FarPtr target, Regs& regs) {
    auto it = native_.find(target.linear());
    if (it != native_.end()) {
        // Copy: the handler may redefine its own entry while it runs.
        NativeHandler handler = it->second;
        handler(regs);
        return;
    }
    uint8_t op = memory_.read8(target.linear());
    if (op == kIret || op == kRetf) return;
    throw PlatformFault("call to " + farText(target) + ", where there is no code (byte " + hex2(op) + ")");
}

void Machine::unhandled(Regs& regs, const char* what) {
    regs.setCarry(true);
    if (traceFile_) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "unmodelled: %s AX=%04X BX=%04X CX=%04X DX=%04X", what, regs.ax,
                      regs.bx, regs.cx, regs.dx);
        trace(buf);
    }
}

void Machine::trace(const std::string& line) {
    if (!traceFile_) return;
    std::fprintf(traceFile_.get(), "%10" PRIu64 " %s\n", nowUs(), line.c_str());
    std::fflush(traceFile_.get());
}

uint8_t Machine::in(uint16_t port) {
    safePoint();
    return ports_.in(port);
}

void Machine::out(uint16_t port, uint8_t value) {
    if (!inIrq_) idle_.activity();
    safePoint();
    ports_.out(port, value);
}

void Machine::out16(uint16_t port, uint16_t value) {
    if (!inIrq_) idle_.activity();
    safePoint();
    ports_.out(port, uint8_t(value));
    ports_.out(uint16_t(port + 1), uint8_t(value >> 8));
}

void Machine::setDefaultTimerHandlers(FarPtr int08, FarPtr int1c) {
    defaultInt08_ = int08;
    defaultInt1c_ = int1c;
}

void Machine::setTicksDroppedHandler(std::function<void(uint64_t)> handler) {
    ticksDropped_ = std::move(handler);
}

void Machine::push(const InputEvent& event) {
    const Channel channel = std::holds_alternative<MouseEvent>(event) ? kMouseChannel : kKeyboardChannel;
    input_[channel].push_back(QueuedInput{event, nowUs(), inputOrder_++});
}

size_t Machine::pendingInput() const {
    size_t n = 0;
    for (const auto& queue : input_) n += queue.size();
    return n;
}

void Machine::pollFrontend() {
    uint64_t now = nowUs();
    if (now - lastPollUs_ < kPollIntervalUs && lastPollUs_ != 0 && ++safePointsSincePoll_ < kPollSafePoints) return;
    lastPollUs_ = now;
    safePointsSincePoll_ = 0;
    frontend_.waitForInput(now, *this);
}

unsigned Machine::deliverDue() {
    pollFrontend();
    return deliverPending();
}

void Machine::safePoint() {
    if (inIrq_) return;
    deliverDue();
    uint64_t now = nowUs();
    if (now - lastPresentUs_ >= kPresentIntervalUs) present();
}

void Machine::present() {
    lastPresentUs_ = nowUs();
    if (screen_) frontend_.present(screen_->view());
}

void Machine::keyboardChecked(bool keyWaiting) {
    if (inIrq_) return;
    if (keyWaiting) {
        idle_.activity();
        return;
    }
    auto shown = [this]() -> uint64_t { return screen_ ? screenFingerprint(screen_->view()) : 0; };
    if (idle_.emptyKeyCheck(shown)) waitForInput(WaitKind::TimeSlice);
}

void Machine::raiseHardware(uint8_t n) {
    // The handler runs with the interrupt flag clear, and nothing else is
    // delivered until it returns.
    FlagScope irq(inIrq_, true);
    FlagScope flags(interruptsEnabled_, false);
    idle_.activity();
    Regs regs;
    callFar(vector(n), regs);
}

InputDevice::Result Machine::offer(const InputEvent& event) {
    FlagScope irq(inIrq_, true);
    FlagScope flags(interruptsEnabled_, false);
    idle_.activity();
    for (InputDevice* d : inputDevices_) {
        InputDevice::Result result = d->accept(event);
        if (result != InputDevice::Result::NotMine) return result;
    }
    return InputDevice::Result::NotMine;
}

unsigned Machine::deliverPending() {
    if (inIrq_ || !interruptsEnabled_) return 0;
    dropStaleTicks();
    unsigned delivered = 0;
    std::array<bool, kChannels> held{};
    for (;;) {
        // The oldest event of a channel that is not held back.
        unsigned next = kChannels;
        for (unsigned c = 0; c < kChannels; ++c)
            if (!held[c] && !input_[c].empty() &&
                (next == kChannels || input_[c].front().order < input_[next].front().order))
                next = c;
        if (next == kChannels) break;
        // The ticks that fell due before it arrived come first.
        delivered += runTicksUntil(ticksAt(input_[next].front().arrivedUs));
        const InputEvent event = input_[next].front().event;
        if (offer(event) == InputDevice::Result::Busy) {
            held[next] = true;
            continue;
        }
        input_[next].pop_front();
        ++delivered;
    }
    return delivered + deliverTicks();
}

void Machine::dropStaleTicks() {
    // After a long sleep only the last kMaxCatchUpTicks run; the others
    // are counted for the BIOS.
    const uint64_t due = ticksElapsed();
    if (due <= ticksDelivered_ + kMaxCatchUpTicks) return;
    const uint64_t dropped = due - ticksDelivered_ - kMaxCatchUpTicks;
    if (ticksDropped_) ticksDropped_(dropped);
    ticksDelivered_ += dropped;
}

unsigned Machine::runTicksUntil(uint64_t tick) {
    tick = std::min(tick, ticksElapsed());
    unsigned ran = 0;
    while (ticksDelivered_ < tick) {
        ++ticksDelivered_;
        ++timerInterrupts_;
        raiseHardware(0x08);
        ++ran;
    }
    return ran;
}

unsigned Machine::deliverTicks() {
    dropStaleTicks();
    return runTicksUntil(ticksElapsed());
}

bool Machine::timerHooked() const {
    return !(vector(0x08) == defaultInt08_) || !(vector(0x1C) == defaultInt1c_);
}

uint64_t Machine::waitDeadline(WaitKind kind) const {
    if (tickDemands_ > 0) return tickTimeUs(ticksDelivered_ + 1);
    // A resident timer hook gets its ticks, but an idle machine wakes for
    // them only a couple of times a second and runs the ticks that fell
    // due in one go (input wakes it at once, and the ticks that fell due
    // before the input run before it).
    if (timerHooked()) return tickTimeUs(ticksDelivered_ + kIdleTickBatch);
    if (kind == WaitKind::TimeSlice) return nowUs() + kTimeSliceNapUs;
    return std::numeric_limits<uint64_t>::max();
}

void Machine::waitForInput(WaitKind kind) {
    // A handler of a hardware interrupt cannot wait: nothing could be
    // delivered until it returns.
    if (inIrq_) return;
    // The services that wait do so with interrupts enabled (STI), as a
    // BIOS does; the caller's flag comes back when they return.
    FlagScope flags(interruptsEnabled_, true);
    // Something that fell due meanwhile ends the wait before it began:
    // the caller looks at it first.  Input left queued now waits for room
    // (a full keyboard buffer), so sleeping is right then.
    if (deliverDue() > 0) return;
    present();
    frontend_.waitForInput(waitDeadline(kind), *this);
    lastPollUs_ = nowUs();
    deliverPending();
}

void Machine::sleep(uint64_t us) {
    if (inIrq_) return;
    FlagScope flags(interruptsEnabled_, true);
    uint64_t end = nowUs() + us;
    while (nowUs() < end) {
        present();
        uint64_t next = std::min(end, tickTimeUs(ticksDelivered_ + 1));
        frontend_.sleepUntil(next, *this);
        lastPollUs_ = nowUs();
        deliverTicks();
    }
}

}  // namespace vpc
