// DOS and expanded-memory calls; see dos_calls.h.
#include "spell/dos_calls.h"

#include <cstring>

#include "platform/dos/dos_functions.h"

namespace spell {

namespace fn = vpc::dos::fn;

namespace {

constexpr uint8_t kReadAccess = 0x00;
constexpr uint8_t kFromStart = 0x00;
constexpr uint8_t kFromEnd = 0x02;
constexpr uint8_t kEmsVector = 0x67;
constexpr uint16_t kDeviceNameOffset = 0x000A;
constexpr char kDeviceName[] = "EMMXXXX0";

namespace ems_fn {
inline constexpr uint8_t kStatus = 0x40;
inline constexpr uint8_t kFrame = 0x41;
inline constexpr uint8_t kPages = 0x42;
inline constexpr uint8_t kAllocate = 0x43;
inline constexpr uint8_t kMap = 0x44;
inline constexpr uint8_t kRelease = 0x45;
}  // namespace ems_fn

}  // namespace

// The handle is stored only on success. It is kept in an int so that -1, meaning no file, differs
// from each 16-bit handle DOS can return.
bool DosFile::open(vpc::FarPtr name) {
    vpc::Regs r;
    r.setAh(fn::kOpen);
    r.setAl(kReadAccess);
    r.ds = name.seg;
    r.dx = name.off;
    m_.interrupt(0x21, r);
    if (r.carry()) return false;
    handle_ = r.ax;
    return true;
}

void DosFile::close() {
    if (!isOpen()) return;
    vpc::Regs r;
    r.setAh(fn::kClose);
    r.bx = uint16_t(handle_);
    // Forgotten before the interrupt, so a further close() does nothing even if this call throws.
    handle_ = -1;
    m_.interrupt(0x21, r);
}

bool DosFile::seek(uint32_t offset) {
    vpc::Regs r;
    r.setAh(fn::kSeek);
    r.setAl(kFromStart);
    r.bx = uint16_t(handle_);
    // DOS takes the offset in two halves: 12345h goes as CX = 1 and DX = 2345h.
    r.cx = uint16_t(offset >> 16);
    r.dx = uint16_t(offset);
    m_.interrupt(0x21, r);
    return !r.carry();
}

// Seeks to the end with the distance left as Regs starts out; DOS returns the new position in
// DX:AX, which is the length. A caller that wants to read afterwards must seek back first.
std::optional<uint32_t> DosFile::length() {
    vpc::Regs r;
    r.setAh(fn::kSeek);
    r.setAl(kFromEnd);
    r.bx = uint16_t(handle_);
    m_.interrupt(0x21, r);
    if (r.carry()) return std::nullopt;
    return uint32_t(r.dx) << 16 | r.ax;
}

// An error and the end of the file both give 0, so callers compare the result with the count they
// asked for.
uint16_t DosFile::read(vpc::FarPtr to, uint16_t count) {
    vpc::Regs r;
    r.setAh(fn::kRead);
    r.bx = uint16_t(handle_);
    r.cx = count;
    r.ds = to.seg;
    r.dx = to.off;
    m_.interrupt(0x21, r);
    return r.carry() ? 0 : r.ax;
}

// The registers go in and come back by value; the manager's status is in AH, where 0 means
// success.
vpc::Regs ExpandedMemory::call(uint8_t function, vpc::Regs r) {
    r.setAh(function);
    m_.interrupt(kEmsVector, r);
    return r;
}

bool ExpandedMemory::present() {
    vpc::Regs v;
    v.setAh(fn::kGetVector);
    v.setAl(kEmsVector);
    m_.interrupt(0x21, v);
    // The array has 8 bytes, without the NUL. The name is compared before INT 67h is issued,
    // because with no manager that vector need not lead to a handler.
    char name[sizeof kDeviceName - 1];
    m_.memory().read(vpc::FarPtr(v.es, kDeviceNameOffset).linear(), name, sizeof name);
    if (std::memcmp(name, kDeviceName, sizeof name) != 0) return false;
    return call(ems_fn::kStatus).ah() == 0;
}

std::optional<uint16_t> ExpandedMemory::frameSegment() {
    const vpc::Regs r = call(ems_fn::kFrame);
    if (r.ah() != 0) return std::nullopt;
    return r.bx;
}

std::optional<uint16_t> ExpandedMemory::freePages() {
    const vpc::Regs r = call(ems_fn::kPages);
    if (r.ah() != 0) return std::nullopt;
    return r.bx;
}

std::optional<uint16_t> ExpandedMemory::allocate(uint16_t pages) {
    vpc::Regs in;
    in.bx = pages;
    const vpc::Regs r = call(ems_fn::kAllocate, in);
    if (r.ah() != 0) return std::nullopt;
    return r.dx;
}

// Shows logical page `logical` of the allocation at page `physical` (0 to 3) of the frame,
// replacing what was mapped there.
bool ExpandedMemory::map(uint8_t physical, uint16_t logical, uint16_t handle) {
    vpc::Regs in;
    in.setAl(physical);
    in.bx = logical;
    in.dx = handle;
    return call(ems_fn::kMap, in).ah() == 0;
}

void ExpandedMemory::release(uint16_t handle) {
    vpc::Regs in;
    in.dx = handle;
    call(ems_fn::kRelease, in);
}

}  // namespace spell
