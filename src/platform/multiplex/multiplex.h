// The DOS box's host services on the multiplex interrupt (INT 2Fh).
//
// With the services on, the interrupt answers as a DOS box under a
// multitasking host does: the enhanced-mode check (1600h), the release of
// the time slice (1680h: the machine sleeps until input or its next
// event) and the clipboard services (17xxh, see dos_clipboard.h).  Every
// other call goes on to the vector that was there at install.  With the
// services off the interrupt is left alone, so a program's detection
// finds no host services and its time-slice release goes unanswered like
// any other unmodelled call.
#pragma once

#include <cstdint>

#include "platform/core/far_ptr.h"
#include "platform/core/regs.h"
#include "platform/multiplex/dos_clipboard.h"

namespace vpc {

class Machine;
namespace host {
class HostClipboard;
}

namespace multiplex_fn {
inline constexpr uint8_t kHostGroup = 0x16;        // AH: enhanced-mode services
inline constexpr uint8_t kInstallCheck = 0x00;     // AL
inline constexpr uint8_t kReleaseTimeSlice = 0x80; // AL
// AX after the install check: version 3.10 (AL major, AH minor).
inline constexpr uint16_t kHostVersion = 0x0A03;
}  // namespace multiplex_fn

class Multiplex {
public:
    Multiplex(Machine& machine, host::HostClipboard& clipboard, bool windowsServices);
    Multiplex(const Multiplex&) = delete;
    Multiplex& operator=(const Multiplex&) = delete;

    // Hooks INT 2Fh when the services are on, keeping the vector found
    // there to chain to.
    void install();

private:
    void handle(Regs& regs);
    bool hostService(Regs& regs);

    Machine& machine_;
    host::HostClipboard& clipboard_;
    bool services_;
    DosClipboard dosClipboard_;
    FarPtr previous_;
};

}  // namespace vpc
