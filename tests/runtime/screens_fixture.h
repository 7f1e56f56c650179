// A whole virtual PC with a tiny program bound, the runtime and its screen
// services, and helpers to type real keys (through the BIOS keyboard) and
// to read text memory at B800:0000.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "binding/binder.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"
#include "platform/pc/pc.h"
#include "runtime/key_codes.h"
#include "runtime/runtime.h"
#include "runtime/screens/screens.h"
#include "support/fake_frontend.h"

namespace rt::screens_test {

using vpc::Key;
using vpc::KeyAction;
using vpc::KeyEvent;

struct ScreensFixture : ::testing::Test {
    static constexpr uint32_t kText = 0xB8000;
    static constexpr uint32_t kGlobalBytes = 2048;

    vpc::testing::FakeFrontend fe;
    vpc::Pc pc{fe, vpc::Settings{}};
    bind::Binder binder{pc.machine()};
    // The fixture program's procedures run these (set by a test).
    std::function<void()> outerBody, innerBody;
    Runtime rt{pc.machine(), binder};
    Screens& screens = rt.screens();
    int idlePasses = 0;

    ScreensFixture() {
        bind::ProcedureModuleDecl main{"EDITDEM", 16, {}};
        main.procedures.push_back({"OUTER", {}, std::nullopt, [this](bind::Activation&) {
                                       if (outerBody) outerBody();
                                   }});
        main.procedures.push_back({"INNER", {}, std::nullopt, [this](bind::Activation&) {
                                       if (innerBody) innerBody();
                                   }});
        binder.build({main}, kGlobalBytes);
        onIdle({});
    }

    // The idle procedure: `also` runs on every pass.  A test that waits
    // for more keys than it typed fails instead of waiting for ever.
    void onIdle(std::function<void()> also) {
        rt.keys().setIdle(
            [this, also] {
                if (++idlePasses > 20000) throw std::runtime_error("the test ran out of keys");
                if (also) also();
            },
            0);
    }

    ScreenStack& stack() { return screens.stack; }
    FieldLoop& loop() { return screens.loop; }
    vpc::Memory& mem() { return pc.memory(); }

    // ---- variables among the program's globals ----
    bind::VarRef str(uint16_t offset, uint16_t length) { return bind::VarRef::string(binder.globals() + offset, length); }
    bind::VarRef var(uint16_t offset, bind::Kind k) { return bind::VarRef{k, binder.globals() + offset, bind::sizeOf(k)}; }
    bind::Value get(const bind::VarRef& v) { return bind::load(mem(), v); }
    void set(const bind::VarRef& v, const bind::Value& x) { bind::store(mem(), v, x); }

    // ---- keys ----
    void tap(Key k, Key modifier = Key::None) {
        if (modifier != Key::None) fe.queue(KeyEvent{modifier, KeyAction::Press});
        fe.queue(KeyEvent{k, KeyAction::Press});
        fe.queue(KeyEvent{k, KeyAction::Release});
        if (modifier != Key::None) fe.queue(KeyEvent{modifier, KeyAction::Release});
    }
    void type(std::string_view text) {
        for (char c : text) {
            auto stroke = vpc::keyForChar(uint8_t(c));
            ASSERT_TRUE(stroke) << c;
            tap(stroke->key, stroke->shift ? Key::LShift : Key::None);
        }
    }
    // The BIOS keyboard buffer's head and tail as one 32-bit word.
    uint32_t bufferHeadTail() { return mem().read32(vpc::memory_map::bda(vpc::bda::kKbdHead)); }

    // ---- text memory ----
    std::string textAt(int row, int col, int width) {
        std::string s;
        for (int k = 0; k < width; ++k) s.push_back(char(mem().read8(kText + uint32_t(((row - 1) * 80 + col - 1 + k) * 2))));
        return s;
    }
    uint8_t attrAt(int row, int col) { return mem().read8(kText + uint32_t(((row - 1) * 80 + col - 1) * 2 + 1)); }
    void cursor(int& row, int& col) { rt.screen().cursorPosition(row, col); }
    // Every cell of the screen, characters and colours.
    std::vector<Cell> snapshot() {
        std::vector<Cell> cells;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) cells.push_back(rt.screen().cell(r, c));
        return cells;
    }
    // Fills the screen with a pattern so that restored cells can be told apart.
    void pattern() {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) rt.screen().put(r, c, Cell{uint8_t('a' + (r + c) % 26), uint8_t(0x10 + r % 7)});
    }
};

}  // namespace rt::screens_test
