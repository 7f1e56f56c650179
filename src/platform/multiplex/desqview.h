// A DESQview host around the DOS box.
//
// DESQview makes itself known on INT 21h: AX = 2B01h with CX:DX =
// 4445h:5351h ("DESQ"), which DOS itself refuses as an impossible date
// (AL = FFh), returns AL = 0 and the host's version in BX (BH major, BL
// minor).  Its time-slice release, INT 15h 1000h, is the BIOS's own in
// this PC (system_services.h), so nothing else is hooked.  Like a
// resident program the host keeps the INT 21h vector it found and
// chains every other call there.
#pragma once

#include <cstdint>

#include "platform/core/far_ptr.h"
#include "platform/core/regs.h"

namespace vpc {

class Machine;

namespace desqview {
inline constexpr uint16_t kInstallCheck = 0x2B01;   // AX
inline constexpr uint16_t kSignatureCx = 0x4445;    // "DE"
inline constexpr uint16_t kSignatureDx = 0x5351;    // "SQ"
inline constexpr uint16_t kVersion = 0x023C;        // BX: 2.60
}  // namespace desqview

class Desqview {
public:
    explicit Desqview(Machine& machine) : machine_(machine) {}
    Desqview(const Desqview&) = delete;
    Desqview& operator=(const Desqview&) = delete;

    // Hooks INT 21h; DOS must be installed already.
    void install();

private:
    void handle(Regs& regs);

    Machine& machine_;
    FarPtr previous_;
};

}  // namespace vpc
