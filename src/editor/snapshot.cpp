// The undo snapshot; see snapshot.h.
#include "editor/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "binding/far_heap.h"
#include "platform/core/regs.h"
#include "platform/dos/dos_functions.h"

namespace editor {

namespace {

constexpr int kTries = 100;
// Fits the 16-bit count in CX, and even with the largest offset point() gives, 15, a chunk ends at
// 800Fh and stays inside its segment.
constexpr uint16_t kChunk = 0x8000;
constexpr uint16_t kFileExists = 80;   // DOS: the file already exists

// A linear address as DS:DX.
void point(vpc::Regs& r, uint32_t linear) {
    // Keeps the offset below 16: linear 12345h becomes 1234h:0005h. The address must lie below 1
    // MB, since the cast drops higher segment bits.
    r.ds = uint16_t(linear >> 4);
    r.dx = uint16_t(linear & 0x0F);
}

// A NUL-terminated name in DOS memory for the call `f`; false when DOS
// has no room for it.
template <class F>
bool withName(vpc::Machine& m, const std::string& name, F f) {
    std::optional<uint16_t> seg = bind::FarHeap(m).allocate(uint32_t(name.size()) + 1);
    if (!seg) return false;
    const uint32_t at = uint32_t(*seg) << 4;
    m.memory().write(at, name.data(), name.size());
    m.memory().write8(at + uint32_t(name.size()), 0);
    // The name's memory lives only during `f`. True means that `f` ran, not that its DOS call
    // succeeded, so `f` must pass its own result out.
    f(at);
    bind::FarHeap(m).free(*seg);
    return true;
}

vpc::Regs dos(vpc::Machine& m, vpc::Regs r) {
    m.interrupt(0x21, r);
    return r;
}

// Moves `bytes` between the file and memory at `at` in chunks (AH 3Fh
// read, 40h write); the bytes moved.
uint32_t transfer(vpc::Machine& m, uint8_t function, uint16_t handle, uint32_t at, uint32_t bytes, bool& failed) {
    uint32_t done = 0;
    failed = false;
    while (done < bytes) {
        const uint16_t n = uint16_t(std::min<uint32_t>(kChunk, bytes - done));
        vpc::Regs r;
        r.setAh(function);
        r.bx = handle;
        r.cx = n;
        point(r, at + done);
        r = dos(m, r);
        if (r.carry()) {
            failed = true;
            return done;
        }
        done += r.ax;
        // DOS reports the end of the file on a read, or a full disk on a write, as a short count
        // without carry. Stopping here also prevents an endless loop when nothing more moves.
        if (r.ax < n) break;
    }
    return done;
}

void closeHandle(vpc::Machine& m, uint16_t handle) {
    vpc::Regs r;
    r.setAh(0x3E);
    r.bx = handle;
    dos(m, r);
}

void deleteFile(vpc::Machine& m, const std::string& name) {
    withName(m, name, [&](uint32_t at) {
        vpc::Regs r;
        r.setAh(vpc::dos::fn::kDelete);
        point(r, at);
        dos(m, r);
    });
}

}  // namespace

SnapshotError createSnapshot(vpc::Machine& m, uint32_t from, uint32_t bytes, uint32_t seed, Snapshot& out,
                             std::string_view folder) {
    out = Snapshot{};
    for (int t = 0; t < kTries; ++t) {
        char file[16];
        // The number stays within 1000..9999. 7919 has no factor in common with 9000, so the tries
        // spread out: seed 0 gives 1000, 8919, then 7838.
        std::snprintf(file, sizeof file, "QVE%04u.TMP", unsigned(1000 + (seed + uint32_t(t) * 7919u) % 9000u));
        const std::string name = std::string(folder) + file;
        vpc::Regs r;
        bool made = false, exists = false;
        // Create new: refused when the name exists, so nothing of another
        // program's is ever overwritten or followed.
        if (!withName(m, name, [&](uint32_t at) {
                r.setAh(vpc::dos::fn::kCreateNew);
                r.cx = 0;
                point(r, at);
                r = dos(m, r);
                made = !r.carry();
                exists = r.carry() && r.ax == kFileExists;
            }))
            return SnapshotError::Create;
        // Only a taken name is worth another try; any other DOS error ends the search.
        if (exists) continue;
        if (!made) return SnapshotError::Create;
        out.handle = r.ax;
        out.name = name;
        bool failed = false;
        // The count is compared as well because a full disk sets no carry. Handle and name are
        // already in `out`, which removeSnapshot needs.
        if (transfer(m, 0x40, out.handle, from, bytes, failed) != bytes || failed) {
            removeSnapshot(m, out);
            return SnapshotError::Write;
        }
        return SnapshotError::None;
    }
    return SnapshotError::None;   // every name taken: the editor runs without a snapshot
}

SnapshotError restoreSnapshot(vpc::Machine& m, const Snapshot& s, uint32_t to, uint32_t capacity, uint32_t& bytesRead) {
    bytesRead = 0;
    // This is also the state after createSnapshot ran out of names, although that returned None.
    if (s.handle == 0) return SnapshotError::Restore;
    vpc::Regs r;
    // Seeks to the start of the file (AH 42h, AL 0, offset CX:DX = 0), because writing or an
    // earlier restore left the position further on.
    r.ax = 0x4200;
    r.bx = s.handle;
    r.cx = r.dx = 0;
    if (dos(m, r).carry()) return SnapshotError::Restore;
    std::optional<uint16_t> seg = bind::FarHeap(m).allocate(std::max<uint32_t>(capacity, 1));
    if (!seg) return SnapshotError::Restore;
    const uint32_t scratch = uint32_t(*seg) << 4;
    bool failed = false;
    const uint32_t n = transfer(m, 0x3F, s.handle, scratch, capacity, failed);
    if (!failed) {
        // Blanks go in first, so a snapshot shorter than `capacity` leaves no old text behind it.
        m.memory().fill(to, ' ', capacity);
        m.memory().move(to, scratch, n);
        bytesRead = n;
    }
    bind::FarHeap(m).free(*seg);
    return failed ? SnapshotError::Restore : SnapshotError::None;
}

void removeSnapshot(vpc::Machine& m, Snapshot& s) {
    // Closed before it is deleted. The reset afterwards makes a second call do nothing.
    if (s.handle != 0) closeHandle(m, s.handle);
    if (!s.name.empty()) deleteFile(m, s.name);
    s = Snapshot{};
}

}  // namespace editor
