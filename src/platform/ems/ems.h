// The expanded-memory manager: INT 67h, its device header and the page
// frame at D000h.
//
// Programs find the manager by the device name "EMMXXXX0" at offset 0Ah
// of the segment the INT 67h vector points into, so the handler lives in a
// system segment that starts with a character-device header.  The frame
// holds four 16 KiB physical pages; each shows the buffer of whichever
// logical page is mapped there (Memory::mapPage).  A physical page with
// nothing mapped shows the machine's own RAM at that address, so bytes
// written there while unmapped are plain memory and never reach a handle.
//
// The manager reports version 4.0 and answers functions 40h-4Eh, 50h,
// 51h, 53h and 58h; anything else returns status 84h (undefined function)
// and leaves a line in the trace.  Status is in AH on return (0 = done);
// the carry flag is not used.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "platform/core/machine.h"
#include "platform/ems/handle_table.h"

namespace vpc {

class Ems {
public:
    static constexpr unsigned kPhysicalPages = 4;
    // The interface counts pages in 16 bits; 2048 pages (32 MiB) is the
    // most the manager offers, a larger setting is cut to it.
    static constexpr unsigned kMaxPages = 2048;
    static constexpr uint16_t kNameOffset = 0x000A;
    static constexpr uint8_t kVersion = 0x40;      // 4.0, BCD
    static constexpr uint16_t kUnmapped = 0xFFFF;  // logical page "nothing mapped"

    // `pages` = 0: no expanded memory at all.
    Ems(Machine& machine, unsigned pages);
    ~Ems();
    Ems(const Ems&) = delete;
    Ems& operator=(const Ems&) = delete;

    // Points INT 67h at the manager (or, with no pages, at the IRET stub).
    void install();

    unsigned totalPages() const { return handles_.totalPages(); }
    unsigned freePages() const { return handles_.freePages(); }

private:
    // What one physical page shows: a handle's logical page, or nothing.
    struct Mapping {
        uint16_t handle = 0;
        uint16_t logical = kUnmapped;
        bool operator==(const Mapping&) const = default;
    };
    using FrameMap = std::array<Mapping, kPhysicalPages>;

    void dispatch(Regs& r);

    // One function each; they return the status for AH.
    uint8_t allocatePages(Regs& r);               // 43h
    uint8_t mapPage(Regs& r);                     // 44h
    uint8_t releaseHandle(Regs& r);               // 45h
    uint8_t saveMap(Regs& r);                     // 47h
    uint8_t restoreMap(Regs& r);                  // 48h
    uint8_t handlePageTable(Regs& r);             // 4Dh
    uint8_t pageMapFunction(Regs& r);             // 4Eh
    uint8_t mapMultiple(Regs& r);                 // 50h
    uint8_t reallocatePages(Regs& r);             // 51h
    uint8_t handleName(Regs& r);                  // 53h
    uint8_t physicalAddresses(Regs& r);           // 58h

    // Shows `logical` of `handle` (or nothing, for kUnmapped) at `physical`.
    uint8_t map(unsigned physical, uint16_t handle, uint16_t logical);
    // Puts a whole map into the frame; entries that no longer name an
    // existing page (the handle was released or shrunk since) show nothing.
    void applyMap(const FrameMap& map);
    // Drops every frame mapping of `handle` from logical page `from` on.
    void unmapFrom(uint16_t handle, unsigned from);
    void show(unsigned physical);

    // The page map as the program sees it in 4Eh: per physical page the
    // handle word and the logical page word.
    static constexpr unsigned kMapBytes = kPhysicalPages * 4;
    void writeMap(uint32_t linear) const;
    uint8_t readMap(uint32_t linear, FrameMap& out) const;

    Machine& machine_;
    EmsHandleTable handles_;
    FrameMap frame_{};
    std::map<uint16_t, FrameMap> saved_;   // 47h save areas, by handle
    bool installed_ = false;
};

}  // namespace vpc
