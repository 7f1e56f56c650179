// The BIOS data area at segment 40h: the offsets every device and the
// program use.  One table, so that the keyboard, video, timer and mouse
// code agree on where things are.
#pragma once

#include <cstdint>

namespace vpc::bda {

inline constexpr uint16_t kEquipment = 0x0010;       // word: installed hardware
inline constexpr uint16_t kMemorySizeKiB = 0x0013;   // word: conventional memory
inline constexpr uint16_t kShiftFlags1 = 0x0017;     // byte: see shift1 below
inline constexpr uint16_t kShiftFlags2 = 0x0018;     // byte: see shift2 below
inline constexpr uint16_t kAltKeypad = 0x0019;       // byte: Alt + keypad digits so far
inline constexpr uint16_t kKbdHead = 0x001A;         // word: offset of the next key to read
inline constexpr uint16_t kKbdTail = 0x001C;         // word: offset where the next key goes
inline constexpr uint16_t kKbdBuffer = 0x001E;       // 16 words, up to 003Dh
inline constexpr uint16_t kKbdBufferEnd = 0x003E;
inline constexpr uint16_t kVideoMode = 0x0049;       // byte: 3 colour text, 7 mono, 6 CGA graphics
inline constexpr uint16_t kColumns = 0x004A;         // word
inline constexpr uint16_t kPageSize = 0x004C;        // word: bytes of one video page
inline constexpr uint16_t kPageStart = 0x004E;       // word
inline constexpr uint16_t kCursorPos = 0x0050;       // 8 words, page 0 first: row high, column low
inline constexpr uint16_t kCursorShape = 0x0060;     // word: end line low, start line high
inline constexpr uint16_t kActivePage = 0x0062;      // byte
inline constexpr uint16_t kCrtcBase = 0x0063;        // word: 3B4h mono, 3D4h colour
inline constexpr uint16_t kModeControl = 0x0065;     // byte: last value sent to CRTC base + 4
inline constexpr uint16_t kPalette = 0x0066;         // byte: CGA palette register
inline constexpr uint16_t kTickCount = 0x006C;       // dword: ticks since midnight
inline constexpr uint16_t kMidnight = 0x0070;        // byte: non-zero once midnight passed
inline constexpr uint16_t kBreakFlag = 0x0071;       // byte: bit 7 set by Ctrl-Break
inline constexpr uint16_t kKbdStart = 0x0080;        // word: buffer start offset
inline constexpr uint16_t kKbdEnd = 0x0082;          // word: buffer end offset
inline constexpr uint16_t kRowsMinusOne = 0x0084;    // byte: 24 on a 25-row screen
inline constexpr uint16_t kCharHeight = 0x0085;      // word: scan lines per character
inline constexpr uint16_t kEgaInfo = 0x0087;         // byte: EGA/VGA miscellaneous
inline constexpr uint16_t kEgaSwitches = 0x0088;     // byte
inline constexpr uint16_t kVgaFlags = 0x0089;        // byte
inline constexpr uint16_t kKbdFlags3 = 0x0096;       // byte: enhanced keyboard, E0 prefix seen
inline constexpr uint16_t kKbdLeds = 0x0097;         // byte
inline constexpr uint16_t kInterApp = 0x00F0;        // 16 bytes for programs to pass data
inline constexpr uint16_t kInterAppSize = 16;

// Ticks in one day (the count wraps to 0 at midnight).
inline constexpr uint32_t kTicksPerDay = 0x1800B0;

namespace shift1 {
inline constexpr uint8_t RightShift = 0x01;
inline constexpr uint8_t LeftShift = 0x02;
inline constexpr uint8_t Ctrl = 0x04;
inline constexpr uint8_t Alt = 0x08;
inline constexpr uint8_t ScrollLock = 0x10;
inline constexpr uint8_t NumLock = 0x20;
inline constexpr uint8_t CapsLock = 0x40;
inline constexpr uint8_t Insert = 0x80;
}  // namespace shift1

namespace shift2 {
inline constexpr uint8_t LeftCtrl = 0x01;
inline constexpr uint8_t LeftAlt = 0x02;
inline constexpr uint8_t SysReq = 0x04;
inline constexpr uint8_t Pause = 0x08;
inline constexpr uint8_t ScrollLockDown = 0x10;
inline constexpr uint8_t NumLockDown = 0x20;
inline constexpr uint8_t CapsLockDown = 0x40;
inline constexpr uint8_t InsertDown = 0x80;
}  // namespace shift2

namespace flags3 {
inline constexpr uint8_t RightAlt = 0x08;    // last E0 key was right Alt
inline constexpr uint8_t RightCtrl = 0x04;
inline constexpr uint8_t LastWasE0 = 0x02;
inline constexpr uint8_t Enhanced = 0x10;    // 101/102-key keyboard installed
inline constexpr uint8_t LastWasE1 = 0x01;   // inside the Pause key's E1h sequence
}  // namespace flags3

namespace leds {   // 0097h
inline constexpr uint8_t ScrollLock = 0x01;
inline constexpr uint8_t NumLock = 0x02;
inline constexpr uint8_t CapsLock = 0x04;
}  // namespace leds

}  // namespace vpc::bda
