// A machine with the mouse driver installed on an 80 x 25 colour text
// screen whose BIOS data the test sets itself, and helpers to call INT 33h
// and read text memory.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/bios_data_area.h"
#include "platform/core/machine.h"
#include "platform/core/memory_map.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "support/fake_frontend.h"

namespace vpc::testing {

struct Screen {
    uint8_t mode = 3;
    uint16_t cols = 80;
    uint8_t rows = 25;
    uint16_t charHeight = 16;
};

inline void setScreen(Memory& m, const Screen& s) {
    m.write8(memory_map::bda(bda::kVideoMode), s.mode);
    m.write16(memory_map::bda(bda::kColumns), s.cols);
    m.write8(memory_map::bda(bda::kRowsMinusOne), uint8_t(s.rows - 1));
    m.write16(memory_map::bda(bda::kCharHeight), s.charHeight);
    m.write16(memory_map::bda(bda::kPageSize), uint16_t(s.cols * s.rows * 2 + 0xFF) & 0xFF00);
}

struct MouseFixture : ::testing::Test {
    explicit MouseFixture(bool present = true) : mouse(machine, present) {
        setScreen(memory(), Screen{});
        mouse.install();
    }

    Memory& memory() { return machine.memory(); }

    Regs int33(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0) {
        Regs r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        r.es = es;
        machine.interrupt(0x33, r);
        return r;
    }

    // A report from the frontend in cell space (column*8 + pixel,
    // row*16 + scan line).  One that comes before a timer tick has run
    // since the buttons last changed waits for the tick, as the machine
    // keeps it queued (tests/mouse_driver/quick_clicks_test.cpp).
    InputDevice::Result report(int x, int y, uint8_t buttons = 0) {
        const MouseEvent e{MouseEvent::Space::Cell, int16_t(x), int16_t(y), buttons};
        InputDevice::Result result = mouse.accept(e);
        if (result != InputDevice::Result::Busy) return result;
        passTick();
        return mouse.accept(e);
    }
    void passTick() { machine.sleep(Machine::tickTimeUs(1) + 1); }
    InputDevice::Result reportCell(int col, int row, uint8_t buttons = 0) { return report(col * 8, row * 16, buttons); }

    uint16_t textWord(int col, int row, uint16_t seg = memory_map::kColourTextSeg, int cols = 80) {
        return memory().read16((uint32_t(seg) << 4) + uint32_t(row * cols + col) * 2);
    }
    void setTextWord(int col, int row, uint16_t w, uint16_t seg = memory_map::kColourTextSeg, int cols = 80) {
        memory().write16((uint32_t(seg) << 4) + uint32_t(row * cols + col) * 2, w);
    }

    FakeFrontend frontend;
    Machine machine{frontend, Settings{}};
    MouseDriver mouse;
};

}  // namespace vpc::testing
