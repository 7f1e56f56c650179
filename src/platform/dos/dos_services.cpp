// The INT 21h dispatcher and the services that are not about files:
// vectors, version, drives, date and time, the DTA, memory, terminate.
#include <cstdio>

#include "platform/core/clocks.h"
#include "platform/core/fault.h"
#include "platform/core/machine.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_functions.h"

namespace vpc {

namespace {

constexpr uint8_t kDriveC = 2;          // drive numbers from 0 = A:
constexpr uint8_t kLastDrive = 3;       // drives A: to C:
constexpr uint8_t kRefused = 0xFF;      // AL of a refused set date or time

// 0 = Sunday.
int dayOfWeek(int y, int m, int d) {
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as the end of the previous year, so a leap day affects only the
    // dates after it. For 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a
    // Friday. The month must be 1 to 12, as it indexes the table.
    if (m < 3) --y;
    return (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
}

}  // namespace

void Dos::int21(Regs& r) {
    switch (r.ah()) {
        // Neither terminate case has a break, so the switch relies on terminate not returning;
        // otherwise control would run on into the next case.
        case dos::fn::kTerminateOld: terminate(0);
        case dos::fn::kTerminate: terminate(r.al());

        case dos::fn::kSelectDrive:   // only C: is there; AL the number of drives
            // The drive asked for is not looked at: the current drive stays C whatever the caller
            // selects.
            r.setAl(kLastDrive);
            return;
        case dos::fn::kCurrentDrive:
            r.setAl(kDriveC);
            return;

        case dos::fn::kSetDta:
            // Only the address is kept. The program owns the memory behind it.
            dta_ = FarPtr(r.ds, r.dx);
            return;
        case dos::fn::kGetDta:
            r.es = dta_.seg;
            r.bx = dta_.off;
            return;

        case dos::fn::kSetVector:
            machine_.setVector(r.al(), FarPtr(r.ds, r.dx));
            return;
        case dos::fn::kGetVector: {
            FarPtr v = machine_.vector(r.al());
            r.es = v.seg;
            r.bx = v.off;
            return;
        }

        case dos::fn::kVersion:
            // The major version goes in AL and the minor in AH: version 3.30 is 1E03h.
            r.ax = uint16_t((machine_.settings().dosMinor << 8) | machine_.settings().dosMajor);
            r.bx = 0;
            r.cx = 0;
            return;

        case dos::fn::kGetDate: getDate(r); return;
        case dos::fn::kGetTime: getTime(r); return;
        // The date and time are the host's: setting them is refused.  This
        // also answers the multitasker probe (CX:DX = 4445h:5351h) with
        // "not there".
        case dos::fn::kSetDate:
        case dos::fn::kSetTime:
            // Only AL carries the refusal; the flags are not touched here.
            r.setAl(kRefused);
            return;

        case dos::fn::kGetPspOld:
        case dos::fn::kGetPsp:
            r.bx = psp_;
            return;

        case dos::fn::kAllocate: allocateBlock(r); return;
        case dos::fn::kFree: freeBlock(r); return;
        case dos::fn::kResize: resizeBlock(r); return;

        case dos::fn::kChangeDir: changeDirectory(r); return;
        case dos::fn::kCurrentDir: currentDirectory(r); return;
        case dos::fn::kCreate: create(r, dos::CreateMode::Truncate); return;
        case dos::fn::kCreateNew: create(r, dos::CreateMode::New); return;
        case dos::fn::kOpen: open(r); return;
        case dos::fn::kClose: close(r); return;
        case dos::fn::kRead: read(r); return;
        case dos::fn::kWrite: write(r); return;
        case dos::fn::kDelete: remove(r); return;
        case dos::fn::kRename: rename(r); return;
        case dos::fn::kCommit: commit(r); return;
        case dos::fn::kSeek: seek(r); return;
        case dos::fn::kAttributes: attributes(r); return;
        case dos::fn::kIoctl: ioctl(r); return;
        case dos::fn::kDuplicate: duplicate(r); return;
        case dos::fn::kFindFirst: findFirst(r); return;
        case dos::fn::kFindNext: findNext(r); return;

        // A function not listed above goes to the machine with its number in the text, such as
        // "INT 21h AH=65h", which fits the buffer with its NUL.
        default: {
            char what[24];
            std::snprintf(what, sizeof what, "INT 21h AH=%02Xh", r.ah());
            machine_.unhandled(r, what);
            return;
        }
    }
}

void Dos::getDate(Regs& r) {
    // The date is the start time plus the machine's elapsed time, so it rolls over at midnight
    // while the program runs.
    CivilTime now = addMicroseconds(machine_.startTime(), machine_.nowUs());
    r.cx = uint16_t(now.year);
    r.setDh(uint8_t(now.month));
    r.setDl(uint8_t(now.day));
    r.setAl(uint8_t(dayOfWeek(now.year, now.month, now.day)));
}

void Dos::getTime(Regs& r) {
    // The clock is read once and used for both the seconds and the hundredths. Two readings could
    // fall on either side of a second and give a time that jumps back.
    uint64_t us = machine_.nowUs();
    CivilTime now = addMicroseconds(machine_.startTime(), us);
    r.setCh(uint8_t(now.hour));
    r.setCl(uint8_t(now.minute));
    r.setDh(uint8_t(now.second));
    // Elapsed time alone gives the hundredths: 12,345,678 us is 1234 hundredths, so DL is 34 while
    // the seconds have moved on by 12.
    r.setDl(uint8_t(us / 10000 % 100));   // the start time is a whole second
}

void Dos::allocateBlock(Regs& r) {
    // BX is the size wanted, and the block is recorded as belonging to the current PSP.
    DosResult<uint16_t> seg = memory_.allocate(r.bx, psp_);
    if (seg.ok()) {
        r.ax = *seg;
        dos::succeed(r);
        return;
    }
    dos::fail(r, seg.error());
    // BX becomes the largest free size only when memory ran short, so the program can ask again
    // with that. Other errors leave BX as the caller set it.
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
        // The size that would have worked is asked for this block, not for memory as a whole,
        // because the block grows where it stands. BX is overwritten only in this case; if no size
        // can be found it is 0.
        DosResult<uint16_t> most = memory_.maxResize(r.es);
        r.bx = most.ok() ? *most : 0;
    }
    dos::fail(r, e);
}

}  // namespace vpc
