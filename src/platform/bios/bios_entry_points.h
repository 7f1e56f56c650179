// Where the BIOS's own native handlers sit in the ROM segment F000h.
//
// They use the fixed entry points a PC BIOS has kept since the first PC
// (INT 09h at F000:E987, INT 16h at F000:E82E and so on), so a program
// that prints or compares a vector sees the familiar address.  None lies
// in F000:E000-E0FF (the machine's "not modelled" stubs) or at F000:FF53
// (the IRET stub).
#pragma once

#include <cstdint>

#include "platform/core/far_ptr.h"
#include "platform/core/memory_map.h"

namespace vpc::bios_entry {

inline constexpr FarPtr kInt09{memory_map::kBiosRomSeg, 0xE987};   // keyboard interrupt
inline constexpr FarPtr kInt16{memory_map::kBiosRomSeg, 0xE82E};   // keyboard services
inline constexpr FarPtr kInt15{memory_map::kBiosRomSeg, 0xF859};   // system services
inline constexpr FarPtr kInt1A{memory_map::kBiosRomSeg, 0xFE6E};   // time of day
inline constexpr FarPtr kInt08{memory_map::kBiosRomSeg, 0xFEA5};   // timer tick

}  // namespace vpc::bios_entry
