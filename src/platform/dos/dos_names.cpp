// The mount table; see dos_names.h for the rules.
#include "platform/dos/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/core/memory.h"
#include "platform/cp437.h"

namespace vpc::dos {

namespace {

// The longest current directory 47h returns: its buffer is 64 bytes.
constexpr size_t kMaxCurrentDir = 63;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Tests the length first, so an empty or one-character name never reads s[1]. Lower-case letters
// count as well: "c:x" has a drive, "1:x" has none.
bool hasDrive(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' && foldCase(s[0]) >= 'A' && foldCase(s[0]) <= 'Z';
}

// The host root already ends in a slash, so it is handled apart: "/" and "tmp" give "/tmp", not
// "//tmp".
std::string join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// The entry of `dir` that `name` matches: the exact name, else the
// first case-insensitive match in byte order.
std::optional<std::string> findEntry(const std::string& dir, const std::string& name) {
    struct stat st{};
    // lstat rather than stat, so a link whose target is gone still counts as an entry. An exact
    // match also saves reading the directory.
    if (::lstat(join(dir, name).c_str(), &st) == 0) return name;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        // readdir gives entries in no fixed order. Keeping the smallest match makes the answer the
        // same on each call: with "a.txt" and "A.TXT" present, "A.txt" finds "A.TXT".
        if (equalsFolded(n, name) && (!best || n < *best)) best = std::string(n);
    }
    ::closedir(d);
    return best;
}

std::string_view withoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A component as DOS reads it: blanks at the end of the name and of the
// extension are the padding of the 8.3 form ("F2_KEY  .MAC" is
// F2_KEY.MAC), and a dot with nothing after it ends the name ("NEW." is
// NEW).  Other blanks stay.
std::string unpadded(std::string_view comp) {
    // The split is at the first dot, so in "A .B.C" the base is "A" and the extension "B.C",
    // giving "A.B.C".
    const size_t dot = comp.find('.');
    const std::string_view base = withoutTrailingBlanks(comp.substr(0, dot));
    // A component of blanks only comes back empty here, which parse refuses.
    if (base.empty()) return std::string(withoutTrailingBlanks(comp));   // ".", "..", ".name"
    if (dot == std::string_view::npos) return std::string(base);
    const std::string_view ext = withoutTrailingBlanks(comp.substr(dot + 1));
    return ext.empty() ? std::string(base) : std::string(base) + "." + std::string(ext);
}

bool isDirectory(const std::string& path) {
    // stat follows links, so a link to a directory can be walked through like the directory
    // itself.
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

char foldCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool equalsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

std::string readDosName(const Memory& memory, FarPtr at, size_t maxLen) {
    std::string s;
    uint32_t linear = at.linear();
    for (size_t i = 0; i < maxLen; ++i) {
        char c = char(memory.read8(linear + uint32_t(i)));
        if (c == '\0') break;
        s.push_back(c);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string hostComponent(std::string_view cp437) { return cp437::toUtf8KeepAscii(cp437); }

std::optional<std::string> dosComponent(std::string_view utf8) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // decodeUtf8 is what moves pos on; the loop has no other step.
        std::optional<char32_t> c = cp437::decodeUtf8(utf8, pos);
        if (!c || *c < 0x20 || *c == 0x7F) return std::nullopt;
        std::optional<uint8_t> b = cp437::fromUnicode(*c);
        // One character without a code page 437 byte rejects the whole name rather than yielding a
        // partial one. mountFile then falls back to an alias, and currentDirectory returns an
        // empty string.
        if (!b) return std::nullopt;
        out.push_back(char(*b));
    }
    return out;
}

MountTable::MountTable(const std::string& startDir, std::string dataDir) : dataDir_(std::move(dataDir)) {
    // Normalizing works on the text alone and settles "." and ".." here, so cwd_ holds plain
    // names. "/home/u/../x/" leaves "home" and "x"; the trailing slash yields an empty part, which
    // the loop skips.
    std::filesystem::path p = std::filesystem::path(startDir).lexically_normal();
    for (const auto& part : p.relative_path())
        if (!part.empty()) cwd_.parts.push_back(part.string());
}

std::string MountTable::mountFile(const std::string& folder, const std::string& hostName) {
    // There is one drive D at a time: a new mount replaces the folder and drops the previous alias
    // before choosing a name.
    driveD_ = folder;
    alias_.clear();
    aliasTarget_.clear();
    const std::optional<std::string> dos = dosComponent(hostName);
    // The name is used directly only if parse would read it back unchanged. "NEW." fails because
    // unpadded turns it into "NEW", and "prn.txt" because it would resolve to a device. The 3
    // counts "D:\", so 76 bytes of name just fit the limit of 79.
    const bool holdable = dos && !dos->empty() && dos->find_first_of("\\/:*?\"<>|") == std::string::npos &&
                          unpadded(*dos) == *dos && *dos != "." && *dos != ".." &&
                          deviceNamed(*dos) == DeviceName::None && 3 + dos->size() <= kMaxMountedName;
    if (holdable) return "D:\\" + *dos;
    // An alias that names nothing in the folder, so every entry there stays
    // reachable under its own name.
    std::string alias = "EDITFILE.TXT";
    // findEntry ignores case, so an existing "editfile.txt" also makes the alias move on to
    // EDITFIL1.TXT.
    for (int n = 1; n <= 9 && findEntry(folder, alias); ++n) alias = "EDITFIL" + std::to_string(n) + ".TXT";
    alias_ = alias;
    aliasTarget_ = hostName;
    return "D:\\" + alias;
}

std::optional<std::string> MountTable::aliased(const std::string& dosName) const {
    if (alias_.empty()) return std::nullopt;
    if (equalsFolded(dosName, alias_)) return aliasTarget_;
    if (equalsFolded(dosName, alias_ + "~")) return aliasTarget_ + "~";
    return std::nullopt;
}

// Turns a DOS name into a root and a list of host names without looking at the disk; walk does the
// matching later. A ".." therefore removes the part before it whether or not that part exists.
DosResult<MountTable::Parsed> MountTable::parse(std::string_view name, bool allowEmpty) const {
    name = withoutTrailingBlanks(name);
    if (name.empty() && !allowEmpty) return DosError::FileNotFound;
    // The whole name is checked before it is split, host paths included. resolveSearch has to cut
    // its pattern off first, or the wildcards would be refused here.
    for (char c : name)
        if (uint8_t(c) < 0x20 || c == 0x7F || c == '*' || c == '?') return DosError::PathNotFound;

    Parsed out;
    std::string_view rest = name;
    // Only a forward slash as the very first character means a host path. "C:/X" and "\X" both go
    // to drive C.
    if (!rest.empty() && rest[0] == '/') {
        out.hostAbsolute = true;
        out.place.root = Root::Host;
    } else {
        const char drive = hasDrive(rest) ? foldCase(rest[0]) : '\0';
        const bool driveD = drive == 'D' && !driveD_.empty();
        if (drive != '\0' && drive != 'C' && !driveD) return DosError::PathNotFound;
        if (drive != '\0') rest.remove_prefix(2);
        if (driveD) {
            // Drive D has no directory of its own: names start at its root.
            out.place.root = Root::DriveD;
        } else if (!rest.empty() && isSeparator(rest[0])) {
            out.place.root = Root::DriveC;
        } else {
            // Copies the current directory's parts, so a leading ".." can remove them: from
            // /home/u, "..\A" becomes home, A.
            out.place = cwd_;
        }
        // The drive prefix is already gone, so a colon found here is a stray one. Host paths do
        // not pass this check.
        if (rest.find_first_of(":\"<>|") != std::string_view::npos) return DosError::PathNotFound;
    }

    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && isSeparator(rest[i])) ++i;
        size_t start = i;
        while (i < rest.size() && !isSeparator(rest[i])) ++i;
        if (i == start) break;
        // Host paths keep their components as typed, since blanks and trailing dots are
        // significant there.
        const std::string part = out.hostAbsolute ? std::string(rest.substr(start, i - start))
                                                  : unpadded(rest.substr(start, i - start));
        if (part.empty()) return DosError::PathNotFound;   // a component of blanks only
        out.last = part;
        out.lastIsName = part != "." && part != "..";
        if (part == ".") continue;
        if (part == "..") {
            // At the host root ".." has nothing to remove and is ignored, so "/../tmp" is "/tmp".
            if (!out.place.parts.empty()) {
                out.place.parts.pop_back();
            } else if (out.place.root != Root::Host) {
                return DosError::PathNotFound;   // above the root of drive C or D
            }
            continue;
        }
        // An alias holds only directly below the root of drive D, where mountFile put it. The test
        // uses the parts left so far, so "D:\SUB\..\EDITFILE.TXT" still reaches it.
        const std::optional<std::string> alias =
            out.place.root == Root::DriveD && out.place.parts.empty() ? aliased(part) : std::nullopt;
        // The alias target is already a host name and must not be converted from code page 437
        // again.
        out.place.parts.push_back(alias ? *alias : hostComponent(part));
        if (alias) out.lastIsName = false;   // never a device
    }
    return out;
}

