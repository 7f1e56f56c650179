// Typed views of the program's variables: each is a place in the PC's
// memory with a kind, read and written directly (a read is a memory
// read; no Value on the way).  A view is also the field type of a
// declared layout (layout.h): constructed from a Place it declares the
// field, constructed from an address it views one.
//
// Views behave like references: copying a view gives another view of
// the same variable, and assigning to a view writes the value (strings
// padded with blanks or cut, integers wrapped to their width as any
// assignment is).  ref() gives the VarRef for the generic paths (the
// conversion rules of value.h, calls, screens).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "binding/layout.h"
#include "platform/core/far_ptr.h"

namespace bind {

// BYTE, SHORT and LONG.
template <class T, Kind K>
class Integer {
public:
    using value_type = T;
    static constexpr Kind kKind = K;
    static constexpr uint16_t kBytes = sizeof(T);

    // A field, with its initial value (wrapped to the width as stored).
    constexpr Integer(Place p, int64_t initial = 0)   // NOLINT: `Short X{this}`
        : m_(p.memory()), addr_(p.variable(K, kBytes, 1, Initial::of(initial))) {}
    // A field with one initial value per element of its array of groups.
    template <size_t N>
    constexpr Integer(Place p, const int (&perElement)[N])
        : m_(p.memory()), addr_(p.variable(K, kBytes, 1, Initial::each(perElement))) {}
    Integer(vpc::Memory& m, uint32_t address) : m_(&m), addr_(address) {}
    static Integer bindAt(const Space& s, uint32_t address, uint16_t) { return Integer(s.memory(), address); }

    Integer(const Integer&) = default;
    Integer& operator=(const Integer& o) {
        set(o.get());
        return *this;
    }
    // Any integer, wrapped to the width (0xC000 into a SHORT is -16384).
    Integer& operator=(int64_t v) {
        set(v);
        return *this;
    }

    T get() const {
        if constexpr (K == Kind::Byte) return m_->read8(addr_);
        else if constexpr (K == Kind::Short) return T(m_->read16(addr_));
        else return T(m_->read32(addr_));
    }
    void set(int64_t v) const {
        if constexpr (K == Kind::Byte) m_->write8(addr_, uint8_t(v));
        else if constexpr (K == Kind::Short) m_->write16(addr_, uint16_t(v));
        else m_->write32(addr_, uint32_t(v));
    }
    operator T() const { return get(); }   // NOLINT: reads like the variable

    Integer& operator+=(int64_t d) {
        set(get() + d);
        return *this;
    }
    Integer& operator-=(int64_t d) {
        set(get() - d);
        return *this;
    }
    Integer& operator++() { return *this += 1; }
    Integer& operator--() { return *this -= 1; }

    constexpr uint32_t address() const { return addr_; }
    constexpr uint32_t bytes() const { return kBytes; }
    VarRef ref() const { return VarRef{K, addr_, kBytes}; }

private:
    vpc::Memory* m_;
    uint32_t addr_;
};

using Byte = Integer<uint8_t, Kind::Byte>;
using Short = Integer<int16_t, Kind::Short>;
using Long = Integer<int32_t, Kind::Long>;

// REAL: an 8-byte IEEE double, little-endian.
class Real {
public:
    static constexpr Kind kKind = Kind::Real;
    static constexpr uint16_t kBytes = 8;

    constexpr Real(Place p, double initial = 0)   // NOLINT
        : m_(p.memory()), addr_(p.variable(Kind::Real, kBytes, 1, Initial::ofReal(initial))) {}
    Real(vpc::Memory& m, uint32_t address) : m_(&m), addr_(address) {}
    static Real bindAt(const Space& s, uint32_t address, uint16_t) { return Real(s.memory(), address); }

    Real(const Real&) = default;
    Real& operator=(const Real& o) {
        set(o.get());
        return *this;
    }
    Real& operator=(double v) {
        set(v);
        return *this;
    }

    double get() const {
        uint64_t bits = uint64_t(m_->read32(addr_)) | (uint64_t(m_->read32(addr_ + 4)) << 32);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    void set(double v) const {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        m_->write32(addr_, uint32_t(bits));
        m_->write32(addr_ + 4, uint32_t(bits >> 32));
    }
    operator double() const { return get(); }   // NOLINT

    constexpr uint32_t address() const { return addr_; }
    constexpr uint32_t bytes() const { return kBytes; }
    VarRef ref() const { return VarRef::real(addr_); }

private:
    vpc::Memory* m_;
    uint32_t addr_;
};

// A far pointer kept in the program's data (offset, then segment, as the
// PC stores them); to the program's procedures it is a LONG.
class Far {
public:
    static constexpr Kind kKind = Kind::Long;
    static constexpr uint16_t kBytes = 4;

    constexpr Far(Place p)   // NOLINT
        : m_(p.memory()), addr_(p.variable(Kind::Long, kBytes, 1, Initial{})) {}
    Far(vpc::Memory& m, uint32_t address) : m_(&m), addr_(address) {}
    static Far bindAt(const Space& s, uint32_t address, uint16_t) { return Far(s.memory(), address); }

