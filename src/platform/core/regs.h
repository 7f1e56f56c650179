// The register set native handlers take and return.
//
// There is no CPU emulation: BIOS, DOS, drivers and the program's own
// extension modules are C++ functions, and this struct carries what a
// real-mode routine would see in its registers.  Byte halves are reached
// through accessors rather than unions so that the struct stays a plain
// aggregate with well-defined behaviour.
#pragma once

#include <cstdint>

namespace vpc {

// FLAGS register bits the virtual PC models.
namespace flag {
inline constexpr uint16_t CF = 1u << 0;   // carry: DOS and BIOS error indicator
inline constexpr uint16_t ZF = 1u << 6;   // zero: INT 16h "no key"
inline constexpr uint16_t IF = 1u << 9;   // interrupts enabled
}  // namespace flag

struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0, sp = 0;
    uint16_t ds = 0, es = 0;
    uint16_t flags = flag::IF;

    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t al() const { return uint8_t(ax); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t bl() const { return uint8_t(bx); }
    uint8_t ch() const { return uint8_t(cx >> 8); }
    uint8_t cl() const { return uint8_t(cx); }
    uint8_t dh() const { return uint8_t(dx >> 8); }
    uint8_t dl() const { return uint8_t(dx); }

    void setAh(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void setAl(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void setBh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void setBl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void setCh(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void setCl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    void setDh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
    void setDl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }

    bool carry() const { return (flags & flag::CF) != 0; }
    bool zero() const { return (flags & flag::ZF) != 0; }
    void setCarry(bool on) { flags = on ? (flags | flag::CF) : (flags & ~flag::CF); }
    void setZero(bool on) { flags = on ? (flags | flag::ZF) : (flags & ~flag::ZF); }

    friend bool operator==(const Regs&, const Regs&) = default;
};

}  // namespace vpc
