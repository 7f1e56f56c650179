// The DOS of the virtual PC: the INT 21h services a DOS program calls,
// with host files behind DOS handles, names resolved through the mount
// table (dos_names.h), the devices PRN and NUL (dos_devices.h) and DOS
// memory in memory control blocks (dos_memory.h).
//
// install() lays out DOS memory with one program's PSP at its start (the
// owner of every block the program allocates; its DTA is PSP:0080h),
// opens the standard handles 0-4 and points INT 20h and INT 21h at DOS's
// entry points, which live in a segment of the system area, so a program
// can save, hook and chain the vector as on a PC.
//
// Errors come back as on DOS: carry set and the DOS error number in AX.
// Functions nobody models go to Machine::unhandled.  Terminate (4Ch, 00h,
// INT 20h) sends the printer's pending output and throws MachineExit.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/far_ptr.h"
#include "platform/core/regs.h"
#include "platform/dos/dos_devices.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_functions.h"
#include "platform/dos/dos_memory.h"
#include "platform/dos/dos_names.h"

namespace vpc {

class Machine;

namespace dos {

// The program segment prefix DOS builds for the program.
namespace psp {
inline constexpr uint16_t kParagraphs = 0x10;
inline constexpr uint16_t kInt20 = 0x00;       // CD 20: INT 20h
inline constexpr uint16_t kTopOfMemory = 0x02; // word: first segment past the program's memory
inline constexpr uint16_t kEnvironment = 0x2C; // word: 0, no environment block
inline constexpr uint16_t kCommandTail = 0x80; // length byte, text, CR; also the default DTA
}  // namespace psp

// Register conventions of every DOS function.
inline void succeed(Regs& r) { r.setCarry(false); }
inline void fail(Regs& r, DosError e) {
    r.ax = code(e);
    r.setCarry(true);
}

}  // namespace dos

class Dos {
public:
    // The longest name INT 21h takes, NUL included (DOS's path buffer).
    static constexpr size_t kMaxPath = 128;

    explicit Dos(Machine& machine);
    // Sends pending printer output (the machine is ending).
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    void install();

    // Sends what the printer has collected on open handles; they stay
    // open.  Failures are traced: nobody is left to report them to.
    void flush();

    // ---- for the runtime and other C++ callers ----

    // Where the name at `name` (ending at its NUL or after `maxLen` bytes)
    // leads: a device or a host path.
    DosResult<dos::HostName> resolve(FarPtr name, size_t maxLen);
    // The same for a name held in C++ (code page 437).
    DosResult<dos::HostName> resolve(std::string_view dosName) { return names_.resolve(dosName); }

    // DOS memory owned by the program, in paragraphs.
    DosResult<uint16_t> allocate(uint16_t paragraphs) { return memory_.allocate(paragraphs, psp_); }
    DosError free(uint16_t segment) { return memory_.free(segment); }
    DosError resize(uint16_t segment, uint16_t paragraphs) { return memory_.resize(segment, paragraphs); }
    // The largest block free now (0 when the chain is damaged).
    uint16_t largestFree();

    dos::MountTable& names() { return names_; }
    dos::DosMemory& memory() { return memory_; }
    dos::HandleTable& handles() { return handles_; }
    const dos::Printer& printer() const { return printer_; }
    uint16_t pspSegment() const { return psp_; }
    FarPtr dta() const { return dta_; }
    FarPtr entry() const { return FarPtr(codeSeg_, kInt21Entry); }

private:
    static constexpr uint16_t kInt21Entry = 0;
    static constexpr uint16_t kInt20Entry = 1;

    void int21(Regs& r);
    [[noreturn]] void terminate(uint8_t code);
    // DS:DX as a name of at most kMaxPath bytes.
    DosResult<std::string> pathArgument(uint16_t seg, uint16_t off) const;
    DosResult<std::shared_ptr<dos::OpenFile>> openDevice(dos::DeviceName device);

    // dos_services.cpp
    void getDate(Regs& r);
    void getTime(Regs& r);
    void allocateBlock(Regs& r);
    void freeBlock(Regs& r);
    void resizeBlock(Regs& r);

    // dos_file_services.cpp
    void open(Regs& r);
    void create(Regs& r, dos::CreateMode mode);
    void close(Regs& r);
    void read(Regs& r);
    void write(Regs& r);
    void remove(Regs& r);
    void rename(Regs& r);
    void commit(Regs& r);
    void seek(Regs& r);
    void attributes(Regs& r);
    void ioctl(Regs& r);
    void duplicate(Regs& r);
    void changeDirectory(Regs& r);
    void currentDirectory(Regs& r);
    void findFirst(Regs& r);
    void findNext(Regs& r);

    Machine& machine_;
    dos::MountTable names_;
    dos::DosMemory memory_;
    dos::Printer printer_;
    dos::HandleTable handles_;
    dos::FileSearch search_;
    uint16_t codeSeg_ = 0;
    uint16_t psp_ = 0;
    FarPtr dta_;
};

}  // namespace vpc