DosResult<MountTable::Walked> MountTable::walk(const Place& place, size_t count) const {
    Walked w;
    if (place.root == Root::DriveD) {
        w.path = driveD_;
        if (!isDirectory(w.path)) return DosError::PathNotFound;
    } else if (place.root == Root::DriveC) {
        if (dataDir_.empty()) return DosError::PathNotFound;   // no home directory: no drive C
        w.path = driveCFolder();
        std::error_code ec;
        // The error_code form does not throw. A failure shows up in the directory test that
        // follows.
        std::filesystem::create_directories(w.path, ec);
        if (!isDirectory(w.path)) return DosError::PathNotFound;
    } else {
        w.path = "/";
    }
    // With a count of zero the loop does not run and the result is the root itself.
    w.exists = true;
    w.isDirectory = true;
    for (size_t i = 0; i < count; ++i) {
        const std::string& want = place.parts[i];
        std::optional<std::string> found = findEntry(w.path, want);
        // A part without a match keeps the caller's spelling, so a file created from this path
        // gets that case.
        w.path = join(w.path, found ? *found : want);
        w.parts.push_back(found ? *found : want);
        w.exists = found.has_value();
        w.isDirectory = w.exists && isDirectory(w.path);
        // For A\B\C, A and B must be existing directories, while C may be missing and is reported
        // through exists.
        if (i + 1 < count && !w.isDirectory) return DosError::PathNotFound;
    }
    return w;
}

