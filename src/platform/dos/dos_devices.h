// The character devices of the virtual PC's DOS: the device names, NUL,
// the standard handles and the printer PRN.
//
// Device names apply in any directory and with any extension, as in DOS
// ("C:\TEXT\PRN.TXT" is the printer); only PRN and NUL are served.  The
// other names DOS reserves (CON, AUX, COM1-COM4, LPT1-LPT4, CLOCK$) are
// refused with "access denied", so a program never writes a host file of
// such a name thinking it reached a device.
//
// The printer collects what is written to it and sends it as one job
// when the last handle of that open is closed, or when the machine ends
// (flush).  Where a job goes is the `printer` setting:
//   - "file:PATH"  appended to the host file PATH;
//   - any other non-empty text: a command, split on blanks into its
//     arguments and run without a shell, the job on its standard input
//     (for example "lp -d office");
//   - empty: the command `lp` when it exists, else the file PRN.TXT in
//     the data directory (appended).
// Bytes 80h-FFh are sent as the UTF-8 of their code page 437 characters;
// bytes below 80h, printer control codes among them, pass unchanged.  A
// job that fails (the command cannot run, times out or exits non-zero,
// the file cannot be written) is a write fault for the program, and the
// trace says why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_files.h"

namespace vpc {
class Machine;
}  // namespace vpc

namespace vpc::dos {

enum class DeviceName : uint8_t { None, Nul, Prn, Refused };

// The device that `name` (a file name without directory, any case, with
// or without extension) stands for.
DeviceName deviceNamed(std::string_view name);

class Printer {
public:
    static constexpr int kTimeoutMs = 20000;

    Printer(Machine& machine, const std::string& setting, const std::string& dataDir);

    // Sends one job of code page 437 bytes.
    DosError print(std::string_view job);
    // "command lp -d office" or "file /path", for traces and reports.
    std::string describe() const;

private:
    Machine& machine_;
    std::vector<std::string> argv_;   // a command, or
    std::string file_;                // a file to append to
};

// Reads give the end of file, writes are taken.
class NulDevice : public OpenFile {
public:
    DosResult<uint16_t> read(uint8_t*, uint16_t) override { return uint16_t(0); }
    DosResult<uint16_t> write(const uint8_t*, uint16_t count) override { return count; }
    uint16_t deviceInfo() const override { return device_info::kIsDevice | device_info::kNulDevice; }
};

// A standard handle without a console behind it (standard input, output,
// error, AUX): reads give the end of file, writes are taken and traced.
class StandardDevice : public OpenFile {
public:
    StandardDevice(Machine& machine, std::string name, uint16_t info)
        : machine_(machine), name_(std::move(name)), info_(info) {}
    DosResult<uint16_t> read(uint8_t*, uint16_t) override { return uint16_t(0); }
    DosResult<uint16_t> write(const uint8_t* src, uint16_t count) override;
    uint16_t deviceInfo() const override { return info_; }

private:
    Machine& machine_;
    std::string name_;
    uint16_t info_;
};

class PrinterDevice : public OpenFile {
public:
    // A job larger than this is cut: further writes report a full device.
    static constexpr size_t kMaxJob = 16u << 20;

    explicit PrinterDevice(Printer& printer) : printer_(printer) {}
    DosResult<uint16_t> read(uint8_t*, uint16_t) override { return uint16_t(0); }
    DosResult<uint16_t> write(const uint8_t* src, uint16_t count) override;
    uint16_t deviceInfo() const override { return device_info::kIsDevice; }
    DosError flush() override;
    DosError finish() override { return flush(); }

private:
    Printer& printer_;
    std::string job_;
};

}  // namespace vpc::dos
