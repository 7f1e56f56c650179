// The kinds of data the program's procedures and modules share.
//
// Every variable lives in the virtual PC's memory with one of these
// kinds; every assignment between kinds goes through the conversions of
// value.h.  Integers are signed except BYTE, which is 0-255.
#pragma once

#include <cstdint>
#include <string_view>

namespace bind {

enum class Kind : uint8_t {
    String,   // fixed length, 1-255 characters, blank padded
    Byte,     // unsigned 8-bit
    Short,    // signed 16-bit
    Long,     // signed 32-bit
    Real,     // 8-byte IEEE real
    Group,    // a structure of other variables: its bytes as one string
    Screen,   // structures that can only be passed by address
    File,
};

constexpr bool isNumeric(Kind k) { return k == Kind::Byte || k == Kind::Short || k == Kind::Long || k == Kind::Real; }
constexpr bool isStructure(Kind k) { return k == Kind::Group || k == Kind::Screen || k == Kind::File; }

// Bytes a variable of a numeric kind occupies.
constexpr uint16_t sizeOf(Kind k) {
    switch (k) {
        case Kind::Byte: return 1;
        case Kind::Short: return 2;
        case Kind::Long: return 4;
        case Kind::Real: return 8;
        default: return 0;
    }
}

std::string_view kindName(Kind k);

// Parameter slot types of an extension module's name table.
enum class SlotType : uint8_t {
    String = 0,   // string or group, any length
    Short = 1,
    Long = 2,
    Real = 3,
    Real2 = 4,    // also an 8-byte real
};

// The variable kind a slot type takes without conversion.
constexpr Kind slotKind(SlotType t) {
    switch (t) {
        case SlotType::String: return Kind::String;
        case SlotType::Short: return Kind::Short;
        case SlotType::Long: return Kind::Long;
        default: return Kind::Real;
    }
}

}  // namespace bind
