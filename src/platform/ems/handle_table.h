// The expanded-memory manager's handles and the logical pages they own.
//
// Each logical page is a 16 KiB buffer of its own, allocated (zeroed) when
// its handle gets it and freed when the handle gives it up.  A page's
// buffer never moves while the page exists, so the page frame can show it
// directly through Memory::mapPage.  Whoever maps a page must drop the
// mapping before the page goes (release, shrinking reallocation).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/memory.h"

namespace vpc {

class EmsHandleTable {
public:
    // Handle numbers 1-254 are given out; 0 is the operating system's and
    // never exists here, so 255 handles in all as the interface allows.
    static constexpr unsigned kHandles = 255;
    static constexpr size_t kNameSize = 8;
    using Name = std::array<uint8_t, kNameSize>;

    explicit EmsHandleTable(unsigned totalPages) : totalPages_(totalPages) {}

    unsigned totalPages() const { return totalPages_; }
    unsigned freePages() const { return totalPages_ - usedPages_; }
    unsigned openCount() const;
    bool isOpen(uint16_t handle) const;
    // The open handles in ascending order.
    std::vector<uint16_t> openHandles() const;
    // Pages the handle owns; 0 for a handle that is not open.
    unsigned pagesOf(uint16_t handle) const;

    // The functions below return an EMS status (ems_status.h).
    // A new handle with `pages` pages (0 allowed; the INT 67h layer refuses
    // it where the interface says so).
    uint8_t allocate(unsigned pages, uint16_t& handle);
    // Grows or shrinks the handle to `pages`; surviving pages keep their bytes.
    uint8_t reallocate(uint16_t handle, unsigned pages);
    uint8_t release(uint16_t handle);

    // The buffer of logical page `logical`; nullptr when the handle is not
    // open or has no such page.
    uint8_t* page(uint16_t handle, unsigned logical);

    // All zero: no name.
    const Name& name(uint16_t handle) const;
    uint8_t setName(uint16_t handle, const Name& name);

private:
    using Page = std::unique_ptr<uint8_t[]>;
    struct Entry {
        bool open = false;
        std::vector<Page> pages;
        Name name{};
    };

    Entry* find(uint16_t handle);
    const Entry* find(uint16_t handle) const;

    unsigned totalPages_;
    unsigned usedPages_ = 0;
    std::array<Entry, kHandles> entries_{};   // index = handle number; [0] stays closed
};

}  // namespace vpc
