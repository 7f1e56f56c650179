// The INT 21h function numbers (AH) this DOS answers: one table, for the
// dispatcher and for C++ callers that raise INT 21h themselves.
#pragma once

#include <cstdint>

namespace vpc::dos::fn {

// The older way to end a program: it passes no exit code, where 4Ch takes one in AL.
inline constexpr uint8_t kTerminateOld = 0x00;
inline constexpr uint8_t kSelectDrive = 0x0E;
inline constexpr uint8_t kCurrentDrive = 0x19;
inline constexpr uint8_t kSetDta = 0x1A;
inline constexpr uint8_t kSetVector = 0x25;
inline constexpr uint8_t kGetDate = 0x2A;
inline constexpr uint8_t kSetDate = 0x2B;      // also the multitasker probe (CX:DX = 4445h:5351h)
inline constexpr uint8_t kGetTime = 0x2C;
inline constexpr uint8_t kSetTime = 0x2D;
inline constexpr uint8_t kGetDta = 0x2F;
inline constexpr uint8_t kVersion = 0x30;
inline constexpr uint8_t kGetVector = 0x35;
inline constexpr uint8_t kChangeDir = 0x3B;
// Empties an existing file, where 5Bh refuses it: CreateMode::Truncate against CreateMode::New.
inline constexpr uint8_t kCreate = 0x3C;
inline constexpr uint8_t kOpen = 0x3D;
inline constexpr uint8_t kClose = 0x3E;
inline constexpr uint8_t kRead = 0x3F;
// In DOS a count of 0 sets the file's end to the current position; OpenFile::truncate() serves
// that case.
inline constexpr uint8_t kWrite = 0x40;
inline constexpr uint8_t kDelete = 0x41;
inline constexpr uint8_t kSeek = 0x42;
inline constexpr uint8_t kAttributes = 0x43;
inline constexpr uint8_t kIoctl = 0x44;
inline constexpr uint8_t kDuplicate = 0x45;
inline constexpr uint8_t kCurrentDir = 0x47;
inline constexpr uint8_t kAllocate = 0x48;
inline constexpr uint8_t kFree = 0x49;
inline constexpr uint8_t kResize = 0x4A;
inline constexpr uint8_t kTerminate = 0x4C;
inline constexpr uint8_t kFindFirst = 0x4E;
// Takes no pattern: the search continues from what 4Eh left in the DTA.
inline constexpr uint8_t kFindNext = 0x4F;
inline constexpr uint8_t kRename = 0x56;
// Returns the current PSP segment in BX, as 62h does.
inline constexpr uint8_t kGetPspOld = 0x51;
inline constexpr uint8_t kCreateNew = 0x5B;
inline constexpr uint8_t kGetPsp = 0x62;
inline constexpr uint8_t kCommit = 0x68;

}  // namespace vpc::dos::fn
