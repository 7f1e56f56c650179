// Find first/next and file attributes; see dos_find.h.
#include "platform/dos/dos_find.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/core/memory.h"

namespace vpc::dos {

namespace {

using Fcb = std::array<char, 11>;   // 8 name + 3 extension, blank-padded

// Fills `fcb[from, from + width)` from `part`; "*" fills the rest with "?".
void fillPart(Fcb& fcb, size_t from, size_t width, std::string_view part) {
    // Characters beyond the width are dropped, not refused: a pattern part "ABCDEFGHIJ" with width
    // 8 compares as "ABCDEFGH".
    for (size_t i = 0; i < part.size() && i < width; ++i) {
        if (part[i] == '*') {
            std::fill(fcb.begin() + long(from + i), fcb.begin() + long(from + width), '?');
            return;
        }
        fcb[from + i] = foldCase(part[i]);
    }
}

Fcb toFcb(std::string_view name) {
    Fcb fcb;
    fcb.fill(' ');
    size_t dot = name.find('.');
    fillPart(fcb, 0, 8, name.substr(0, dot));
    if (dot != std::string_view::npos) fillPart(fcb, 8, 3, name.substr(dot + 1));
    return fcb;
}

// The 8.3 DOS form of a host name, or empty when DOS could not name it.
std::string shortName(std::string_view host) {
    // This also drops the "." and ".." entries that readdir returns.
    if (host.empty() || host[0] == '.') return "";
    std::optional<std::string> dos = dosComponent(host);
    if (!dos) return "";
    std::string s;
    for (char c : *dos) {
        // The cast matters where char is signed: code page 437 characters from 80h up would
        // otherwise be negative and be refused as control characters.
        if (uint8_t(c) <= ' ' || std::strchr("\"*+,/:;<=>?[\\]|", c)) return "";
        s.push_back(foldCase(c));
    }
    size_t dot = s.find('.');
    size_t base = dot == std::string::npos ? s.size() : dot;
    size_t ext = dot == std::string::npos ? 0 : s.size() - dot - 1;
    if (base == 0 || base > 8 || ext > 3) return "";
    // A trailing dot is refused because "A." would fill the same fields as "A"; a second dot, as
    // in "A.B.C", has no place in 8.3.
    if (dot != std::string::npos && (ext == 0 || s.find('.', dot + 1) != std::string::npos)) return "";
    return s;
}

// tm_year counts from 1900, so 80 is 1980 and 207 is 2107, the last year that fits the date word's
// 7 bits. Times outside are pinned to the first or last moment DOS can express; 58 seconds is that
// last one, since seconds are stored halved.
std::tm localTm(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    if (tm.tm_year < 80) return std::tm{0, 0, 0, 1, 0, 80, 0, 0, 0, 0, nullptr};
    if (tm.tm_year > 207) return std::tm{58, 59, 23, 31, 11, 207, 0, 0, 0, 0, nullptr};
    return tm;
}

uint8_t attributesOf(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return attr::kDirectory;
    uint8_t a = attr::kArchive;
    if (::access(path.c_str(), W_OK) != 0) a |= attr::kReadOnly;
    return a;
}

}  // namespace

// Only a "?" in the pattern is a wildcard. "A?.TXT" matches "A.TXT" as well as "AB.TXT", because
// the "?" also accepts the blank padding.
bool matchesPattern(std::string_view pattern, std::string_view name) {
    Fcb p = toFcb(pattern), n = toFcb(name);
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

// 1 March 2024 gives 44 << 9 | 3 << 5 | 1 = 5861h; tm_mon counts from 0, hence the + 1.
uint16_t dosDate(std::time_t t) {
    std::tm tm = localTm(t);
    return uint16_t(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

// 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 6DAFh; an odd second is rounded down.
uint16_t dosTime(std::time_t t) {
    std::tm tm = localTm(t);
    return uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

DosResult<uint8_t> hostAttributes(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return DosError::FileNotFound;
    return attributesOf(path, st);
}

// Takes a snapshot of the whole directory, so later changes on the host do not disturb next().
// When nothing matches, or the directory cannot be opened, it returns before a slot is used or the
// DTA is touched.
DosError FileSearch::first(Memory& memory, FarPtr dta, const SearchPlace& place, uint8_t attributes) {
    std::vector<std::pair<std::string, std::string>> names;   // DOS name, host name
    if (attributes != attr::kVolume) {   // a volume label search: there is none
        if (DIR* d = ::opendir(place.directory.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string dos = shortName(e->d_name);
                if (!dos.empty() && matchesPattern(place.pattern, dos)) names.emplace_back(dos, e->d_name);
            }
            ::closedir(d);
        }
    }
    // Sorted, host names that share a DOS name follow each other, and the
    // entries are made in the same order: the first usable one of a DOS
    // name is the last entry made when a later one meets it.
    std::sort(names.begin(), names.end());

    Search search;
    for (const auto& [dos, host] : names) {
        // With host names "README" and "readme", "README" sorts first and hides the other. If it
        // was skipped below, say as a directory not asked for, no entry was made and "readme"
        // still gets its turn.
        const bool seen = !search.entries.empty() && search.entries.back().name == dos;
        std::string path = place.directory + "/" + host;
        struct stat st{};
        if (seen || ::stat(path.c_str(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        if (S_ISDIR(st.st_mode) && !(attributes & attr::kDirectory)) continue;
        DirEntry e;
        e.name = dos;
        e.attributes = attributesOf(path, st);
        e.time = dosTime(st.st_mtime);
        e.date = dosDate(st.st_mtime);
        e.size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<off_t>(st.st_size, 0xFFFFFFFF));
        search.entries.push_back(std::move(e));
    }
    if (search.entries.empty()) return DosError::NoMoreFiles;

    // A free slot, else the one taken longest ago.
    unsigned slot = kSlots;
    for (unsigned i = 0; i < kSlots && slot == kSlots; ++i)
        if (slots_[i].id == 0) slot = i;
    if (slot == kSlots) {
        slot = victim_;
        victim_ = (victim_ + 1) % kSlots;
    }
    // Id 0 marks a free slot, so when the counter wraps to 0 it is stepped once more, to 1.
    search.id = ++lastId_ == 0 ? ++lastId_ : lastId_;
    // A search still in this slot is lost; its DTA holds the old id, so its next call ends with
    // "no more files".
    slots_[slot] = std::move(search);

    uint32_t base = dta.linear();
    // Clears bytes 00h-0Ch only, and must come before the fields within them are written.
    memory.fill(base, 0, dta::kSlot);
    memory.write8(base + dta::kDrive, 3);
    memory.write8(base + dta::kSearchAttributes, attributes);
    memory.write16(base + dta::kSlot, uint16_t(slot));
    memory.write32(base + dta::kSearchId, slots_[slot].id);
    return deliver(memory, dta, slot);
}

// The DTA lies in the program's memory and may hold anything, so the slot is range-checked before
// it is used as an index. Id 0 is refused separately, as a zeroed DTA would otherwise match a free
// slot.
DosError FileSearch::next(Memory& memory, FarPtr dta) {
    uint32_t base = dta.linear();
    uint16_t slot = memory.read16(base + dta::kSlot);
    uint32_t id = memory.read32(base + dta::kSearchId);
    if (slot >= kSlots || id == 0 || slots_[slot].id != id) return DosError::NoMoreFiles;
    return deliver(memory, dta, slot);
}

DosError FileSearch::deliver(Memory& memory, FarPtr dta, unsigned slot) {
    Search& s = slots_[slot];
    if (s.next >= s.entries.size()) {
        s = Search{};   // done: the slot is free again
        return DosError::NoMoreFiles;
    }
    const DirEntry& e = s.entries[s.next++];
    uint32_t base = dta.linear();
    memory.write8(base + dta::kAttribute, e.attributes);
    memory.write16(base + dta::kTime, e.time);
    memory.write16(base + dta::kDate, e.date);
    memory.write32(base + dta::kFileSize, e.size);
    memory.fill(base + dta::kName, 0, dta::kNameLength);
    // The longest name is 8 + 1 + 3 = 12 characters, so the 13-byte field, zeroed just before,
    // always ends in a NUL and keeps nothing of a longer earlier name.
    memory.write(base + dta::kName, e.name.data(), std::min<size_t>(e.name.size(), dta::kNameLength - 1));
    return DosError::None;
}

}  // namespace vpc::dos
