// Status codes the expanded-memory manager returns in AH.  One table, so
// the manager and the handle store agree on every number.
#pragma once

#include <cstdint>

namespace vpc::ems_status {

inline constexpr uint8_t kOk = 0x00;
inline constexpr uint8_t kInternalError = 0x80;
inline constexpr uint8_t kHardwareFailure = 0x81;
inline constexpr uint8_t kInvalidHandle = 0x83;
inline constexpr uint8_t kUndefinedFunction = 0x84;
inline constexpr uint8_t kNoMoreHandles = 0x85;
inline constexpr uint8_t kMapSavedForHandle = 0x86;   // release refused: the handle holds a saved map
inline constexpr uint8_t kMoreThanTotal = 0x87;
inline constexpr uint8_t kMoreThanFree = 0x88;
inline constexpr uint8_t kZeroPages = 0x89;
inline constexpr uint8_t kLogicalOutOfRange = 0x8A;
inline constexpr uint8_t kPhysicalOutOfRange = 0x8B;
inline constexpr uint8_t kSaveAreaFull = 0x8C;
inline constexpr uint8_t kAlreadySaved = 0x8D;
inline constexpr uint8_t kNothingSaved = 0x8E;
inline constexpr uint8_t kUndefinedSubfunction = 0x8F;
inline constexpr uint8_t kNameExists = 0xA1;
inline constexpr uint8_t kMapCorrupt = 0xA3;

}  // namespace vpc::ems_status
