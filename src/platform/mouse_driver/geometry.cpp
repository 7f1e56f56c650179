// Coordinate mapping of the mouse driver; see geometry.h.
#include "platform/mouse_driver/geometry.h"

#include "platform/core/bios_data_area.h"
#include "platform/core/memory.h"
#include "platform/core/memory_map.h"

namespace vpc::mouse {

namespace {

// A cell event carries the scan line within a 16-line cell.
constexpr int kEventCellWidth = 8;
constexpr int kEventCellHeight = 16;

constexpr uint8_t kDefaultCols = 80;
constexpr uint8_t kDefaultRows = 25;
constexpr uint8_t kDefaultCharHeight = 8;

}  // namespace

Point Geometry::fromEvent(const MouseEvent& e) const {
    if (e.space == MouseEvent::Space::DriverUnits) return {e.x, e.y};
    // Floor division keeps the remainder non-negative left of the origin: x = -1 gives column -1
    // and dot 7, where plain division would give column 0 and dot -1.
    int col = floorDiv(e.x, kEventCellWidth);
    int row = floorDiv(e.y, kEventCellHeight);
    int dot = e.x - col * kEventCellWidth;
    int line = e.y - row * kEventCellHeight;
    if (units == Units::Text) return {int16_t(col * kUnitsPerCell), int16_t(row * kUnitsPerCell)};
    return {int16_t(col * cellWidth() + dot), int16_t(row * charHeight + line * charHeight / kEventCellHeight)};
}

Geometry readGeometry(const Memory& memory) {
    Geometry g;
    uint8_t mode = memory.read8(memory_map::bda(bda::kVideoMode));
    g.units = mode == kPixelUnitsMode ? Units::Pixels : Units::Text;
    uint16_t cols = memory.read16(memory_map::bda(bda::kColumns));
    g.cols = cols == 0 || cols > 255 ? kDefaultCols : uint8_t(cols);
    uint8_t lastRow = memory.read8(memory_map::bda(bda::kRowsMinusOne));
    // 24 here means 25 rows; 255 takes the default because 256 would wrap to 0 in a uint8_t.
    g.rows = lastRow == 0 || lastRow == 255 ? kDefaultRows : uint8_t(lastRow + 1);
    uint16_t height = memory.read16(memory_map::bda(bda::kCharHeight));
    g.charHeight = height == 0 || height > 32 ? kDefaultCharHeight : uint8_t(height);
    return g;
}

}  // namespace vpc::mouse
