// Variables in the virtual PC's memory and typed views onto them.
//
// A VarRef names a variable: its kind, linear address and size.  The
// program's globals, each procedure module's data area, record buffers
// and the modules' own data are all VarRefs into one memory, so a module
// that keeps a variable's address reads and writes exactly the bytes the
// procedures see.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "binding/kinds.h"
#include "binding/value.h"
#include "platform/core/far_ptr.h"
#include "platform/core/memory.h"

namespace bind {

// The far pointer a linear address is reached by, with the smallest
// offset: below 1 MiB an offset under 16; above it segment FFFFh (the
// high memory area, up to FFFF:FFFF).  Addresses that no segment and
// offset reach wrap at 1 MiB, as they would on an address bus without
// its 21st line.
constexpr vpc::FarPtr farAddress(uint32_t linear) {
    constexpr uint32_t kHighBase = 0xFFFF0, kHighEnd = kHighBase + 0xFFFF;
    if (linear >= 0x100000 && linear <= kHighEnd) return vpc::FarPtr(0xFFFF, uint16_t(linear - kHighBase));
    linear &= 0xFFFFF;
    return vpc::FarPtr(uint16_t(linear >> 4), uint16_t(linear & 0xF));
}

struct VarRef {
    Kind kind = Kind::String;
    uint32_t addr = 0;      // linear address
    uint16_t size = 0;      // bytes

    static VarRef string(uint32_t addr, uint16_t length) { return {Kind::String, addr, length}; }
    static VarRef group(uint32_t addr, uint16_t size) { return {Kind::Group, addr, size}; }
    static VarRef byte(uint32_t addr) { return {Kind::Byte, addr, 1}; }
    static VarRef shortInt(uint32_t addr) { return {Kind::Short, addr, 2}; }
    static VarRef longInt(uint32_t addr) { return {Kind::Long, addr, 4}; }
    static VarRef real(uint32_t addr) { return {Kind::Real, addr, 8}; }

    // A field of a group: `kind` at `offset` bytes into this variable.
    VarRef field(uint16_t offset, Kind k, uint16_t bytes = 0) const {
        return {k, addr + offset, bytes ? bytes : sizeOf(k)};
    }
    // The far address a module's slot receives (normalised).
    vpc::FarPtr far() const { return farAddress(addr); }

    friend bool operator==(const VarRef&, const VarRef&) = default;
};

// Reads a variable as a value (strings with their padding).
Value load(const vpc::Memory& m, const VarRef& v);
// Assigns a value to a variable by the conversion rules.
void store(vpc::Memory& m, const VarRef& v, const Value& value);

// An array of equal elements, indexed from 1.  An index outside 1..count
// stops the program with run-time error 21.
struct ArrayRef {
    VarRef first;           // element 1
    uint16_t count = 0;
    uint16_t stride = 0;    // bytes from one element to the next

    VarRef at(long index) const;
};

// Typed views for C++ code: a variable of a known kind read and written
// with the conversion rules.
class Var {
public:
    Var(vpc::Memory& m, VarRef ref) : m_(&m), ref_(ref) {}

    const VarRef& ref() const { return ref_; }
    Value get() const { return load(*m_, ref_); }
    void set(const Value& v) { store(*m_, ref_, v); }

    std::string str() const { return get().asString(); }
    // The text without its trailing blanks.
    std::string clipped() const;
    int64_t integer() const { return get().asInteger(); }
    double real() const { return get().asReal(); }

    Var& operator=(const Value& v) {
        set(v);
        return *this;
    }

private:
    vpc::Memory* m_;
    VarRef ref_;
};

}  // namespace bind
