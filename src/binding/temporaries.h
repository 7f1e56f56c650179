// Where the copies a call makes of its constants and converted arguments
// live while the call runs.
//
// A call's temporaries are taken from one block that the binder keeps for
// the whole run (a stack: calls nest, so the temporaries of an inner call
// are always given back before those of the call around it), and only
// when that block is full from DOS, one block each.  Taking a temporary
// is then a few memory writes rather than two DOS calls, which matters
// for routines called once per word or per line.  Every temporary starts
// zero-filled, as a fresh DOS block does.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "binding/far_heap.h"
#include "binding/value.h"
#include "binding/variable.h"

namespace bind {

// The block temporaries are stacked in.
class TemporaryStack {
public:
    static constexpr uint32_t kDefaultBytes = 16 * 1024;

    // Takes its block from DOS (none when DOS has no room, or for 0 bytes:
    // every temporary then comes from DOS).
    void reserve(FarHeap& heap, uint32_t bytes);
    // Bytes of the block's paragraphs from its top on, when they fit;
    // none otherwise.
    std::optional<uint32_t> take(uint32_t bytes);
    uint32_t top() const { return top_; }
    void popTo(uint32_t top) { top_ = top; }

private:
    uint32_t base_ = 0;    // linear address of the block
    uint32_t size_ = 0;
    uint32_t top_ = 0;     // bytes in use
};

// One call's temporaries, given back on every way out of the call.
class Temporaries {
public:
    Temporaries(FarHeap& heap, TemporaryStack& stack) : heap_(heap), stack_(stack), mark_(stack.top()) {}
    ~Temporaries();
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;

    // A variable of `kind` and `bytes` holding `value`, in zero-filled
    // room of at least `room` bytes; error 8 when neither the stack nor
    // DOS has room.
    VarRef make(Kind kind, uint16_t bytes, uint32_t room, const Value& value, vpc::Memory& m);

private:
    FarHeap& heap_;
    TemporaryStack& stack_;
    uint32_t mark_;
    std::vector<uint16_t> segs_;   // the ones DOS gave
};

}  // namespace bind
