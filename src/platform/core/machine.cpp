// The virtual PC's core; see machine.h for the model.
#include "platform/core/machine.h"

#include <cinttypes>
#include <algorithm>
#include <limits>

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
    safePoint();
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
    safePoint();
    ports_.out(port, value);
}

void Machine::setDefaultTimerHandlers(FarPtr int08, FarPtr int1c) {
    defaultInt08_ = int08;
    defaultInt1c_ = int1c;
}

void Machine::setTicksDroppedHandler(std::function<void(uint64_t)> handler) {
    ticksDropped_ = std::move(handler);
}

void Machine::push(const InputEvent& event) { input_.push_back(event); }

void Machine::pollFrontend() {
    uint64_t now = nowUs();
    if (now - lastPollUs_ < kPollIntervalUs && lastPollUs_ != 0 && ++safePointsSincePoll_ < kPollSafePoints) return;
    lastPollUs_ = now;
    safePointsSincePoll_ = 0;
    frontend_.waitForInput(now, *this);
}

void Machine::deliverDue() {
    pollFrontend();
    deliverInput();
    deliverTicks();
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

void Machine::raiseHardware(uint8_t n) {
    inIrq_ = true;
    Regs regs;
    try {
        callFar(vector(n), regs);
    } catch (...) {
        inIrq_ = false;
        throw;
    }
    inIrq_ = false;
}

void Machine::deliverInput() {
    while (!input_.empty()) {
        const InputEvent& event = input_.front();
        InputDevice::Result result = InputDevice::Result::NotMine;
        inIrq_ = true;
        try {
            for (InputDevice* d : inputDevices_) {
                result = d->accept(event);
                if (result != InputDevice::Result::NotMine) break;
            }
        } catch (...) {
            inIrq_ = false;
            throw;
        }
        inIrq_ = false;
        inputBlocked_ = result == InputDevice::Result::Busy;
        if (inputBlocked_) return;
        input_.pop_front();
    }
    inputBlocked_ = false;
}

void Machine::deliverTicks() {
    uint64_t due = ticksElapsed();
    if (due <= ticksDelivered_) return;
    uint64_t behind = due - ticksDelivered_;
    if (behind > kMaxCatchUpTicks) {
        uint64_t dropped = behind - kMaxCatchUpTicks;
        if (ticksDropped_) ticksDropped_(dropped);
        ticksDelivered_ += dropped;
    }
    while (ticksDelivered_ < due) {
        ++ticksDelivered_;
        raiseHardware(0x08);
    }
}

bool Machine::timerHooked() const {
    return !(vector(0x08) == defaultInt08_) || !(vector(0x1C) == defaultInt1c_);
}

void Machine::waitForInput(WaitKind kind) {
    // A handler of a hardware interrupt cannot wait: nothing could be
    // delivered until it returns.
    if (inIrq_) return;
    deliverDue();
    // Input that a device could take is delivered by now; what is left
    // waits for room (a full keyboard buffer), so sleeping is right then.
    if (!input_.empty() && !inputBlocked_) return;
    present();
    uint64_t now = nowUs();
    uint64_t deadline = std::numeric_limits<uint64_t>::max();
    if (tickDemand_ > 0) {
        deadline = tickTimeUs(ticksDelivered_ + 1);
    } else if (timerHooked()) {
        // A resident timer hook gets its ticks, but an idle machine wakes
        // for them only a couple of times a second and runs the ticks
        // that fell due in one go (input wakes it at once, and the due
        // ticks run right after the input is delivered).
        deadline = tickTimeUs(ticksDelivered_ + kIdleTickBatch);
    } else if (kind == WaitKind::TimeSlice) {
        deadline = now + kTimeSliceNapUs;
    }
    frontend_.waitForInput(deadline, *this);
    lastPollUs_ = nowUs();
    deliverInput();
    deliverTicks();
}

}  // namespace vpc

namespace vpc {

void Machine::sleep(uint64_t us) {
    if (inIrq_) return;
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
