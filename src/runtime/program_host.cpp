// The program host; see program_host.h.
#include "runtime/program_host.h"

#include "platform/dos/dos.h"
#include "platform/dos/dos_functions.h"

namespace rt {

namespace {

constexpr uint16_t kChunk = 0x4000;      // bytes per DOS read
constexpr uint16_t kNameBytes = vpc::Dos::kMaxPath;

// A block of DOS memory for the duration of one transfer.
class Scratch {
public:
    // A failed allocation leaves seg_ empty, so ok() must be checked before segment() is used. The
    // destructor frees the block on every way out of the transfer.
    Scratch(bind::FarHeap& heap, uint32_t bytes) : heap_(heap), seg_(heap.allocate(bytes)) {}
    ~Scratch() {
        if (seg_) heap_.free(*seg_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool ok() const { return bool(seg_); }
    uint16_t segment() const { return *seg_; }

private:
    bind::FarHeap& heap_;
    std::optional<uint16_t> seg_;
};

}  // namespace

// The runtime keeps using the binder, and the two lambdas capture this object, so it must stay at
// one address while they can be called.
ProgramHost::ProgramHost(vpc::Pc& pc)
    : pc_(pc),
      binder_(pc.machine()),
      rt_(pc.machine(), binder_),
      help_([this](const std::string& name) { return readFile(name); }) {
    help_.attach(rt_);
    rt_.files().resolve = [this](std::string_view dosName) {
        auto where = pc_.dos().resolve(dosName);
        // A name DOS cannot resolve becomes an empty path.
        return where.ok() ? where.value().path : std::string();
    };
}

void ProgramHost::build(const bind::Table& table, const bind::Code& code, bind::LayoutRef globals) {
    binder_.build(code.join(table), globals);
}

RunResult ProgramHost::run(std::string_view mainRoutine) { return rt_.run(binder_.reference(mainRoutine)); }

std::optional<std::string> ProgramHost::readFile(std::string_view dosName) {
    // A name of exactly kNameBytes is refused too, because its closing NUL needs the last byte.
    if (dosName.empty() || dosName.size() >= kNameBytes) return std::nullopt;
    Scratch scratch(binder_.heap(), kNameBytes + kChunk);
    if (!scratch.ok()) return std::nullopt;
    vpc::Machine& m = pc_.machine();
    // A segment counts 16-byte paragraphs: segment 2000h starts at linear 20000h.
    const uint32_t base = uint32_t(scratch.segment()) << 4;
    m.memory().write(base, dosName.data(), dosName.size());
    m.memory().write8(uint32_t(base + dosName.size()), 0);

    vpc::Regs r;
    r.setAh(vpc::dos::fn::kOpen);   // AL 0: read only
    r.ds = scratch.segment();
    r.dx = 0;
    m.interrupt(0x21, r);
    if (r.carry()) return std::nullopt;
    const uint16_t handle = r.ax;

    std::string bytes;
    bool ok = true;
    for (;;) {
        vpc::Regs q;
        q.setAh(vpc::dos::fn::kRead);
        q.bx = handle;
        q.cx = kChunk;
        q.ds = scratch.segment();
        // File data lands behind the name area, at the same offset the copy below reads from.
        q.dx = kNameBytes;
        m.interrupt(0x21, q);
        // Leaving the loop instead of returning lets the handle be closed below. A file of exactly
        // kMaxFile bytes passes: 64 full chunks, then a read of 0.
        if (q.carry() || bytes.size() + q.ax > kMaxFile) {
            ok = false;
            break;
        }
        // Only a read of zero bytes ends the file; a short one just leads to another read. An
        // empty file therefore yields an empty string, not nullopt.
        if (q.ax == 0) break;
        const size_t at = bytes.size();
        bytes.resize(at + q.ax);
        m.memory().read(base + kNameBytes, bytes.data() + at, q.ax);
    }
    vpc::Regs c;
    c.setAh(vpc::dos::fn::kClose);
    c.bx = handle;
    m.interrupt(0x21, c);
    if (!ok) return std::nullopt;
    return bytes;
}

}  // namespace rt
