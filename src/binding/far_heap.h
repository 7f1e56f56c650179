// Memory for the program image and for call temporaries, taken from DOS
// (INT 21h functions 48h and 49h) like any DOS program's far heap, so
// that code measuring free memory sees what the program holds.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/machine.h"

namespace bind {

class FarHeap {
public:
    explicit FarHeap(vpc::Machine& m) : m_(m) {}

    // A block of at least `bytes`, zero-filled; no value when DOS has no room.
    std::optional<uint16_t> allocate(uint32_t bytes);
    void free(uint16_t segment);
    // Bytes of the largest block DOS could give now (its memory is one
    // arena, so this is the free conventional memory); asking takes nothing.
    uint32_t largestFree();

private:
    vpc::Machine& m_;
};

}  // namespace bind
