// Handles and logical pages of the expanded-memory manager; see handle_table.h.
#include "platform/ems/handle_table.h"

#include "platform/ems/ems_status.h"

namespace vpc {

namespace {

// Hands out page buffers to numbered handles and counts them against a fixed total. Lookups go
// through find, so a closed or out-of-range number is turned away alike everywhere:
// kInvalidHandle, null, 0 or an empty name. allocate, reallocate and release change usedPages_
// along with the page vectors, and freePages derives from it, so the count must equal the sum of
// the vectors' sizes.
std::unique_ptr<uint8_t[]> newPage() { return std::make_unique<uint8_t[]>(Memory::kPageSize); }

}  // namespace

EmsHandleTable::Entry* EmsHandleTable::find(uint16_t handle) {
    // The range test must precede the array access, since a 16-bit handle can lie far beyond the
    // last entry, 254.
    if (handle == 0 || handle >= kHandles || !entries_[handle].open) return nullptr;
    return &entries_[handle];
}

const EmsHandleTable::Entry* EmsHandleTable::find(uint16_t handle) const {
    if (handle == 0 || handle >= kHandles || !entries_[handle].open) return nullptr;
    return &entries_[handle];
}

unsigned EmsHandleTable::openCount() const {
    unsigned n = 0;
    for (const Entry& e : entries_) n += e.open ? 1 : 0;
    return n;
}

bool EmsHandleTable::isOpen(uint16_t handle) const { return find(handle) != nullptr; }

std::vector<uint16_t> EmsHandleTable::openHandles() const {
    std::vector<uint16_t> out;
    for (unsigned h = 1; h < kHandles; ++h)
        if (entries_[h].open) out.push_back(uint16_t(h));
    return out;
}

unsigned EmsHandleTable::pagesOf(uint16_t handle) const {
    const Entry* e = find(handle);
    return e ? unsigned(e->pages.size()) : 0;
}

uint8_t EmsHandleTable::allocate(unsigned pages, uint16_t& handle) {
    // With 100 pages in total and 30 free, 120 gives kMoreThanTotal and 50 gives kMoreThanFree,
    // even when no handle is left.
    if (pages > totalPages_) return ems_status::kMoreThanTotal;
    if (pages > freePages()) return ems_status::kMoreThanFree;
    // The lowest closed number is reused first; `handle` is written only on success.
    for (unsigned h = 1; h < kHandles; ++h) {
        Entry& e = entries_[h];
        if (e.open) continue;
        e.open = true;
        e.name = {};
        e.pages.clear();
        for (unsigned i = 0; i < pages; ++i) e.pages.push_back(newPage());
        usedPages_ += pages;
        handle = uint16_t(h);
        return ems_status::kOk;
    }
    return ems_status::kNoMoreHandles;
}

uint8_t EmsHandleTable::reallocate(uint16_t handle, unsigned pages) {
    Entry* e = find(handle);
    if (!e) return ems_status::kInvalidHandle;
    unsigned have = unsigned(e->pages.size());
    if (pages > totalPages_) return ems_status::kMoreThanTotal;
    // Only growth needs free pages; without the first test the unsigned difference would wrap when
    // shrinking and refuse it.
    if (pages > have && pages - have > freePages()) return ems_status::kMoreThanFree;
    if (pages < have) {
        // Frees the highest logical pages.
        e->pages.resize(pages);
    } else {
        for (unsigned i = have; i < pages; ++i) e->pages.push_back(newPage());
    }
    usedPages_ = usedPages_ - have + pages;
    return ems_status::kOk;
}

uint8_t EmsHandleTable::release(uint16_t handle) {
    Entry* e = find(handle);
    if (!e) return ems_status::kInvalidHandle;
    // Counted before the entry is reset, which empties the vector.
    usedPages_ -= unsigned(e->pages.size());
    *e = Entry{};
    return ems_status::kOk;
}

uint8_t* EmsHandleTable::page(uint16_t handle, unsigned logical) {
    Entry* e = find(handle);
    if (!e || logical >= e->pages.size()) return nullptr;
    return e->pages[logical].get();
}

const EmsHandleTable::Name& EmsHandleTable::name(uint16_t handle) const {
    // Static, so the returned reference outlives the call.
    static constexpr Name kNoName{};
    const Entry* e = find(handle);
    return e ? e->name : kNoName;
}

uint8_t EmsHandleTable::setName(uint16_t handle, const Name& name) {
    Entry* e = find(handle);
    if (!e) return ems_status::kInvalidHandle;
    // Several handles may be nameless, and a handle may be given its own name again.
    if (name != Name{}) {
        for (unsigned h = 1; h < kHandles; ++h)
            if (h != handle && entries_[h].open && entries_[h].name == name) return ems_status::kNameExists;
    }
    e->name = name;
    return ems_status::kOk;
}

}  // namespace vpc
