// DOS names and where they lead on the host: the mount table.
//
// A DOS name is a string of code page 437 bytes.  It ends at its NUL or
// at the length the caller gave, whichever comes first; trailing blanks
// are ignored, and so are blanks at the end of a component's name or
// extension, which are the padding of the 8.3 form ("F2_KEY  .MAC" is
// F2_KEY.MAC; "NEW." is NEW).  Backslashes and forward slashes both separate
// directories, as in DOS.  Where a name starts:
//   - "C:\..." and "\..." (the root of the current drive, always C): the
//     folder "C" of the per-user data directory, created on first use, so
//     that a file kept at the root of drive C persists across runs from
//     any directory.  ".." never climbs out of this folder: a name that
//     would is refused with "path not found".
//   - "/...": an absolute host path as a user typed it.  Device names do
//     not apply to it; ".." climbs the host tree.
//   - anything else, and "C:" without a backslash: relative to the current
//     directory, which starts as the start directory and moves with 3Bh;
//     ".." may climb the host tree from there (DOS allows it), or, while
//     the current directory lies in drive C, up to drive C's root.
//   - other drive letters are refused: "path not found" (functions that
//     take a drive number answer "invalid drive").
// Each component is matched case-insensitively (ASCII letters) against
// its directory's listing, an exact match first, else the first match in
// byte order, so "QVDICT.s" and "QVDICT.S" name the same file.  A final
// component that matches nothing keeps the case given (a new file gets
// it).  Bytes 80h-FEh become the UTF-8 of their code page 437 characters.
// Control characters and wildcards are refused ("path not found"), and
// in DOS names also : " < > |.  Names are not cut to 8.3.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/far_ptr.h"
#include "platform/dos/dos_devices.h"
#include "platform/dos/dos_errors.h"

namespace vpc {
class Memory;
}  // namespace vpc

namespace vpc::dos {

// How DOS compares names: ASCII letters fold to upper case, every other
// byte stays as it is.
char foldCase(char c);
bool equalsFolded(std::string_view a, std::string_view b);

// The name at `at`: up to its first NUL or `maxLen` bytes, whichever comes
// first (nothing past either is read), without trailing blanks.
std::string readDosName(const Memory& memory, FarPtr at, size_t maxLen);

// One name component from code page 437 to the host's UTF-8, and back
// (no value when the host name has a character code page 437 lacks or a
// control character).
std::string hostComponent(std::string_view cp437);
std::optional<std::string> dosComponent(std::string_view utf8);

// Where a name leads.
struct HostName {
    DeviceName device = DeviceName::None;
    std::string path;          // absolute host path (no device)
    bool exists = false;       // an entry is there (a link counts, even a dangling one)
    bool isDirectory = false;  // ... and it is a directory (links followed)
};

// A find-first name (directory and pattern) taken apart.
struct SearchPlace {
    std::string directory;   // existing host directory
    std::string pattern;     // last component, code page 437, may hold * and ?
};

class MountTable {
public:
    // The longest DOS name mountFile gives (the editor keeps a file's name
    // in 80 bytes).
    static constexpr size_t kMaxMountedName = 79;

    // Both absolute host paths; drive C is the folder "C" in `dataDir`.
    MountTable(const std::string& startDir, std::string dataDir);

    // Makes the existing host folder `folder` (absolute) drive D and
    // returns the DOS name of its entry `hostName`: "D:\" and the name in
    // code page 437 when DOS can hold it as it is.  A name it cannot (a
    // character code page 437 lacks, a character DOS refuses in names, a
    // device's name such as "prn.txt", or longer than kMaxMountedName
    // allows) gets an alias, "D:\EDITFILE.TXT" (or EDITFIL1.TXT ... when
    // the folder holds such a name), which leads to the host name; the
    // alias with "~" after it leads to the host name with "~" after it.
    std::string mountFile(const std::string& folder, const std::string& hostName);

    DosResult<HostName> resolve(std::string_view dosName);
    DosResult<SearchPlace> resolveSearch(std::string_view search);
    DosError changeDirectory(std::string_view dosName);
    // The current directory as function 47h returns it: without drive and
    // leading backslash; within drive C relative to its root, elsewhere
    // the host path; empty when that does not fit DOS's 64-byte buffer.
    std::string currentDirectory() const;

    const std::string& dataDir() const { return dataDir_; }
    std::string driveCFolder() const { return dataDir_ + "/C"; }

private:
    enum class Root : uint8_t { Host, DriveC, DriveD };
    struct Place {
        Root root = Root::Host;
        std::vector<std::string> parts;   // host names below the root
    };
    struct Parsed {
        Place place;
        bool hostAbsolute = false;
        std::string last;                 // the final component as given (code page 437)
        bool lastIsName = false;          // ... and it names an entry (not "." or "..")
    };
    struct Walked {
        std::string path;
        std::vector<std::string> parts;   // the names matched on the host
        bool exists = false;
        bool isDirectory = false;
    };

    DosResult<Parsed> parse(std::string_view name, bool allowEmpty) const;
    // Matches the first `count` parts of `place`; all but the last must be
    // directories that exist.
    DosResult<Walked> walk(const Place& place, size_t count) const;

    // The host name an alias of drive D leads to, if `dosName` is one.
    std::optional<std::string> aliased(const std::string& dosName) const;

    Place cwd_;
    std::string dataDir_;
    std::string driveD_;        // empty: no drive D
    std::string alias_;         // the alias on drive D (code page 437), or empty
    std::string aliasTarget_;   // ... and the host name it leads to
};

}  // namespace vpc::dos
