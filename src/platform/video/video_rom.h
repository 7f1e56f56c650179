// The video BIOS's own segment, where a PC keeps the video adapter's ROM
// (C000h): the INT 10h entry point and the ROM fonts that INT 10h
// function 1130h hands out.
#pragma once

#include <cstdint>

#include "platform/core/memory_map.h"

namespace vpc::vga::video_rom {

inline constexpr uint16_t kSeg = memory_map::kVideoRomSeg;
inline constexpr uint16_t kSignature = 0x0000;   // 55h AAh and the size in 512-byte blocks
inline constexpr uint8_t kSizeBlocks = 0x40;     // 32 KiB
inline constexpr uint16_t kInt10Entry = 0x0100;
inline constexpr uint16_t kFont16 = 0x1000;      // 256 x 16 bytes
inline constexpr uint16_t kFont14 = 0x2000;      // 256 x 14 bytes
inline constexpr uint16_t kFont8 = 0x3000;       // 256 x 8 bytes
inline constexpr uint16_t kFont8Upper = kFont8 + 128 * 8;
// The 9-pixel-wide replacement tables (code, glyph, ..., 00h); this ROM
// replaces no glyph, so each is a lone terminator.
inline constexpr uint16_t kAlt9x14 = 0x3800;
inline constexpr uint16_t kAlt9x16 = 0x3802;

}  // namespace vpc::vga::video_rom
