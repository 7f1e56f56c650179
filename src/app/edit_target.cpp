// The host file `editdem FILE` edits; see edit_target.h.
#include "app/edit_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

// Resolves the typed name to a folder and an entry in it, or returns a sentence saying why it
// cannot be edited. A symbolic link is followed first, then what exists there is checked, and last
// the folder is resolved. A missing file passes as long as its folder exists.
std::variant<EditTarget, std::string> editTargetFor(const std::string& file, const std::string& cwd) {
    fs::path p = fs::path(file).is_absolute() ? fs::path(file) : fs::path(cwd) / file;
    p = p.lexically_normal();
    struct stat st{};
    // lstat() looks at the link itself; stat() would follow it and never report one.
    if (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const fs::path target = fs::canonical(p, ec);
        if (ec) return file + " is a symbolic link to nothing that is there: " + ec.message();
        p = target;
    }
    if (::stat(p.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return file + " is a folder, not a text file";
        if (!S_ISREG(st.st_mode)) return file + " is not a plain file";
        if (::access(p.c_str(), R_OK) != 0) return "cannot read " + file + ": " + std::strerror(errno);
    } else if (errno != ENOENT) {
        return "cannot open " + file + ": " + std::strerror(errno);
    }
    // A path ending in a slash, such as "new/", has no last name.
    if (!p.has_filename()) return file + " names no file";
    std::error_code ec;
    const fs::path folder = fs::canonical(p.parent_path(), ec);
    if (ec || !fs::is_directory(folder)) return "cannot make " + file + ": its folder " + p.parent_path().string() +
                                                " is not there";
    return EditTarget{folder.string(), p.filename().string()};
}

}  // namespace app
