// The BIOS system services; see system_services.h.
#include "platform/bios/system_services.h"

namespace vpc {

void systemServices(Machine& machine, Regs& regs) {
    if (regs.ax == 0x1000) {
        // At interrupt time there is nothing to wait for: input and ticks
        // are delivered only once the interrupt is over.
        if (!machine.inHardwareInterrupt()) machine.waitForInput(WaitKind::TimeSlice);
        return;
    }
    if (regs.ah() == 0x4F) {
        regs.setCarry(true);
        return;
    }
    machine.unhandled(regs, "INT 15");
    regs.setAh(0x86);
}

}  // namespace vpc