    Far(const Far&) = default;
    Far& operator=(const Far& o) {
        set(o.get());
        return *this;
    }
    Far& operator=(vpc::FarPtr p) {
        set(p);
        return *this;
    }

    vpc::FarPtr get() const { return m_->readFar(addr_); }
    void set(vpc::FarPtr p) const { m_->writeFar(addr_, p); }
    uint32_t linear() const { return get().linear(); }

    constexpr uint32_t address() const { return addr_; }
    constexpr uint32_t bytes() const { return kBytes; }
    VarRef ref() const { return VarRef::longInt(addr_); }

private:
    vpc::Memory* m_;
    uint32_t addr_;
};

// A STRING of a length known at run time (a parameter, a module's slot).
class StrRef {
public:
    static constexpr Kind kKind = Kind::String;

    StrRef(vpc::Memory& m, uint32_t address, uint16_t length) : m_(&m), addr_(address), len_(length) {}
    static StrRef bindAt(const Space& s, uint32_t address, uint16_t length) {
        return StrRef(s.memory(), address, length);
    }

    StrRef(const StrRef&) = default;
    StrRef& operator=(const StrRef& o) {
        set(o.str());
        return *this;
    }
    StrRef& operator=(std::string_view text) {
        set(text);
        return *this;
    }

    uint16_t length() const { return len_; }
    // The text with its padding.
    std::string str() const;
    // The text without its trailing blanks.
    std::string clipped() const;
    // Assigns `text`: cut to the length or padded with blanks.
    void set(std::string_view text) const;
    // Equal as the runtime compares strings: trailing blanks do not count.
    bool operator==(std::string_view text) const;

    constexpr uint32_t address() const { return addr_; }
    constexpr uint32_t bytes() const { return len_; }
    VarRef ref() const { return VarRef::string(addr_, len_); }

protected:
    constexpr StrRef(vpc::Memory* m, uint32_t address, uint16_t length) : m_(m), addr_(address), len_(length) {}

private:
    vpc::Memory* m_;
    uint32_t addr_;
    uint16_t len_;
};

// STRING(N) as a field.
template <uint16_t N>
class Str : public StrRef {
    static_assert(N >= 1 && N <= 255, "a string has 1 to 255 characters");

public:
    static constexpr uint16_t kBytes = N;

    constexpr Str(Place p)   // NOLINT
        : StrRef(p.memory(), p.variable(Kind::String, N, 1, Initial{}), N) {}
    template <size_t M>
    constexpr Str(Place p, const char (&initial)[M])
        : StrRef(p.memory(), p.variable(Kind::String, N, 1, Initial::ofText({initial, M - 1})), N) {}
    template <size_t M>
    constexpr Str(Place p, const std::string_view (&perElement)[M])
        : StrRef(p.memory(), p.variable(Kind::String, N, 1, Initial::each(perElement)), N) {}
    Str(vpc::Memory& m, uint32_t address) : StrRef(m, address, N) {}
    static Str bindAt(const Space& s, uint32_t address, uint16_t) { return Str(s.memory(), address); }

    Str(const Str&) = default;
    using StrRef::operator=;
    Str& operator=(const Str& o) {
        StrRef::operator=(o);
        return *this;
    }
};

// Raw bytes, or a group seen as a whole: as a value, its bytes as one
// string.
class GroupRef {
public:
    static constexpr Kind kKind = Kind::Group;

    GroupRef(vpc::Memory& m, uint32_t address, uint16_t size) : m_(&m), addr_(address), size_(size) {}
    static GroupRef bindAt(const Space& s, uint32_t address, uint16_t size) {
        return GroupRef(s.memory(), address, size);
    }
    GroupRef(const GroupRef&) = default;
    GroupRef& operator=(const GroupRef&) = delete;

    // Its bytes.
    std::string str() const;
    // Assigns `text` as a string is assigned: cut, or padded with blanks.
    void set(std::string_view text) const;
    // Every byte 0.
    void clear() const { m_->fill(addr_, 0, size_); }

    constexpr uint32_t address() const { return addr_; }
    constexpr uint32_t bytes() const { return size_; }
    VarRef ref() const { return VarRef::group(addr_, size_); }

protected:
    constexpr GroupRef(vpc::Memory* m, uint32_t address, uint16_t size) : m_(m), addr_(address), size_(size) {}

private:
    vpc::Memory* m_;
    uint32_t addr_;
    uint16_t size_;
};

// N raw bytes as a field (a memo, spare bytes).
template <uint16_t N>
class Bytes : public GroupRef {
public:
    static constexpr uint16_t kBytes = N;

    constexpr Bytes(Place p)   // NOLINT
        : GroupRef(p.memory(), p.variable(Kind::Group, N, 1, Initial{}), N) {}
    Bytes(vpc::Memory& m, uint32_t address) : GroupRef(m, address, N) {}
    static Bytes bindAt(const Space& s, uint32_t address, uint16_t) { return Bytes(s.memory(), address); }
};

}  // namespace bind
