// The clipboard link's 64 KiB buffer: four 16 KiB pages of one
// expanded-memory handle, mapped to the four physical pages so that the
// whole page frame shows it.  The calls go through INT 67h as any DOS
// program's would; the caller keeps the handle in its globals.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/core/machine.h"

namespace winclip {

inline constexpr uint32_t kBufferBytes = 0x10000;   // the page frame: four pages of 16 KiB

// What opening the buffer gave.
struct Opened {
    uint16_t handle;
};
struct NotEnoughMemory {};            // no manager, a status, or fewer than four free pages
struct MappingFailed {
    uint8_t status;                   // AH of the failed map call; the pages are released again
};
using OpenResult = std::variant<Opened, NotEnoughMemory, MappingFailed>;

class ExpandedBuffer {
public:
    explicit ExpandedBuffer(vpc::Machine& m) : m_(m) {}

    // Allocates the four pages and maps them into the frame.
    OpenResult open();
    // Gives the pages back; errors are not looked at.
    void release(uint16_t handle);

private:
    vpc::Regs call(uint8_t function, vpc::Regs r);
    vpc::Machine& m_;
};

}  // namespace winclip
