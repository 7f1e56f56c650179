// The DOS of the virtual PC: set-up, the printer flush and the C++
// entry points; see dos.h.  The INT 21h functions are in
// dos_services.cpp and dos_file_services.cpp.
#include "platform/dos/dos.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/fault.h"
#include "platform/core/machine.h"
#include "platform/core/memory_map.h"

namespace vpc {

namespace {

// Conventional memory ends below the video window at A000h.
constexpr uint16_t kMaxTopSeg = memory_map::kVgaWindowSeg;
// The least DOS memory a program can start in.
constexpr unsigned kMinConventionalKiB = 64;

std::string absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// Relative names start here: the setting, else the process's directory.
std::string startDirectory(const Settings& s) {
    if (!s.startDir.empty()) return absolute(s.startDir);
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string("/") : cwd.string();
}

// The per-user data directory; empty when no home directory is known
// (drive C is then unavailable).
std::string dataDirectory(const Settings& s) {
    if (!s.dataDir.empty()) return absolute(s.dataDir);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/editdem";
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] == '/' ? home : "";
    if (h.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') h = pw->pw_dir;
    }
    return h.empty() ? std::string() : h + "/.local/share/editdem";
}

uint16_t topOfMemory(const Settings& s) {
    if (s.conventionalKiB < kMinConventionalKiB)
        throw PlatformFault("conventional memory of " + std::to_string(s.conventionalKiB) +
                            " KiB is too small: DOS needs at least " + std::to_string(kMinConventionalKiB));
    return uint16_t(std::min<unsigned>(s.conventionalKiB * 64, kMaxTopSeg));
}

}  // namespace

Dos::Dos(Machine& machine)
    : machine_(machine),
      names_(startDirectory(machine.settings()), dataDirectory(machine.settings())),
      memory_(machine.memory(), memory_map::kDosArenaSeg, topOfMemory(machine.settings())),
      printer_(machine, machine.settings().printer, names_.dataDir()) {}

Dos::~Dos() { flush(); }

void Dos::install() {
    Memory& mem = machine_.memory();

    // DOS memory: the program's PSP first, the rest free.
    memory_.format();
    psp_ = uint16_t(memory_.firstMcb() + 1);
    memory_.allocate(dos::psp::kParagraphs, psp_);
    uint32_t p = uint32_t(psp_) << 4;
    mem.fill(p, 0, dos::psp::kParagraphs * 16);
    mem.write8(p + dos::psp::kInt20, 0xCD);
    mem.write8(p + dos::psp::kInt20 + 1, 0x20);
    mem.write16(p + dos::psp::kTopOfMemory, memory_.top());
    mem.write8(p + dos::psp::kCommandTail + 1, '\r');
    dta_ = FarPtr(psp_, dos::psp::kCommandTail);

    handles_.put(0, std::make_shared<dos::StandardDevice>(machine_, "standard input",
                                                     dos::device_info::kIsDevice | dos::device_info::kConsoleIn));
    handles_.put(1, std::make_shared<dos::StandardDevice>(machine_, "standard output",
                                                     dos::device_info::kIsDevice | dos::device_info::kConsoleOut));
    handles_.put(2, std::make_shared<dos::StandardDevice>(machine_, "standard error",
                                                     dos::device_info::kIsDevice | dos::device_info::kConsoleOut));
    handles_.put(3, std::make_shared<dos::StandardDevice>(machine_, "AUX", dos::device_info::kIsDevice));
    handles_.put(4, std::make_shared<dos::PrinterDevice>(printer_));

    codeSeg_ = machine_.allocateSystemSegment(1);
    machine_.setVector(0x21, machine_.defineNative(FarPtr(codeSeg_, kInt21Entry), [this](Regs& r) { int21(r); }));
    machine_.setVector(0x20, machine_.defineNative(FarPtr(codeSeg_, kInt20Entry), [this](Regs&) { terminate(0); }));
}

void Dos::flush() { handles_.flushAll(); }

void Dos::terminate(uint8_t code) {
    flush();
    throw MachineExit{code};
}

uint16_t Dos::largestFree() {
    DosResult<uint16_t> n = memory_.largestFree();
    return n.ok() ? *n : 0;
}

DosResult<dos::HostName> Dos::resolve(FarPtr name, size_t maxLen) {
    return names_.resolve(dos::readDosName(machine_.memory(), name, maxLen));
}

DosResult<std::string> Dos::pathArgument(uint16_t seg, uint16_t off) const {
    const Memory& mem = machine_.memory();
    FarPtr at(seg, off);
    bool terminated = false;
    for (size_t i = 0; i < kMaxPath && !terminated; ++i) terminated = mem.read8(at.linear() + uint32_t(i)) == 0;
    // A name that fills DOS's buffer without ending in blanks may go on:
    // it is longer than DOS takes.  Blanks there are padding.
    if (!terminated && mem.read8(at.linear() + kMaxPath - 1) != ' ') return DosError::PathNotFound;
    return dos::readDosName(mem, at, kMaxPath);
}

DosResult<std::shared_ptr<dos::OpenFile>> Dos::openDevice(dos::DeviceName device) {
    switch (device) {
        case dos::DeviceName::Nul: return std::shared_ptr<dos::OpenFile>(std::make_shared<dos::NulDevice>());
        case dos::DeviceName::Prn: return std::shared_ptr<dos::OpenFile>(std::make_shared<dos::PrinterDevice>(printer_));
        case dos::DeviceName::None:
        case dos::DeviceName::Refused: break;
    }
    return DosError::AccessDenied;
}

}  // namespace vpc
