// The clipboard link's expanded-memory buffer; see expanded_buffer.h.
#include "winclip/expanded_buffer.h"

namespace winclip {

namespace {

constexpr uint8_t kEmsInt = 0x67;
constexpr uint8_t kFreePages = 0x42, kAllocate = 0x43, kMap = 0x44, kRelease = 0x45;
constexpr uint16_t kPages = 4;

}  // namespace

vpc::Regs ExpandedBuffer::call(uint8_t function, vpc::Regs r) {
    r.setAh(function);
    m_.interrupt(kEmsInt, r);
    return r;
}

OpenResult ExpandedBuffer::open() {
    // Without a manager INT 67h is an IRET and AX comes back as it went
    // in, never 0: that reads as no expanded memory.
    vpc::Regs r;
    r.ax = uint16_t(kFreePages) << 8;
    r = call(kFreePages, r);
    if (r.ax != 0 || r.bx < kPages) return NotEnoughMemory{};

    r = vpc::Regs();
    r.bx = kPages;
    r = call(kAllocate, r);
    if (r.ah() != 0) return NotEnoughMemory{};
    const uint16_t handle = r.dx;

    for (uint16_t page = 0; page < kPages; ++page) {
        vpc::Regs m;
        m.setAl(uint8_t(page));
        m.bx = page;
        m.dx = handle;
        m = call(kMap, m);
        if (m.ah() != 0) {
            release(handle);
            return MappingFailed{m.ah()};
        }
    }
    return Opened{handle};
}

void ExpandedBuffer::release(uint16_t handle) {
    vpc::Regs r;
    r.dx = handle;
    call(kRelease, r);
}

}  // namespace winclip
