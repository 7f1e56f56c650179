// Saving and restoring the driver state as bytes; see state_image.h.
#include "platform/mouse_driver/state_image.h"

#include <type_traits>

#include "platform/core/memory.h"

namespace vpc::mouse {

namespace {

// The one description of the image: every field in order.  `v` is called
// with a reference to each 8- or 16-bit field; saving reads them, loading
// writes them.
template <class State, class Visitor>
void visitFields(State& s, Visitor&& v) {
    // A field left out of this list is not counted, saved or restored: after a load it holds the
    // value a new DriverState gives it. Moving a field shifts the bytes of those after it, so an
    // image saved under the old order would load into the wrong fields.
    v(s.geometry.units);
    v(s.geometry.cols);
    v(s.geometry.rows);
    v(s.geometry.charHeight);
    v(s.pos.x);
    v(s.pos.y);
    v(s.xRange.min);
    v(s.xRange.max);
    v(s.yRange.min);
    v(s.yRange.max);
    v(s.buttons);
    v(s.showCounter);
    for (auto& log : s.presses) {
        v(log.count);
        v(log.last.x);
        v(log.last.y);
    }
    for (auto& log : s.releases) {
        v(log.count);
        v(log.last.x);
        v(log.last.y);
    }
    v(s.motionX);
    v(s.motionY);
    v(s.lastMickeysX);
    v(s.lastMickeysY);
    v(s.mickeysPer8X);
    v(s.mickeysPer8Y);
    v(s.sensitivityX);
    v(s.sensitivityY);
    v(s.doubleSpeedThreshold);
    v(s.page);
    v(s.cursorType);
    v(s.screenMask);
    v(s.cursorMask);
    v(s.handlerMask);
    v(s.handler.off);
    v(s.handler.seg);
}

// Only one-byte fields are told apart. Anything else is treated as a word, so a wider field would
// lose its upper bits on the way out.
template <class T>
constexpr bool isByte = sizeof(T) == 1;

}  // namespace

// Walks a fresh state for the types of its fields alone; their values do not matter. The size
// therefore follows the field list by itself.
uint16_t stateImageSize() {
    DriverState s;
    uint16_t size = 0;
    visitFields(s, [&](auto& field) { size = uint16_t(size + (isByte<std::remove_reference_t<decltype(field)>> ? 1 : 2)); });
    return size;
}

void saveStateImage(const DriverState& s, Memory& memory, FarPtr at) {
    // The address is made linear once and then counts up, so an image that runs over offset FFFFh
    // goes on into the memory behind the segment instead of wrapping to its start.
    uint32_t linear = at.linear();
    visitFields(s, [&](const auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (isByte<T>) {
            memory.write8(linear, uint8_t(field));
            linear += 1;
        } else {
            memory.write16(linear, uint16_t(field));
            linear += 2;
        }
    });
}

DriverState loadStateImage(const Memory& memory, FarPtr at) {
    DriverState s;
    uint32_t linear = at.linear();
    visitFields(s, [&](auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (isByte<T>) {
            field = T(memory.read8(linear));
            linear += 1;
        } else {
            // The cast back to the field's own type restores signs and enums: a signed word of -1
            // is saved as FFFFh and becomes -1 again here.
            field = T(memory.read16(linear));
            linear += 2;
        }
    });
    sanitise(s);
    return s;
}

}  // namespace vpc::mouse
