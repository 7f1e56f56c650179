// Byte layouts of the procedure table, the routine references, procedure
// module headers and extension module images, as they lie in memory.
// Offsets are the layouts' own; writers and readers both use these names.
#pragma once

#include <cstdint>

#include "platform/core/memory.h"

namespace bind::layout {

// Module record (17 bytes) of the procedure table.
inline constexpr uint16_t kModuleRecordSize = 17;
inline constexpr uint16_t kModuleName = 0;        // 13 bytes, 8.3, zero padded
inline constexpr uint16_t kNameLength = 13;

// Routine record (32 bytes), following its module record.
inline constexpr uint16_t kRoutineRecordSize = 32;
inline constexpr uint16_t kRoutineName = 0;       // 13 bytes
inline constexpr uint16_t kRoutineKind = 13;      // RoutineKind
inline constexpr uint16_t kRoutineNameEntry = 14; // far: extension routine's name-table entry
inline constexpr uint16_t kRoutineCode = 18;      // far: procedure block / extension entry

enum class RoutineKind : uint8_t { Procedure = 0, ExtensionProcedure = 1, ExtensionFunction = 2 };

// Routine references: 8 bytes each, numbered from 0 in the reference area.
inline constexpr uint16_t kReferenceSize = 8;
enum class RefKind : uint8_t {
    ProcedureModule = 1,
    ProcedureOwn = 4,      // a procedure module's own reference: procedure
    FunctionOwn = 5,       // ... function
    ExtensionModule = 6,
    Routine = 7,
    Variable = 0x20,       // a parameter variable of a procedure module
};

// Procedure block header (the start of one procedure's code).
inline constexpr uint16_t kBlockCodeSegEntry = 0; // far call here returns the code segment in AX
inline constexpr uint16_t kBlockReferences = 3;   // far: the procedure's own reference
inline constexpr uint16_t kBlockData = 7;         // far: the module's data area
inline constexpr uint16_t kBlockCode = 11;        // the procedure's code
inline constexpr uint16_t kBlockSize = 16;

// A procedure's own reference: kind, global routine reference, parameter
// count, 24-bit offset of the passed flags (FFFFFFh: none), then one
// 16-bit reference number per parameter (its variable record, numbered in
// 8-byte units from the start of the module's reference area).
inline constexpr uint16_t kOwnKind = 0;
inline constexpr uint16_t kOwnRoutineRef = 1;
inline constexpr uint16_t kOwnParamCount = 3;
inline constexpr uint16_t kOwnPassedFlags = 4;
inline constexpr uint16_t kOwnParamRefs = 7;
inline constexpr uint32_t kNoPassedFlags = 0xFFFFFF;

// A parameter variable record: kind byte (Variable | Kind), flags,
// 16-bit size, 24-bit offset in the module's data area, zero.  The
// storage holds a value parameter's copy, a by-address parameter's far
// address (a structure's id), or an array's far address, element size
// and count.
inline constexpr uint16_t kVarKind = 0;
inline constexpr uint16_t kVarFlags = 1;
inline constexpr uint16_t kVarSize = 2;
inline constexpr uint16_t kVarOffset = 4;
inline constexpr uint8_t kVarByAddress = 0x01;
inline constexpr uint8_t kVarAnyKind = 0x02;
inline constexpr uint8_t kVarArray = 0x04;     // the caller's array, with its bounds

// Extension module header.
inline constexpr uint16_t kBioSignature = 0;      // "BIO"
inline constexpr uint16_t kBioServiceEntry = 3;   // far
inline constexpr uint16_t kBioModuleSize = 7;
inline constexpr uint16_t kBioRoutineCount = 9;
inline constexpr uint16_t kBioNameTable = 10;

// Name-table entry: name, entry offset, kind (0 procedure, 1 function),
// parameter count, then 7-byte slots (type, far pointer, length).
inline constexpr uint16_t kEntryName = 0;
inline constexpr uint16_t kEntryOffset = 13;
inline constexpr uint16_t kEntryKind = 15;
inline constexpr uint16_t kEntryParamCount = 16;
inline constexpr uint16_t kEntrySlots = 17;
inline constexpr uint16_t kSlotSize = 7;
inline constexpr uint16_t kSlotType = 0;
inline constexpr uint16_t kSlotPointer = 1;
inline constexpr uint16_t kSlotLength = 5;

// 24-bit offsets are stored high byte first, then the low 16 bits
// little-endian.
inline uint32_t read24(const vpc::Memory& m, uint32_t at) {
    return (uint32_t(m.read8(at)) << 16) | m.read16(at + 1);
}
inline void write24(vpc::Memory& m, uint32_t at, uint32_t v) {
    m.write8(at, uint8_t(v >> 16));
    m.write16(at + 1, uint16_t(v));
}

}  // namespace bind::layout
