// A DOS file copied byte for byte; see file_copy.h.
#include "runtime/file_copy.h"

#include <optional>
#include <string>

#include "binding/binder.h"
#include "binding/error_codes.h"
#include "binding/far_heap.h"
#include "platform/dos/dos_functions.h"
#include "runtime/text_file.h"

namespace rt {

namespace {

namespace fn = vpc::dos::fn;

constexpr uint16_t kBlock = 0x4000;            // bytes per read and write
constexpr uint16_t kNameAt = kBlock;           // the names follow the block
constexpr size_t kMaxName = TextFile::kMaxName;
constexpr uint8_t kOpenForReading = 0x00;

// DOS calls on one scratch block of DOS memory: the transfer block, then a
// NUL-terminated name.
class Copier {
public:
    explicit Copier(vpc::Machine& m) : m_(m) {}
    // Handles are closed before the block is freed. This covers each early return of run(); -1
    // marks a handle that is not open, and segment 0 a block not allocated.
    ~Copier() {
        for (int h : {in_, out_})
            if (h >= 0) call(fn::kClose, uint16_t(h));
        if (seg_) bind::FarHeap(m_).free(seg_);
    }
    Copier(const Copier&) = delete;
    Copier& operator=(const Copier&) = delete;

    int run(std::string_view from, std::string_view to, bool newFile) {
        // The scratch block has room for kMaxName bytes and the NUL, so longer names must be
        // turned away before openName writes them.
        if (from.size() > kMaxName || to.size() > kMaxName) return bind::err::PathNotFound;
        std::optional<uint16_t> seg = bind::FarHeap(m_).allocate(uint32_t(kBlock) + kMaxName + 1);
        if (!seg) return bind::err::InsufficientMemory;
        seg_ = *seg;
        // The source is opened first, so a missing one is reported before the target is created or
        // emptied.
        if (int e = openName(fn::kOpen, from, in_)) return e;
        if (int e = openName(newFile ? fn::kCreateNew : fn::kCreate, to, out_)) return e;
        for (;;) {
            vpc::Regs r = call(fn::kRead, uint16_t(in_), kBlock);
            if (r.carry()) return errorFromDos(r.ax);
            const uint16_t got = r.ax;
            // A read of 0 bytes without carry is the end of the file: 40000 bytes arrive as 16384,
            // 16384, 7232 and then 0.
            if (got == 0) break;
            r = call(fn::kWrite, uint16_t(out_), got);
            if (r.carry()) return errorFromDos(r.ax);
            // DOS reports a full disk as a short count with carry clear, so the carry test alone
            // would miss it.
            if (r.ax < got) return bind::err::DiskFull;
        }
        if (call(fn::kCommit, uint16_t(out_)).carry()) return bind::err::WriteFault;
        const int out = out_;
        // Cleared before the close, so the destructor does not close the handle a second time even
        // if this close fails.
        out_ = -1;
        const vpc::Regs r = call(fn::kClose, uint16_t(out));
        return r.carry() ? errorFromDos(r.ax) : bind::err::Ok;
    }

private:
    vpc::Regs call(uint8_t function, uint16_t handle, uint16_t bytes = 0) {
        vpc::Regs r;
        r.setAh(function);
        r.bx = handle;
        r.cx = bytes;
        r.ds = seg_;
        r.dx = 0;
        m_.interrupt(0x21, r);
        return r;
    }

    int openName(uint8_t function, std::string_view name, int& handle) {
        // Real-mode address, segment times 16 plus offset: segment 0x2000 gives 0x20000 + 0x4000 =
        // 0x24000.
        const uint32_t at = (uint32_t(seg_) << 4) + kNameAt;
        m_.memory().write(at, name.data(), name.size());
        m_.memory().write8(at + uint32_t(name.size()), 0);
        vpc::Regs r;
        r.setAh(function);
        r.setAl(kOpenForReading);
        // For the create calls CX holds the file attributes, and 0 is a normal file.
        r.cx = 0;
        r.ds = seg_;
        r.dx = kNameAt;
        m_.interrupt(0x21, r);
        if (r.carry()) return errorFromDos(r.ax);
        // Set on success alone, so after a failure the destructor finds -1 and skips it.
        handle = r.ax;
        return bind::err::Ok;
    }

    vpc::Machine& m_;
    uint16_t seg_ = 0;
    int in_ = -1, out_ = -1;
};

}  // namespace

int copyFileBytes(vpc::Machine& machine, bind::Binder& errors, std::string_view from, std::string_view to,
                  bool newFile) {
    // The temporary Copier dies at the end of this statement, so its cleanup calls to DOS are done
    // before the error is set.
    int e = Copier(machine).run(from, to, newFile);
    errors.setError(e);
    return e;
}

}  // namespace rt
