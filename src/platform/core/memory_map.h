// Where things live in the virtual PC's first megabyte.  One table, so
// that no device picks an address another one uses.
#pragma once

#include <cstdint>

namespace vpc::memory_map {

inline constexpr uint16_t kBiosDataSeg = 0x0040;     // BIOS data area, 0040:0000-00FF
inline constexpr uint16_t kSystemAreaSeg = 0x0070;   // drivers' own segments start here
inline constexpr uint16_t kSystemAreaEndSeg = 0x0400;// ... and end before this one
inline constexpr uint16_t kDosArenaSeg = 0x0400;     // first memory control block of DOS memory
inline constexpr uint16_t kVgaWindowSeg = 0xA000;    // graphics window, font RAM through plane 2
inline constexpr uint16_t kMonoTextSeg = 0xB000;     // text memory in mode 7
inline constexpr uint16_t kColourTextSeg = 0xB800;   // text memory in modes 0-3
inline constexpr uint16_t kVideoRomSeg = 0xC000;    // video BIOS entry and its font tables
inline constexpr uint16_t kEmsFrameSeg = 0xD000;     // EMS page frame: four 16 KiB windows
inline constexpr uint16_t kBiosRomSeg = 0xF000;      // BIOS entry points and the IRET stub

// The BIOS video mode of monochrome text, the one mode whose text memory
// is at B000h; every colour text mode has it at B800h.
inline constexpr uint8_t kMonoTextMode = 7;
constexpr uint16_t textSegment(uint8_t biosMode) {
    return biosMode == kMonoTextMode ? kMonoTextSeg : kColourTextSeg;
}

// Linear address of byte `offset` of the BIOS data area.
constexpr uint32_t bda(uint16_t offset) { return (uint32_t(kBiosDataSeg) << 4) + offset; }

}  // namespace vpc::memory_map
