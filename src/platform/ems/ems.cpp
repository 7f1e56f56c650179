// The expanded-memory manager; see ems.h.
#include "platform/ems/ems.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/memory_map.h"
#include "platform/ems/ems_status.h"

namespace vpc {

namespace {

constexpr uint8_t kEmsVector = 0x67;

// The manager's segment: a character-device header, then the entries.
namespace header {
constexpr uint16_t kNext = 0x00;         // far pointer: FFFF:FFFF, last in the chain
constexpr uint16_t kAttributes = 0x04;   // word
constexpr uint16_t kStrategy = 0x06;     // word: offset of the strategy entry
constexpr uint16_t kInterrupt = 0x08;    // word: offset of the interrupt entry
// 0Ah: the 8-byte device name (Ems::kNameOffset)
constexpr uint16_t kRetf = 0x12;         // RETF: the device entries do nothing
// The handler follows the one-byte RETF at 12h and has the rest of the two paragraphs, 14h to 1Fh.
constexpr uint16_t kHandler = 0x14;      // native INT 67h handler
constexpr uint16_t kParagraphs = 2;
constexpr uint16_t kCharacterDevice = 0x8000;
constexpr char kName[] = "EMMXXXX0";
}  // namespace header

constexpr uint8_t kRetfByte = 0xCB;

// The frame's first page in the units Memory maps by. Adding a physical page number to it gives
// the page to map or unmap.
constexpr unsigned kFirstFramePage = (uint32_t(memory_map::kEmsFrameSeg) << 4) / Memory::kPageSize;
constexpr uint16_t kParagraphsPerPage = Memory::kPageSize / 16;

uint16_t physicalSegment(unsigned physical) {
    return uint16_t(memory_map::kEmsFrameSeg + physical * kParagraphsPerPage);
}

uint32_t linear(uint16_t seg, uint16_t off) { return FarPtr(seg, off).linear(); }

}  // namespace

Ems::Ems(Machine& machine, unsigned pages)
    : machine_(machine), handles_(std::min(pages, kMaxPages)) {}

Ems::~Ems() {
    // The frame must not keep showing buffers that are about to go.
    for (unsigned p = 0; p < kPhysicalPages; ++p)
        if (frame_[p].logical != kUnmapped) machine_.memory().unmapPage(kFirstFramePage + p);
}

void Ems::install() {
    // A second call would take another system segment and move the vector to it, so it does
    // nothing.
    if (installed_) return;
    installed_ = true;
    // Without any pages the interrupt just returns and no device header is written, so a program
    // looking for the manager's name does not find it.
    if (handles_.totalPages() == 0) {
        machine_.setVector(kEmsVector, machine_.iretStub());
        return;
    }
    uint16_t seg = machine_.allocateSystemSegment(header::kParagraphs);
    Memory& m = machine_.memory();
    m.writeFar(linear(seg, header::kNext), FarPtr(0xFFFF, 0xFFFF));
    m.write16(linear(seg, header::kAttributes), header::kCharacterDevice);
    // Strategy and interrupt share the single RETF, so a call to either returns at once.
    m.write16(linear(seg, header::kStrategy), header::kRetf);
    m.write16(linear(seg, header::kInterrupt), header::kRetf);
    // Programs detect the manager by reading this name in the segment the INT 67h vector points
    // to. That is why the handler must lie in the same segment as the header. The name is written
    // without its NUL.
    m.write(linear(seg, kNameOffset), header::kName, EmsHandleTable::kNameSize);
    m.write8(linear(seg, header::kRetf), kRetfByte);
    // The handler keeps a pointer to this object, so the object must live for as long as the
    // program can call INT 67h.
    FarPtr entry = machine_.defineNative(FarPtr(seg, header::kHandler), [this](Regs& r) { dispatch(r); });
    machine_.setVector(kEmsVector, entry);
}

// Handlers put their results into the registers and return a status, which is stored in AH at the
// end. They must not use AH for results, as it would be overwritten.
void Ems::dispatch(Regs& r) {
    uint8_t status = ems_status::kOk;
    switch (r.ah()) {
    case 0x40:   // status
        break;
    case 0x41:   // page frame segment
        r.bx = memory_map::kEmsFrameSeg;
        break;
    case 0x42:   // unallocated and total pages
        r.bx = uint16_t(handles_.freePages());
        r.dx = uint16_t(handles_.totalPages());
        break;
    case 0x43: status = allocatePages(r); break;
    case 0x44: status = mapPage(r); break;
    case 0x45: status = releaseHandle(r); break;
    case 0x46:   // version
        r.setAl(kVersion);
        break;
    case 0x47: status = saveMap(r); break;
    case 0x48: status = restoreMap(r); break;
    case 0x4B:   // open handles
        r.bx = uint16_t(handles_.openCount());
        break;
    case 0x4C:   // pages of one handle
        if (!handles_.isOpen(r.dx)) {
            status = ems_status::kInvalidHandle;
        } else {
            r.bx = uint16_t(handles_.pagesOf(r.dx));
        }
        break;
    case 0x4D: status = handlePageTable(r); break;
    case 0x4E: status = pageMapFunction(r); break;
    case 0x50: status = mapMultiple(r); break;
    case 0x51: status = reallocatePages(r); break;
    case 0x53: status = handleName(r); break;
    case 0x58: status = physicalAddresses(r); break;
    default: {
        char buf[96];
        // An unknown function is traced with its registers and answered with an error status, so
        // the program goes on running.
        std::snprintf(buf, sizeof buf, "INT 67 undefined function AX=%04X BX=%04X DX=%04X", r.ax, r.bx, r.dx);
        machine_.trace(buf);
        status = ems_status::kUndefinedFunction;
        break;
    }
    }
    r.setAh(status);
}

uint8_t Ems::allocatePages(Regs& r) {
    if (r.bx == 0) return ems_status::kZeroPages;
    uint16_t handle = 0;
    uint8_t status = handles_.allocate(r.bx, handle);
    // DX changes only on success; after a failure the caller's value is still there.
    if (status == ems_status::kOk) r.dx = handle;
    return status;
}

uint8_t Ems::mapPage(Regs& r) { return map(r.al(), r.dx, r.bx); }

// All the checks come before the frame is touched, so a refused call leaves the mapping as it was.
// The handle must be open even when the call only unmaps. With 4 pages, logical pages 0 to 3 are
// accepted, as is kUnmapped.
uint8_t Ems::map(unsigned physical, uint16_t handle, uint16_t logical) {
    if (!handles_.isOpen(handle)) return ems_status::kInvalidHandle;
    if (physical >= kPhysicalPages) return ems_status::kPhysicalOutOfRange;
    if (logical != kUnmapped && logical >= handles_.pagesOf(handle)) return ems_status::kLogicalOutOfRange;
    frame_[physical] = logical == kUnmapped ? Mapping{} : Mapping{handle, logical};
    show(physical);
    return ems_status::kOk;
}

// Makes the machine's memory agree with frame_ for one physical page. Code that changes frame_ has
// to call it afterwards, or the program keeps seeing the old page.
void Ems::show(unsigned physical) {
    const Mapping& m = frame_[physical];
    uint8_t* backing = m.logical == kUnmapped ? nullptr : handles_.page(m.handle, m.logical);
    if (backing) {
        machine_.memory().mapPage(kFirstFramePage + physical, backing);
    } else {
        // Also clears the entry when its page no longer exists, so frame_ does not go on naming
        // it.
        frame_[physical] = Mapping{};
        machine_.memory().unmapPage(kFirstFramePage + physical);
    }
}

void Ems::applyMap(const FrameMap& map) {
    for (unsigned p = 0; p < kPhysicalPages; ++p) {
        frame_[p] = map[p];
        show(p);   // an entry whose page is gone shows nothing
    }
}

// Removes from the frame the handle's logical pages numbered `from` or higher. Releasing passes 0
// to take out all of them; shrinking passes the new page count.
void Ems::unmapFrom(uint16_t handle, unsigned from) {
    for (unsigned p = 0; p < kPhysicalPages; ++p) {
        if (frame_[p].logical != kUnmapped && frame_[p].handle == handle && frame_[p].logical >= from) {
            frame_[p] = Mapping{};
            show(p);
        }
    }
}

uint8_t Ems::releaseHandle(Regs& r) {
    uint16_t handle = r.dx;
    if (!handles_.isOpen(handle)) return ems_status::kInvalidHandle;
    // A saved map blocks the release: the program has to restore it first, which also removes it
    // from saved_.
    if (saved_.count(handle)) return ems_status::kMapSavedForHandle;
    // The pages leave the frame before their handle is released, so memory never shows a buffer
    // that is already gone.
    unmapFrom(handle, 0);
    return handles_.release(handle);
}

uint8_t Ems::saveMap(Regs& r) {
    if (!handles_.isOpen(r.dx)) return ems_status::kInvalidHandle;
    if (saved_.count(r.dx)) return ems_status::kAlreadySaved;
    // Saves the whole frame, including pages that belong to other handles. The handle is only the
    // key it is stored under, and it can hold one map at a time.
    saved_[r.dx] = frame_;
    return ems_status::kOk;
}

uint8_t Ems::restoreMap(Regs& r) {
    if (!handles_.isOpen(r.dx)) return ems_status::kInvalidHandle;
    auto it = saved_.find(r.dx);
    if (it == saved_.end()) return ems_status::kNothingSaved;
    // Copied because the erase on the next step destroys the stored map. Erasing it lets the
    // handle save again.
    FrameMap map = it->second;
    saved_.erase(it);
    applyMap(map);
    return ems_status::kOk;
}

uint8_t Ems::handlePageTable(Regs& r) {
    Memory& m = machine_.memory();
    uint16_t off = r.di;
    std::vector<uint16_t> open = handles_.openHandles();
    for (uint16_t h : open) {
        m.write16(linear(r.es, off), h);
        m.write16(linear(r.es, uint16_t(off + 2)), uint16_t(handles_.pagesOf(h)));
        // Four bytes per handle: the handle, then its page count. The offset wraps at 64 KB and
        // stays within ES.
        off = uint16_t(off + 4);
    }
    r.bx = uint16_t(open.size());
    return ems_status::kOk;
}

void Ems::writeMap(uint32_t at) const {
    Memory& m = machine_.memory();
    for (unsigned p = 0; p < kPhysicalPages; ++p) {
        // Each physical page takes two words, the handle and then the logical page. readMap
        // expects the same layout.
        m.write16(at + p * 4, frame_[p].handle);
        m.write16(at + p * 4 + 2, frame_[p].logical);
    }
}

uint8_t Ems::readMap(uint32_t at, FrameMap& out) const {
    const Memory& m = machine_.memory();
    for (unsigned p = 0; p < kPhysicalPages; ++p) {
        Mapping e{m.read16(at + p * 4), m.read16(at + p * 4 + 2)};
        if (e.logical == kUnmapped) {
            // The handle of an unmapped entry means nothing, so it is cleared and not checked.
            e.handle = 0;
        } else if (e.logical >= handles_.pagesOf(e.handle)) {
            // Entries before the bad one are already in `out`, so the caller must discard it on
            // failure.
            return ems_status::kMapCorrupt;   // names no page that exists
        }
        out[p] = e;
    }
    return ems_status::kOk;
}

uint8_t Ems::pageMapFunction(Regs& r) {
    switch (r.al()) {
    case 0x00:   // get into ES:DI
        writeMap(linear(r.es, r.di));
        return ems_status::kOk;
    case 0x01:   // set from DS:SI
    case 0x02: { // get into ES:DI, then set from DS:SI
        FrameMap map{};
        // The new map is read and checked before anything is written. A corrupt one thus leaves
        // both ES:DI and the frame alone, and with subfunction 2 the two buffers may overlap.
        uint8_t status = readMap(linear(r.ds, r.si), map);
        if (status != ems_status::kOk) return status;
        // The old map must be written out before applyMap replaces it.
        if (r.al() == 0x02) writeMap(linear(r.es, r.di));
        applyMap(map);
        return ems_status::kOk;
    }
    case 0x03:   // size of the map
        r.setAl(uint8_t(kMapBytes));
        return ems_status::kOk;
    default:
        return ems_status::kUndefinedSubfunction;
    }
}

uint8_t Ems::mapMultiple(Regs& r) {
    // DS:SI: CX pairs of words (logical page, then physical page number
    // for AL = 0 or physical page segment for AL = 1).
    if (r.al() > 1) return ems_status::kUndefinedSubfunction;
    if (!handles_.isOpen(r.dx)) return ems_status::kInvalidHandle;
    const Memory& m = machine_.memory();
    for (unsigned i = 0; i < r.cx; ++i) {
        // Pairs are 4 bytes apart, so the third one is at SI + 8. The offset wraps within the
        // segment.
        uint16_t entry = uint16_t(r.si + i * 4);
        uint16_t logical = m.read16(linear(r.ds, entry));
        uint16_t where = m.read16(linear(r.ds, uint16_t(entry + 2)));
        unsigned physical = where;
        if (r.al() == 1) {
            // If no page starts at the given segment, this value stays and map refuses it as out
            // of range.
            physical = kPhysicalPages;   // out of range unless a page starts there
            for (unsigned p = 0; p < kPhysicalPages; ++p)
                if (physicalSegment(p) == where) physical = p;
        }
        uint8_t status = map(physical, r.dx, logical);
        // Stops at the first bad pair. The pairs before it stay mapped; nothing is rolled back.
        if (status != ems_status::kOk) return status;
    }
    return ems_status::kOk;
}

uint8_t Ems::reallocatePages(Regs& r) {
    uint16_t handle = r.dx;
    if (!handles_.isOpen(handle)) return ems_status::kInvalidHandle;
    unsigned pages = r.bx;
    uint8_t status = handles_.reallocate(handle, pages);
    if (status == ems_status::kOk) {
        // Shrinking from 4 pages to 2 takes logical pages 2 and 3 out of the frame. When the
        // handle grows, no mapped page is that high and nothing changes.
        unmapFrom(handle, pages);   // pages past the new end are gone
    }
    // BX is set on failure too, and then tells the caller how many pages the handle still has.
    r.bx = uint16_t(handles_.pagesOf(handle));
    return status;
}

uint8_t Ems::handleName(Regs& r) {
    if (r.al() > 1) return ems_status::kUndefinedSubfunction;
    if (!handles_.isOpen(r.dx)) return ems_status::kInvalidHandle;
    Memory& m = machine_.memory();
    if (r.al() == 0) {
        const EmsHandleTable::Name& name = handles_.name(r.dx);
        // Copies the fixed size of the name and adds no NUL.
        m.write(linear(r.es, r.di), name.data(), name.size());
        return ems_status::kOk;
    }
    EmsHandleTable::Name name{};
    m.read(linear(r.ds, r.si), name.data(), name.size());
    // The handle table decides whether the name is acceptable, and its status goes straight back
    // to the program.
    return handles_.setName(r.dx, name);
}

uint8_t Ems::physicalAddresses(Regs& r) {
    switch (r.al()) {
    case 0x00: {   // ES:DI: per physical page its segment and number
        Memory& m = machine_.memory();
        for (unsigned p = 0; p < kPhysicalPages; ++p) {
            // The segment comes first, then the number. These are the two forms in which
            // mapMultiple accepts a physical page.
            m.write16(linear(r.es, uint16_t(r.di + p * 4)), physicalSegment(p));
            m.write16(linear(r.es, uint16_t(r.di + p * 4 + 2)), uint16_t(p));
        }
        r.cx = kPhysicalPages;
        return ems_status::kOk;
    }
    case 0x01:
        r.cx = kPhysicalPages;
        return ems_status::kOk;
    default:
        return ems_status::kUndefinedSubfunction;
    }
}

}  // namespace vpc
