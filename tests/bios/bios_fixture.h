// A machine with the BIOS keyboard and timer installed, on the fake
// frontend's virtual time (which starts at 1994-06-01 12:00:00), and
// helpers to type keys and call the keyboard services.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/bios/keyboard.h"
#include "platform/bios/timer.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/machine.h"
#include "platform/core/memory_map.h"
#include "support/fake_frontend.h"

namespace vpc::bios_test {

// Modifiers held around a key.
namespace mod {
inline constexpr int None = 0;
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace mod

struct BiosFixture : ::testing::Test {
    testing::FakeFrontend fe;
    Machine pc{fe, Settings{}};
    Keyboard keyboard{pc};
    BiosTimer timer{pc};

    BiosFixture() {
        keyboard.install();
        timer.install();
    }

    InputDevice::Result send(Key key, KeyAction action) { return keyboard.accept(KeyEvent{key, action}); }
    void press(Key key) { EXPECT_EQ(send(key, KeyAction::Press), InputDevice::Result::Taken); }
    void release(Key key) { EXPECT_EQ(send(key, KeyAction::Release), InputDevice::Result::Taken); }

    // Presses the modifiers (left-hand keys), taps `key`, lets go again.
    void tap(Key key, int mods = mod::None) {
        if (mods & mod::Shift) press(Key::LShift);
        if (mods & mod::Ctrl) press(Key::LCtrl);
        if (mods & mod::Alt) press(Key::LAlt);
        press(key);
        release(key);
        if (mods & mod::Alt) release(Key::LAlt);
        if (mods & mod::Ctrl) release(Key::LCtrl);
        if (mods & mod::Shift) release(Key::LShift);
    }

    Regs int16(uint16_t ax, uint16_t cx = 0) {
        Regs r;
        r.ax = ax;
        r.cx = cx;
        pc.interrupt(0x16, r);
        return r;
    }
    // The next keystroke as function 11h/10h (enhanced) or 01h/00h
    // reports it, taken from the buffer; no value when none is there.
    std::optional<uint16_t> next(bool enhanced = true) {
        Regs check = int16(enhanced ? 0x1100 : 0x0100);
        if (check.zero()) return std::nullopt;
        Regs read = int16(enhanced ? 0x1000 : 0x0000);
        EXPECT_EQ(read.ax, check.ax);
        return read.ax;
    }
    bool store(uint16_t word) { return int16(0x0500, word).al() == 0; }

    uint8_t bda8(uint16_t offset) { return pc.memory().read8(memory_map::bda(offset)); }
    uint16_t bda16(uint16_t offset) { return pc.memory().read16(memory_map::bda(offset)); }
    uint32_t bda32(uint16_t offset) { return pc.memory().read32(memory_map::bda(offset)); }
    void setBda16(uint16_t offset, uint16_t v) { pc.memory().write16(memory_map::bda(offset), v); }
};

}  // namespace vpc::bios_test
