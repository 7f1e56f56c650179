// The DOS hook (INT 21h) and the INT 33h stub.  Terminate (4Ch) puts the
// DOS vector back before the call goes on; a file close (3Eh) takes the
// library's hooks out until the next MOUSESHOW (every close, the
// runtime's own included); everything else passes straight through.
// While help mode is on the hooks stay in: the runtime reads its help
// file (open, read, close) as the help window comes up, and the window's
// mouse lives in these hooks.  Without a driver, INT 33h points at the
// stub, which reports no buttons so that the library's driver calls are
// harmless.
#include "mouse/ml2.h"

namespace mouse {

void dosHook(Ml2& ml2, vpc::Regs& r) {
    DriverData& d = ml2.driver();
    const vpc::FarPtr previous = d.SAVED21.get();
    if (r.ah() == 0x4C) {
        ml2.module().unhook(0x21, d.SAVED21);
    } else if (r.ah() == 0x3E && d.ACTIVE && !ml2.keys().HELPMODE) {
        ml2.removeHooks();
    }
    if (!previous.isNull()) ml2.machine().callFar(previous, r);
}

void int33Stub(vpc::Regs& r) { r.bx = 0; }

}  // namespace mouse
