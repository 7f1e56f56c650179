// The DESQview host's installation check; see desqview.h.
#include "platform/multiplex/desqview.h"

#include "platform/core/machine.h"

namespace vpc {

namespace {
// Puts a native handler in front of INT 21h that answers one call, recognised by AX, CX and DX
// together. install() must read the old vector before setting its own, or chaining would lead back
// here.
constexpr uint8_t kDosInt = 0x21;
}

void Desqview::install() {
    previous_ = machine_.vector(kDosInt);
    uint16_t seg = machine_.allocateSystemSegment(1);
    machine_.setVector(kDosInt, machine_.defineNative(FarPtr(seg, 0), [this](Regs& r) { handle(r); }));
    machine_.trace("DESQview host on INT 21");
}

void Desqview::handle(Regs& r) {
    if (r.ax == desqview::kInstallCheck && r.cx == desqview::kSignatureCx && r.dx == desqview::kSignatureDx) {
        // Only AL is cleared, so AX comes back as 2B00h.
        r.setAl(0);
        r.bx = desqview::kVersion;
        return;
    }
    machine_.callFar(previous_, r);
}

}  // namespace vpc
