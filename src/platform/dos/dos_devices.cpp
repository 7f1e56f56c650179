// Device names, the standard handles and the printer; see dos_devices.h.
#include "platform/dos/dos_devices.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/machine.h"
#include "platform/cp437.h"
#include "platform/dos/dos_names.h"
#include "platform/host/process.h"

namespace vpc::dos {

namespace {

// Sorts file names into device kinds and carries out writes to the character devices. Standard
// handles only trace what they are given, while a printer handle gathers bytes in its own job
// until flush() passes them to the shared Printer. The Printer picks its destination once, at
// construction, and each later job goes to that command or file. A job that cannot be delivered
// comes back as a write fault and leaves its reason in the trace.
struct DeviceEntry {
    const char* name;
    DeviceName device;
};

// Every name DOS reserves for a character device.
constexpr DeviceEntry kDevices[] = {
    {"PRN", DeviceName::Prn},      {"NUL", DeviceName::Nul},      {"CON", DeviceName::Refused},
    {"AUX", DeviceName::Refused},  {"CLOCK$", DeviceName::Refused}, {"COM1", DeviceName::Refused},
    {"COM2", DeviceName::Refused}, {"COM3", DeviceName::Refused}, {"COM4", DeviceName::Refused},
    {"LPT1", DeviceName::Refused}, {"LPT2", DeviceName::Refused}, {"LPT3", DeviceName::Refused},
    {"LPT4", DeviceName::Refused},
};

// Quotes have no special meaning, so an argument cannot contain a blank. Trailing blanks leave
// start equal to i and add no empty word: "lp  -d office " gives three words.
std::vector<std::string> splitBlanks(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::string printable(const uint8_t* src, uint16_t count, size_t max) {
    std::string s;
    for (uint16_t i = 0; i < count && s.size() < max; ++i)
        s.push_back(src[i] >= 0x20 && src[i] < 0x7F ? char(src[i]) : '.');
    return s;
}

}  // namespace

// Cutting at the first dot makes "PRN.TXT" compare as "PRN"; without a dot, find gives npos and
// the whole name is compared.
DeviceName deviceNamed(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    for (const DeviceEntry& e : kDevices)
        if (equalsFolded(base, e.name)) return e.device;
    return DeviceName::None;
}

// Sets at most one of argv_ and file_, which print() relies on to choose the route. A setting of
// blanks alone counts as empty. With neither set, construction still succeeds and each job fails
// in print().
Printer::Printer(Machine& machine, const std::string& setting, const std::string& dataDir) : machine_(machine) {
    if (setting.rfind("file:", 0) == 0) {
        file_ = setting.substr(5);
    } else if (!splitBlanks(setting).empty()) {
        argv_ = splitBlanks(setting);
    } else if (host::commandExists("lp")) {
        argv_ = {"lp"};
    } else if (!dataDir.empty()) {
        file_ = dataDir + "/PRN.TXT";
    }
}

std::string Printer::describe() const {
    if (!file_.empty()) return "file " + file_;
    if (argv_.empty()) return "none";
    std::string s = "command";
    for (const auto& a : argv_) s += " " + a;
    return s;
}

DosError Printer::print(std::string_view job) {
    // Code page 437 letters as UTF-8, printer control codes unchanged.
    std::string text = cp437::toUtf8KeepAscii(job);
    if (!argv_.empty()) {
        host::ProcessOptions options;
        options.input = text;
        options.timeoutMs = kTimeoutMs;
        host::ProcessResult r = host::runProcess(argv_, options);
        if (r.ok()) return DosError::None;
        std::string why = !r.started    ? "could not be started"
                          : r.timedOut ? "timed out"
                                       : "exited with status " + std::to_string(r.exitCode);
        machine_.trace("PRN: printer " + describe() + " " + why + "; the job is lost");
        return DosError::WriteFault;
    }
    if (file_.empty()) {
        machine_.trace("PRN: no printer: no lp command and no data directory; the job is lost");
        return DosError::WriteFault;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file_).parent_path();
    // The result in ec is not checked: if the directory is still missing, the open below fails and
    // reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        machine_.trace("PRN: cannot open printer " + describe() + ": " + std::strerror(errno));
        return DosError::WriteFault;
    }
    size_t done = 0;
    // A write may take only part of the text, so the loop resumes at done, and a signal's
    // interruption is retried.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // Saved before close, which may overwrite errno.
    int err = done < text.size() ? errno : 0;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (done < text.size() || err != 0) {
        machine_.trace("PRN: writing printer " + describe() + " failed: " + std::strerror(err ? err : EIO));
        return DosError::WriteFault;
    }
    return DosError::None;
}

DosResult<uint16_t> StandardDevice::write(const uint8_t* src, uint16_t count) {
    if (count > 0)
        machine_.trace(name_ + ": " + std::to_string(count) + " bytes discarded: \"" + printable(src, count, 80) +
                       "\"");
    return count;
}

DosResult<uint16_t> PrinterDevice::write(const uint8_t* src, uint16_t count) {
    // The inner min keeps the subtraction from wrapping. With 16 bytes of room and a count of 100,
    // 16 are stored and returned; a full job returns 0, without an error.
    size_t room = kMaxJob - std::min(job_.size(), kMaxJob);
    auto n = uint16_t(std::min<size_t>(count, room));
    job_.append(reinterpret_cast<const char*>(src), n);
    return n;
}

DosError PrinterDevice::flush() {
    if (job_.empty()) return DosError::None;
    // The job is emptied before printing, so one that fails is not sent again by a later flush()
    // or finish().
    std::string job = std::move(job_);
    job_.clear();
    return printer_.print(job);
}

}  // namespace vpc::dos
