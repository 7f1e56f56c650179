// The INT 21h dispatcher and the services that are not about files:
// vectors, version, drives, date and time, the DTA, memory, terminate.
#include <cstdio>

#include "platform/core/clocks.h"
#include "platform/core/fault.h"
#include "platform/core/machine.h"
#include "platform/dos/dos.h"

namespace vpc {

namespace {

// Functions of INT 21h (AH).
namespace fn {
inline constexpr uint8_t kTerminateOld = 0x00;
inline constexpr uint8_t kSelectDrive = 0x0E;
inline constexpr uint8_t kCurrentDrive = 0x19;
inline constexpr uint8_t kSetDta = 0x1A;
inline constexpr uint8_t kSetVector = 0x25;
inline constexpr uint8_t kGetDate = 0x2A;
inline constexpr uint8_t kSetDate = 0x2B;
inline constexpr uint8_t kGetTime = 0x2C;
inline constexpr uint8_t kSetTime = 0x2D;
inline constexpr uint8_t kGetDta = 0x2F;
inline constexpr uint8_t kVersion = 0x30;
inline constexpr uint8_t kGetVector = 0x35;
inline constexpr uint8_t kChangeDir = 0x3B;
inline constexpr uint8_t kCreate = 0x3C;
inline constexpr uint8_t kOpen = 0x3D;
inline constexpr uint8_t kClose = 0x3E;
inline constexpr uint8_t kRead = 0x3F;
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
inline constexpr uint8_t kFindNext = 0x4F;
inline constexpr uint8_t kGetPspOld = 0x51;
inline constexpr uint8_t kCreateNew = 0x5B;
inline constexpr uint8_t kGetPsp = 0x62;
}  // namespace fn

constexpr uint8_t kDriveC = 2;          // drive numbers from 0 = A:
constexpr uint8_t kLastDrive = 3;       // drives A: to C:
constexpr uint8_t kRefused = 0xFF;      // AL of a refused set date or time

// 0 = Sunday.
int dayOfWeek(int y, int m, int d) {
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) --y;
    return (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
}

}  // namespace

void Dos::int21(Regs& r) {
    switch (r.ah()) {
        case fn::kTerminateOld: terminate(0);
        case fn::kTerminate: terminate(r.al());

        case fn::kSelectDrive:   // only C: is there; AL the number of drives
            r.setAl(kLastDrive);
            return;
        case fn::kCurrentDrive:
            r.setAl(kDriveC);
            return;

        case fn::kSetDta:
            dta_ = FarPtr(r.ds, r.dx);
            return;
        case fn::kGetDta:
            r.es = dta_.seg;
            r.bx = dta_.off;
            return;

        case fn::kSetVector:
            machine_.setVector(r.al(), FarPtr(r.ds, r.dx));
            return;
        case fn::kGetVector: {
            FarPtr v = machine_.vector(r.al());
            r.es = v.seg;
            r.bx = v.off;
            return;
        }

        case fn::kVersion:
            r.ax = uint16_t((machine_.settings().dosMinor << 8) | machine_.settings().dosMajor);
            r.bx = 0;
            r.cx = 0;
            return;

        case fn::kGetDate: getDate(r); return;
        case fn::kGetTime: getTime(r); return;
        // The date and time are the host's: setting them is refused.  This
        // also answers the multitasker probe (CX:DX = 4445h:5351h) with
        // "not there".
        case fn::kSetDate:
        case fn::kSetTime:
            r.setAl(kRefused);
            return;

        case fn::kGetPspOld:
        case fn::kGetPsp:
            r.bx = psp_;
            return;

        case fn::kAllocate: allocateBlock(r); return;
        case fn::kFree: freeBlock(r); return;
        case fn::kResize: resizeBlock(r); return;

        case fn::kChangeDir: changeDirectory(r); return;
        case fn::kCurrentDir: currentDirectory(r); return;
        case fn::kCreate: create(r, dos::CreateMode::Truncate); return;
        case fn::kCreateNew: create(r, dos::CreateMode::New); return;
        case fn::kOpen: open(r); return;
        case fn::kClose: close(r); return;
        case fn::kRead: read(r); return;
        case fn::kWrite: write(r); return;
        case fn::kDelete: remove(r); return;
        case fn::kSeek: seek(r); return;
        case fn::kAttributes: attributes(r); return;
        case fn::kIoctl: ioctl(r); return;
        case fn::kDuplicate: duplicate(r); return;
        case fn::kFindFirst: findFirst(r); return;
        case fn::kFindNext: findNext(r); return;

        default: {
            char what[24];
            std::snprintf(what, sizeof what, "INT 21h AH=%02Xh", r.ah());
            machine_.unhandled(r, what);
            return;
        }
    }
}

void Dos::getDate(Regs& r) {
    CivilTime now = addMicroseconds(machine_.startTime(), machine_.nowUs());
    r.cx = uint16_t(now.year);
    r.setDh(uint8_t(now.month));
    r.setDl(uint8_t(now.day));
    r.setAl(uint8_t(dayOfWeek(now.year, now.month, now.day)));
}

void Dos::getTime(Regs& r) {
    uint64_t us = machine_.nowUs();
    CivilTime now = addMicroseconds(machine_.startTime(), us);
    r.setCh(uint8_t(now.hour));
    r.setCl(uint8_t(now.minute));
    r.setDh(uint8_t(now.second));
    r.setDl(uint8_t(us / 10000 % 100));   // the start time is a whole second
}

void Dos::allocateBlock(Regs& r) {
    DosResult<uint16_t> seg = memory_.allocate(r.bx, psp_);
    if (seg.ok()) {
        r.ax = *seg;
        dos::succeed(r);
        return;
    }
    dos::fail(r, seg.error());
    if (seg.error() == DosError::InsufficientMemory) r.bx = largestFree();
}

void Dos::freeBlock(Regs& r) {
    DosError e = memory_.free(r.es);
    if (e != DosError::None) return dos::fail(r, e);
    dos::succeed(r);
}

void Dos::resizeBlock(Regs& r) {
    DosError e = memory_.resize(r.es, r.bx);
    if (e == DosError::None) return dos::succeed(r);
    if (e == DosError::InsufficientMemory) {
        DosResult<uint16_t> most = memory_.maxResize(r.es);
        r.bx = most.ok() ? *most : 0;
    }
    dos::fail(r, e);
}

}  // namespace vpc
