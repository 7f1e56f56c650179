// Fuzz target: DOS name resolution.  Drive C is a folder of the data
// directory, and nothing named on it may lead outside that folder: not a
// name that starts at its root ("C:\...", "\..."), and not a relative
// name while the current directory lies in drive C.  The input is a
// directory to change to on drive C, a line feed, and a name; both are
// tried as the program could write them.  A result is outside when its
// path does not start with the folder, or has a "." or ".." component,
// or leads elsewhere once the host resolves it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/dos/dos_names.h"
#include "target.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using vpc::DosError;
using vpc::dos::MountTable;

// A start directory and a data directory with a few folders and files in
// drive C, made once per process and removed at its end.
struct Places {
    std::string start, data, driveC;
    Places() {
        std::string tmpl = (fs::temp_directory_path() / "fuzz-dos-names-XXXXXX").string();
        std::string root = ::mkdtemp(tmpl.data()) ? fs::canonical(tmpl).string() : std::string();
        start = root + "/start";
        data = root + "/data";
        driveC = data + "/C";
        std::error_code ec;
        for (const std::string& d : {start + "/sub", driveC + "/SUB/DEEP", driveC + "/lower"})
            fs::create_directories(d, ec);
        std::ofstream(driveC + "/QVECLIP") << "clip";
        std::ofstream(driveC + "/SUB/NOTES.TXT") << "notes";
        std::ofstream(start + "/FILE.TXT") << "file";
    }
    ~Places() {
        std::error_code ec;
        fs::remove_all(fs::path(start).parent_path(), ec);
    }
};

const Places& places() {
    static const Places p;
    return p;
}

// Why `path` is not within `folder`, or no value.
std::optional<std::string> outside(const std::string& path, const std::string& folder) {
    if (path != folder && path.rfind(folder + "/", 0) != 0) return "it is not in the folder";
    for (const fs::path& part : fs::path(path.substr(folder.size())))
        if (part == "." || part == "..") return "it has a \"" + part.string() + "\" component";
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (!ec && real != fs::path(folder) && real.string().rfind(folder + "/", 0) != 0)
        return "the host resolves it to " + real.string();
    return std::nullopt;
}

// Resolves `name` on `table` (as a file name and as a search); a result
// outside drive C is a finding.
Finding staysInDriveC(MountTable& table, const std::string& name, const std::string& context) {
    const std::string& c = places().driveC;
    auto file = table.resolve(name);
    if (file.ok() && file->device == vpc::dos::DeviceName::None)
        if (auto why = outside(file->path, c))
            return context + escaped(name) + " resolves to " + file->path + ": " + *why;
    auto search = table.resolveSearch(name);
    if (search.ok())
        if (auto why = outside(search->directory, c))
            return context + "the search " + escaped(name) + " looks in " + search->directory + ": " + *why;
    return std::nullopt;
}

}  // namespace

Finding dosNames(std::string_view input) {
    const Places& p = places();
    size_t lf = input.find('\n');
    const std::string dir(lf == std::string_view::npos ? std::string_view() : input.substr(0, lf));
    const std::string name(lf == std::string_view::npos ? input : input.substr(lf + 1));

    MountTable table(p.start, p.data);
    for (const char* root : {"C:\\", "\\", "c:/", "C:\\SUB\\"})
        if (auto f = staysInDriveC(table, root + name, "from the start directory, ")) return f;

    if (table.changeDirectory("C:\\" + dir) != DosError::None) return std::nullopt;
    const std::string context = "in C:\\" + dir + ", ";
    if (auto f = staysInDriveC(table, ".", context)) return f;
    // A name from the host's root is the one way out, on purpose.
    if (name.empty() || name[0] == '/') return std::nullopt;
    if (auto f = staysInDriveC(table, name, context)) return f;
    if (table.changeDirectory(name) == DosError::None)
        if (auto f = staysInDriveC(table, "X", context + "after changing to " + escaped(name) + ", ")) return f;
    return std::nullopt;
}

}  // namespace fuzz