DosResult<HostName> MountTable::resolve(std::string_view dosName) {
    DosResult<Parsed> p = parse(dosName, false);
    if (!p.ok()) return p.error();
    const Parsed& parsed = *p;
    size_t n = parsed.place.parts.size();

    DeviceName device = DeviceName::None;
    if (!parsed.hostAbsolute && parsed.lastIsName) device = deviceNamed(parsed.last);
    // lastIsName means the final component was pushed onto the parts, so n is at least 1 and n - 1
    // cannot wrap.
    if (device != DeviceName::None) {
        // A device is there in any directory, but the directory must be.
        DosResult<Walked> dir = walk(parsed.place, n - 1);
        if (!dir.ok() || !dir->isDirectory) return DosError::PathNotFound;
        HostName h;
        h.device = device;
        return h;
    }
    DosResult<Walked> w = walk(parsed.place, n);
    if (!w.ok()) return w.error();
    HostName h;
    h.path = w->path;
    h.exists = w->exists;
    h.isDirectory = w->isDirectory;
    return h;
}

DosResult<SearchPlace> MountTable::resolveSearch(std::string_view search) {
    search = withoutTrailingBlanks(search);
    size_t start = hasDrive(search) && search[0] != '/' ? 2 : 0;
    size_t sep = search.find_last_of("\\/");
    // Cuts after the last separator, or after the drive when there is none. "C:\SUB\*.MAC" cuts at
    // 7 into "C:\SUB\" and "*.MAC"; "C:*.MAC" cuts at 2 into "C:" and "*.MAC".
    size_t cut = sep == std::string_view::npos || sep < start ? start : sep + 1;
    SearchPlace out;
    out.pattern = std::string(search.substr(cut));
    // An empty directory part is allowed here because a bare "*.MAC" searches the current
    // directory.
    DosResult<Parsed> p = parse(search.substr(0, cut), true);
    if (!p.ok()) return DosError::PathNotFound;
    DosResult<Walked> w = walk(p->place, p->place.parts.size());
    if (!w.ok() || !w->isDirectory) return DosError::PathNotFound;
    out.directory = w->path;
    return out;
}

DosError MountTable::changeDirectory(std::string_view dosName) {
    DosResult<Parsed> p = parse(dosName, false);
    // parse answers an empty name with "file not found"; a directory change reports "path not
    // found" for it like any other failure.
    if (!p.ok()) return DosError::PathNotFound;
    DosResult<Walked> w = walk(p->place, p->place.parts.size());
    if (!w.ok() || !w->isDirectory) return DosError::PathNotFound;
    cwd_.root = p->place.root;
    // Stores the names as matched on the host, not as typed, so later lookups hit the exact entry.
    // cwd_ is touched only after the walk succeeded, so a failed change leaves it as it was.
    cwd_.parts = w->parts;
    return DosError::None;
}

std::string MountTable::currentDirectory() const {
    std::string out;
    for (const auto& part : cwd_.parts) {
        std::optional<std::string> d = dosComponent(part);
        if (!d) return "";
        if (!out.empty()) out.push_back('\\');
        out += *d;
    }
    // 63 characters and the closing NUL fill the 64 bytes. A longer path is given up whole, not
    // cut, since a cut path would name another directory.
    return out.size() <= kMaxCurrentDir ? out : "";
}

}  // namespace vpc::dos
