// The modifier latch: see modifier_latch.h.
#include "frontend/common/modifier_latch.h"

#include <iterator>

namespace frontend {

namespace {

// Press order; releases go in the reverse order, so a chord unwinds the
// way fingers let go of it.
struct ModifierKey {
    uint8_t bit;
    vpc::Key key;
};
// Both lookups and hold() work from this table. A bit without a row here would be latched with no
// key event sent.
constexpr ModifierKey kModifierKeys[] = {
    {modkey::LCtrl, vpc::Key::LCtrl}, {modkey::RCtrl, vpc::Key::RCtrl},
    {modkey::LAlt, vpc::Key::LAlt},   {modkey::RAlt, vpc::Key::RAlt},
    {modkey::LShift, vpc::Key::LShift}, {modkey::RShift, vpc::Key::RShift},
};

}  // namespace

// Matches a single bit exactly, so a combination such as AnyCtrl gives None.
vpc::Key modifierKeyOf(uint8_t bit) {
    for (const ModifierKey& m : kModifierKeys)
        if (m.bit == bit) return m.key;
    return vpc::Key::None;
}

uint8_t modifierBitOf(vpc::Key key) {
    for (const ModifierKey& m : kModifierKeys)
        if (m.key == key) return m.bit;
    return 0;
}

void ModifierLatch::hold(uint8_t held, vpc::InputSink& sink) {
    // With LCtrl and LShift latched (0x05) and LCtrl and LAlt wanted (0x14), release is 0x01 and
    // press is 0x10. LCtrl is in both sets and gets no event.
    const uint8_t release = latched_ & uint8_t(~held);
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it)
        if (release & it->bit) sink.push(vpc::KeyEvent{it->key, vpc::KeyAction::Release});
    const uint8_t press = held & uint8_t(~latched_);
    for (const ModifierKey& m : kModifierKeys)
        if (press & m.bit) sink.push(vpc::KeyEvent{m.key, vpc::KeyAction::Press});
    latched_ = held;
}

void ModifierLatch::tap(vpc::Key key, uint8_t held, vpc::InputSink& sink) {
    hold(held, sink);
    sink.push(vpc::KeyEvent{key, vpc::KeyAction::Press});
    sink.push(vpc::KeyEvent{key, vpc::KeyAction::Release});
}

}  // namespace frontend
