// The A000h window onto the video planes; see video_planes.h.
#include "platform/video/video_planes.h"

#include "platform/core/machine.h"
#include "platform/core/memory_map.h"

namespace vpc::vga {

namespace {
// Routes processor accesses in the A000h window to the four planes. Once the pages are claimed,
// each access works out its offset and planes from the current register values, so a register
// change takes effect at the next access without remapping.
constexpr uint32_t kWindowBase = uint32_t(memory_map::kVgaWindowSeg) << 4;
constexpr uint8_t kOpenBus = 0xFF;
constexpr uint8_t kEvenPlanes = 0x05;   // planes 0 and 2
constexpr uint8_t kOddPlanes = 0x0A;    // planes 1 and 3
}  // namespace

void VgaWindow::install(Memory& memory) {
    memory.setRegion(kWindowBase / Memory::kPageSize, kSize / Memory::kPageSize, this);
}

void VgaWindow::uninstall(Memory& memory) {
    memory.setRegion(kWindowBase / Memory::kPageSize, kSize / Memory::kPageSize, nullptr);
}

bool VgaWindow::mapped(uint32_t linear, uint32_t& offset) const {
    gc::MemoryMap map = regs_.gc.memoryMap();
    if (map != gc::MemoryMap::A000_64K && map != gc::MemoryMap::A000_128K) return false;
    // An address below the window wraps to a huge unsigned value, so the one comparison below
    // rejects both sides.
    offset = linear - kWindowBase;
    return offset < kSize;
}

uint8_t VgaWindow::read(uint32_t linear) {
    uint32_t offset = 0;
    if (!mapped(linear, offset)) return kOpenBus;
    unsigned plane = regs_.gc.readMap();
    if (regs_.gc.oddEvenReads()) {
        // Address bit 0 replaces the low bit of the read map: map 2 at offset 0005h reads plane 3
        // at 0004h.
        plane = (plane & 2u) | (offset & 1u);
        offset &= ~1u;
    }
    return planes_.plane(plane)[offset];
}

void VgaWindow::write(uint32_t linear, uint8_t value) {
    uint32_t offset = 0;
    if (!mapped(linear, offset)) return;
    uint8_t mask = regs_.seq.mapMask();
    if (regs_.seq.oddEvenWrites()) {
        // Map mask 03h at offset 0005h leaves 02h, so only plane 1 is written, at 0004h.
        mask &= (offset & 1u) ? kOddPlanes : kEvenPlanes;
        offset &= ~1u;
    }
    if (regs_.gc.writeMode() != 0 || regs_.gc.get(gc::kEnableSetReset) != 0 ||
        regs_.gc.get(gc::kDataRotate) != 0 || regs_.gc.get(gc::kBitMask) != 0xFF)
        noteUnmodelledWrite();
    for (unsigned p = 0; p < VideoPlanes::kPlanes; ++p)
        if (mask & (1u << p)) planes_.plane(p)[offset] = value;
}

void VgaWindow::noteUnmodelledWrite() {
    if (tracedUnmodelled_) return;
    tracedUnmodelled_ = true;
    machine_.trace("video: a write to A000h uses a graphics write mode, set/reset, rotation or a bit "
                   "mask; stored as a plain write");
}

}  // namespace vpc::vga
