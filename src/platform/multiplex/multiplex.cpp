// INT 2Fh host services; see multiplex.h.
#include "platform/multiplex/multiplex.h"

#include "platform/core/machine.h"
#include "platform/host/clipboard.h"

namespace vpc {

namespace {
// Hooks INT 2Fh when the services are on and sorts the calls by AH, some to hostService() and some
// to the clipboard object. Either one returns false, with the registers untouched, for a function
// it does not serve, and handle() then passes the call to the vector saved at install.
constexpr uint8_t kMultiplexInt = 0x2F;
}

Multiplex::Multiplex(Machine& machine, host::HostClipboard& clipboard, bool windowsServices)
    : machine_(machine), clipboard_(clipboard), services_(windowsServices), dosClipboard_(machine, clipboard) {}

void Multiplex::install() {
    // Leaving previous_ unset is harmless here, as handle() is not hooked and cannot run.
    if (!services_) return;
    previous_ = machine_.vector(kMultiplexInt);
    uint16_t seg = machine_.allocateSystemSegment(1);
    machine_.setVector(kMultiplexInt, machine_.defineNative(FarPtr(seg, 0), [this](Regs& r) { handle(r); }));
    machine_.trace("host services on INT 2F; clipboard " + clipboard_.describe());
}

void Multiplex::handle(Regs& r) {
    bool answered = false;
    if (r.ah() == multiplex_fn::kHostGroup) answered = hostService(r);
    else if (r.ah() == clip_fn::kFunctionGroup) answered = dosClipboard_.handle(r);
    if (!answered) machine_.callFar(previous_, r);
}

bool Multiplex::hostService(Regs& r) {
    switch (r.al()) {
    case multiplex_fn::kInstallCheck:
        r.ax = multiplex_fn::kHostVersion;
        break;
    case multiplex_fn::kReleaseTimeSlice:
        machine_.waitForInput(WaitKind::TimeSlice);
        // Set once the wait has returned; AH keeps 16h, so AX reads 1600h.
        r.setAl(0);
        break;
    default:
        return false;
    }
    r.setCarry(false);
    return true;
}

}  // namespace vpc
