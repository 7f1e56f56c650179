// The DOS and expanded-memory calls the spell engine makes, as a DOS
// program makes them: INT 21h for files and vectors, INT 67h for the
// expanded-memory manager.  Every buffer and name lies in the PC's memory.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/machine.h"

namespace spell {

// A file opened for reading through INT 21h.
class DosFile {
public:
    explicit DosFile(vpc::Machine& m) : m_(m) {}

    // Opens the file named by the NUL-terminated text at `name`; false when
    // DOS refuses.
    bool open(vpc::FarPtr name);
    bool isOpen() const { return handle_ >= 0; }
    void close();
    // Moves to `offset` from the start; false when DOS refuses.
    bool seek(uint32_t offset);
    // The file's length (the position is then at its end).
    std::optional<uint32_t> length();
    // Reads up to `count` bytes to `to`; how many came (0 on an error).
    uint16_t read(vpc::FarPtr to, uint16_t count);

private:
    vpc::Machine& m_;
    int handle_ = -1;
};

// The expanded-memory manager through INT 67h.
class ExpandedMemory {
public:
    static constexpr uint32_t kPageBytes = 16384;
    static constexpr unsigned kFramePages = 4;

    explicit ExpandedMemory(vpc::Machine& m) : m_(m) {}

    // A manager is there: the INT 67h vector (asked of DOS) points into a
    // segment whose bytes at offset 0Ah are "EMMXXXX0", and its status
    // (40h) is good.
    bool present();
    std::optional<uint16_t> frameSegment();   // 41h
    std::optional<uint16_t> freePages();      // 42h
    std::optional<uint16_t> allocate(uint16_t pages);   // 43h: the handle
    bool map(uint8_t physical, uint16_t logical, uint16_t handle);   // 44h
    void release(uint16_t handle);                                   // 45h

private:
    vpc::Regs call(uint8_t function, vpc::Regs r = {});

    vpc::Machine& m_;
};

}  // namespace spell
