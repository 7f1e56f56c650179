// The runtime's memory and clock services: free conventional memory,
// reading and writing memory at an absolute address, the time of day and
// today's date.
//
// Free memory is what DOS could still give: the largest free block (INT
// 21h function 48h asked for FFFFh paragraphs answers with it), in bytes.
//
// The time of day comes from DOS function 2Ch, whose hundredths resolve
// finer than the 18.2 Hz BIOS tick count; DOS derives it from the
// machine's clock (real time, or the virtual time of a headless run).
// Today's date comes from DOS function 2Ah, as a day number.
#pragma once

#include <cstdint>

#include "binding/variable.h"
#include "platform/core/far_ptr.h"
#include "platform/core/machine.h"

namespace rt {

// Bytes of the largest block of conventional memory DOS can give.
uint32_t freeMemory(vpc::Machine& machine);

// Memory at an absolute address, given as segment:offset or as a linear
// address.  Words and longs are little-endian, as the PC stores them.
uint8_t peekByte(const vpc::Memory& memory, uint32_t linear);
uint16_t peekWord(const vpc::Memory& memory, uint32_t linear);
uint32_t peekLong(const vpc::Memory& memory, uint32_t linear);
void pokeByte(vpc::Memory& memory, uint32_t linear, uint8_t value);
void pokeWord(vpc::Memory& memory, uint32_t linear, uint16_t value);
void pokeLong(vpc::Memory& memory, uint32_t linear, uint32_t value);

inline uint8_t peekByte(const vpc::Memory& m, vpc::FarPtr at) { return peekByte(m, at.linear()); }
inline uint16_t peekWord(const vpc::Memory& m, vpc::FarPtr at) { return peekWord(m, at.linear()); }
inline uint32_t peekLong(const vpc::Memory& m, vpc::FarPtr at) { return peekLong(m, at.linear()); }
inline void pokeByte(vpc::Memory& m, vpc::FarPtr at, uint8_t v) { pokeByte(m, at.linear(), v); }
inline void pokeWord(vpc::Memory& m, vpc::FarPtr at, uint16_t v) { pokeWord(m, at.linear(), v); }
inline void pokeLong(vpc::Memory& m, vpc::FarPtr at, uint32_t v) { pokeLong(m, at.linear(), v); }

// A variable's bytes from an address, and to one (as many bytes as the
// variable has).
void peekInto(vpc::Memory& memory, uint32_t linear, const bind::VarRef& var);
void pokeFrom(vpc::Memory& memory, uint32_t linear, const bind::VarRef& var);

// Hundredths of a second since midnight.
int32_t timeOfDay(vpc::Machine& machine);
// Today's day number (see calendar.h).
int32_t today(vpc::Machine& machine);

}  // namespace rt
