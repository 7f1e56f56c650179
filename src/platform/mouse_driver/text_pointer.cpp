// The text-mode pointer; see text_pointer.h.
#include "platform/mouse_driver/text_pointer.h"

#include <optional>

#include "platform/core/bios_data_area.h"
#include "platform/core/memory.h"
#include "platform/core/memory_map.h"

namespace vpc::mouse {

namespace {

constexpr uint8_t kLastColourTextMode = 3;

// The linear address of the pointer's cell, or nothing when the screen is
// not a text screen or the cell lies off it.  Geometry is read from the
// BIOS data area now, so a screen that changed since the reset is drawn
// where it really is.
std::optional<uint32_t> cellAddress(const Memory& memory, const DriverState& s) {
    uint8_t mode = memory.read8(memory_map::bda(bda::kVideoMode));
    if (mode != memory_map::kMonoTextMode && mode > kLastColourTextMode) return std::nullopt;
    Geometry screen = readGeometry(memory);
    int col = floorDiv(s.pos.x, kUnitsPerCell);
    int row = floorDiv(s.pos.y, kUnitsPerCell);
    if (col < 0 || row < 0 || col >= screen.cols || row >= screen.rows) return std::nullopt;
    uint16_t seg = memory_map::textSegment(mode);
    uint64_t pageBytes = memory.read16(memory_map::bda(bda::kPageSize));
    if (pageBytes == 0) pageBytes = uint64_t(screen.cols) * screen.rows * 2;
    uint64_t offset = s.page * pageBytes + (uint64_t(row) * screen.cols + uint64_t(col)) * 2;
    // Text memory is 32 KiB from the segment; a page beyond it has no cell.
    if (offset + 2 > 0x8000) return std::nullopt;
    return (uint32_t(seg) << 4) + uint32_t(offset);
}

bool wantsPointer(const DriverState& s) {
    return s.showCounter == 0 && s.geometry.units == Units::Text && s.cursorType == CursorType::Software;
}

}  // namespace

void TextPointer::update(const DriverState& s) {
    remove();
    if (!wantsPointer(s)) return;
    std::optional<uint32_t> at = cellAddress(memory_, s);
    if (!at) return;
    at_ = *at;
    saved_ = memory_.read16(at_);
    written_ = uint16_t((saved_ & s.screenMask) ^ s.cursorMask);
    memory_.write16(at_, written_);
    drawn_ = true;
}

void TextPointer::remove() {
    if (!drawn_) return;
    if (memory_.read16(at_) == written_) memory_.write16(at_, saved_);
    drawn_ = false;
}

}  // namespace vpc::mouse
