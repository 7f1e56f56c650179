// Variables in memory; see variable.h.
#include "binding/variable.h"

#include <cstring>

#include "binding/error_codes.h"

namespace bind {

Value load(const vpc::Memory& m, const VarRef& v) {
    switch (v.kind) {
        case Kind::Byte: return Value(int64_t(m.read8(v.addr)));
        // The int16_t step restores the sign before widening: stored FFFFh loads as -1, while a
        // Byte stays within 0 to 255.
        case Kind::Short: return Value(int64_t(int16_t(m.read16(v.addr))));
        case Kind::Long: return Value(int64_t(int32_t(m.read32(v.addr))));
        case Kind::Real: {
            // The low half lies at the lower address; store() writes the halves in the same order,
            // and both must agree.
            uint64_t bits = uint64_t(m.read32(v.addr)) | (uint64_t(m.read32(v.addr + 4)) << 32);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return Value(d);
        }
        default: {
            std::string s(v.size, ' ');
            m.read(v.addr, s.data(), v.size);
            return Value(std::move(s));
        }
    }
}

void store(vpc::Memory& m, const VarRef& v, const Value& value) {
    // Fitting comes first because the string branch below writes v.size bytes from the converted
    // text, which must be at least that long. With size 0 the text stays uncut, but no bytes are
    // written.
    Value c = convert(value, v.kind, v.size);
    switch (v.kind) {
        case Kind::Byte: m.write8(v.addr, uint8_t(c.asInteger())); break;
        case Kind::Short: m.write16(v.addr, uint16_t(c.asInteger())); break;
        case Kind::Long: m.write32(v.addr, uint32_t(c.asInteger())); break;
        case Kind::Real: {
            double d = c.asReal();
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            m.write32(v.addr, uint32_t(bits));
            m.write32(v.addr + 4, uint32_t(bits >> 32));
            break;
        }
        default: {
            std::string s = c.asString();
            m.write(v.addr, s.data(), v.size);
            break;
        }
    }
}

VarRef ArrayRef::at(long index) const {
    // An array with count 0 rejects every index.
    if (index < 1 || index > count)
        throw RunTimeError(err::SubscriptOutOfRange,
                           "index " + std::to_string(index) + " of 1.." + std::to_string(count));
    VarRef e = first;
    // Element 1 sits at first.addr itself. With a stride of 10, index 3 lies 20 bytes further on.
    e.addr += uint32_t(index - 1) * stride;
    return e;
}

std::string Var::clipped() const {
    std::string s = str();
    size_t end = s.find_last_not_of(' ');
    // Text of blanks alone, or no text, becomes empty.
    s.resize(end == std::string::npos ? 0 : end + 1);
    return s;
}

}  // namespace bind
