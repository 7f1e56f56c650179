// The program's own folder on drive C; see program_data.h.
#include "shell/program_data.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

namespace {

bool sameFile(const fs::path& a, const fs::path& b) {
    // One error code per query, so that a later success cannot clear an earlier failure. A file
    // that cannot be examined counts as different and is copied again.
    std::error_code e1, e2, e3, e4;
    const auto sa = fs::file_size(a, e1), sb = fs::file_size(b, e2);
    const auto ta = fs::last_write_time(a, e3), tb = fs::last_write_time(b, e4);
    return !e1 && !e2 && !e3 && !e4 && sa == sb && ta == tb;
}

// Copies `from` to `to` through a temporary beside it.
std::error_code copyReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::path temp = to;
    // The process number keeps two runs that start together from writing the same temporary, for
    // example QVDICT.D.new-1234.
    temp += ".new-" + std::to_string(::getpid());
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    // A copy gets the current time, so the source's time is put on it; without that, sameFile
    // would find a difference at every start. It happens before the rename, which replaces the
    // target in one step within the same folder.
    if (!ec) fs::last_write_time(temp, fs::last_write_time(from, ec), ec);
    if (!ec) fs::rename(temp, to, ec);
    if (ec) fs::remove(temp);
    return ec;
}

}  // namespace

std::string shippedDataDir() {
    std::error_code ec;
    // The link names the running binary itself, so the result does not depend on the current
    // directory, except in the fallback below.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "data";
    return (exe.parent_path() / "data").string();
}

std::vector<std::string> installProgramData(const std::string& shipped, const std::string& dataDir) {
    std::vector<std::string> problems;
    if (dataDir.empty()) return {"NO DATA DIRECTORY FOR DRIVE C"};
    const fs::path folder = fs::path(dataDir) / "C" / kProgramFolderHost;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return {"CANNOT MAKE " + folder.string() + ": " + ec.message()};
    for (const ShippedFile& f : kShippedFiles) {
        const fs::path from = fs::path(shipped) / f.built, to = folder / f.installed;
        if (!fs::exists(from, ec)) {
            // A missing shipped file is a problem only when no earlier copy is installed.
            if (!fs::exists(to, ec)) problems.push_back("MISSING " + from.string());
            continue;
        }
        // VELDEMO.DAT is left alone once it exists, even if it differs; the other files are
        // skipped only when size and time match.
        if (fs::exists(to, ec) && (f.userCopy || sameFile(from, to))) continue;
        if (std::error_code c = copyReplacing(from, to))
            problems.push_back("CANNOT COPY " + from.string() + ": " + c.message());
    }
    return problems;
}

}  // namespace shell
