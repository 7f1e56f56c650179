// Find first and find next (4Eh/4Fh) over host directories, and the DOS
// view of a host file's attributes, date and time.
//
// The results go into the disk transfer area as DOS lays them out.  The
// search itself is kept here, in a few slots, and the reserved first
// bytes of the DTA say which slot and search they belong to, so a stale
// or foreign DTA gives "no more files" rather than another search's
// entries.
//
// Only entries that DOS could name are listed: 8.3 names whose
// characters code page 437 has, not starting with a dot; names come out
// in upper case, sorted, each name once (host names that differ only in
// case show as one: the first in byte order, which is the one opened).
// Patterns follow DOS's rules: the name and the extension are matched
// separately, "*" fills the rest of its part with "?", "?" matches any
// character or the blank padding, so "*.*" matches every name and "*"
// only names without an extension.  Normal files are always listed;
// directories only when the attributes ask for them.  There are no
// hidden or system files on the host and no volume label.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/far_ptr.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"

namespace vpc {
class Memory;
}  // namespace vpc

namespace vpc::dos {

namespace attr {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolume = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
}  // namespace attr

// Offsets in the disk transfer area after a find.
namespace dta {
// The first 15h bytes are DOS's own; this system keeps its search there.
inline constexpr uint16_t kDrive = 0x00;              // byte: 3 = C:
inline constexpr uint16_t kSearchAttributes = 0x0C;   // byte: the attributes asked for
inline constexpr uint16_t kSlot = 0x0D;               // word: the search slot
inline constexpr uint16_t kSearchId = 0x0F;           // dword: the search in it
inline constexpr uint16_t kAttribute = 0x15;          // byte
inline constexpr uint16_t kTime = 0x16;               // word: hour << 11 | minute << 5 | second / 2
inline constexpr uint16_t kDate = 0x18;               // word: (year - 1980) << 9 | month << 5 | day
inline constexpr uint16_t kFileSize = 0x1A;           // dword
inline constexpr uint16_t kName = 0x1E;               // "NAME.EXT", NUL-padded
inline constexpr uint16_t kNameLength = 13;
inline constexpr uint16_t kSize = 0x2B;
}  // namespace dta

// One listed entry, in DOS form.
struct DirEntry {
    std::string name;   // "NAME.EXT", code page 437, upper case
    uint8_t attributes = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t size = 0;
};

// Whether the DOS 8.3 `name` matches the DOS `pattern`.
bool matchesPattern(std::string_view pattern, std::string_view name);

// DOS date and time words of a host time (local), kept within 1980-2107.
uint16_t dosDate(std::time_t t);
uint16_t dosTime(std::time_t t);

// The DOS attributes of the host entry at `path`: directory, archive for
// a file, read-only when it cannot be written.
DosResult<uint8_t> hostAttributes(const std::string& path);

class FileSearch {
public:
    static constexpr unsigned kSlots = 8;

    // Lists `place`, fills the DTA with the first match.
    DosError first(Memory& memory, FarPtr dta, const SearchPlace& place, uint8_t attributes);
    // The next match of the search the DTA belongs to.
    DosError next(Memory& memory, FarPtr dta);

private:
    struct Search {
        uint32_t id = 0;   // 0: free
        std::vector<DirEntry> entries;
        size_t next = 0;
    };
    DosError deliver(Memory& memory, FarPtr dta, unsigned slot);

    std::array<Search, kSlots> slots_;
    uint32_t lastId_ = 0;
    unsigned victim_ = 0;
};

}  // namespace vpc::dos
