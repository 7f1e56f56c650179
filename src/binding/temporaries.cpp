// Call temporaries; see temporaries.h.
#include "binding/temporaries.h"

#include <algorithm>

#include "binding/error_codes.h"

namespace bind {

void TemporaryStack::reserve(FarHeap& heap, uint32_t bytes) {
    base_ = size_ = top_ = 0;
    if (bytes == 0) return;
    if (auto seg = heap.allocate(bytes)) {
        base_ = uint32_t(*seg) << 4;
        size_ = bytes;
    }
}

std::optional<uint32_t> TemporaryStack::take(uint32_t bytes) {
    // Whole paragraphs keep every temporary at offset 0 of its own
    // segment, as a DOS block would be.
    const uint32_t room = (bytes + 15) & ~15u;
    if (room > size_ - top_) return std::nullopt;
    const uint32_t at = base_ + top_;
    top_ += room;
    return at;
}

Temporaries::~Temporaries() {
    stack_.popTo(mark_);
    // Giving a DOS block back is a DOS call, and so a safe point at which
    // the frontend may end the run (a script ran out): that exception is
    // already on its way when the call is being left because of it, and
    // must not leave a destructor.  The run is ending then, its memory
    // goes with the machine, and the next safe point ends it again.
    for (uint16_t s : segs_) {
        try {
            heap_.free(s);
        } catch (...) {  // NOLINT(bugprone-empty-catch): see above
        }
    }
}

VarRef Temporaries::make(Kind kind, uint16_t bytes, uint32_t room, const Value& value, vpc::Memory& m) {
    const uint32_t need = std::max<uint32_t>({room, bytes, 1});
    uint32_t at;
    if (auto stacked = stack_.take(need)) {
        at = *stacked;
        m.fill(at, 0, need);
    } else {
        auto seg = heap_.allocate(need);
        if (!seg) throw RunTimeError(err::InsufficientMemory, "no room for a parameter");
        segs_.push_back(*seg);
        at = uint32_t(*seg) << 4;
    }
    VarRef v{kind, at, bytes};
    store(m, v, value);
    return v;
}

}  // namespace bind
