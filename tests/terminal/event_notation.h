// A compact text form of input events for the terminal tests, so a table
// row reads like what a person would press: "+Ctrl +a -a" (presses and
// releases by key name, '*' a repeat), "c82" (a CharEvent in hex),
// "lock:NC" (Num and Caps Lock on; "lock:-" both off), "m(76,72,1)" (a
// mouse event in cell space with its buttons).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/input_decoder.h"
#include "frontend/terminal/input_translator.h"
#include "platform/frontend_interface.h"

namespace terminal::testing {

inline std::string describe(const vpc::InputEvent& e) {
    if (const auto* k = std::get_if<vpc::KeyEvent>(&e)) {
        const char mark = k->action == vpc::KeyAction::Press ? '+' : k->action == vpc::KeyAction::Release ? '-' : '*';
        return mark + std::string(vpc::keyName(k->key));
    }
    char buf[48];
    if (const auto* c = std::get_if<vpc::CharEvent>(&e)) {
        std::snprintf(buf, sizeof buf, "c%02X", c->cp437);
        return buf;
    }
    if (const auto* l = std::get_if<vpc::LockEvent>(&e)) {
        std::string s = "lock:";
        if (l->numLock) s += 'N';
        if (l->capsLock) s += 'C';
        if (!l->numLock && !l->capsLock) s += '-';
        return s;
    }
    const auto& m = std::get<vpc::MouseEvent>(e);
    std::snprintf(buf, sizeof buf, "m(%d,%d,%d)", m.x, m.y, m.buttons);
    return buf;
}

class RecordingSink : public vpc::InputSink {
public:
    void push(const vpc::InputEvent& e) override { events.push_back(e); }
    std::string text() const {
        std::string s;
        for (const vpc::InputEvent& e : events) {
            if (!s.empty()) s += ' ';
            s += describe(e);
        }
        return s;
    }
    std::vector<vpc::InputEvent> events;
};

// A decoder and translator as the frontend joins them.
struct Pipeline {
    InputDecoder decoder;
    InputTranslator translator;
    RecordingSink sink;

    explicit Pipeline(bool kitty = false) { translator.setKittyEvents(kitty); }

    // Feeds `bytes`; what the PC received since the last call.
    std::string feed(std::string_view bytes) {
        std::vector<TermEvent> events;
        decoder.feed(bytes, events);
        return deliver(events);
    }
    // The ESC timeout passed.
    std::string flush() {
        std::vector<TermEvent> events;
        decoder.flush(events);
        return deliver(events);
    }

private:
    std::string deliver(const std::vector<TermEvent>& events) {
        sink.events.clear();
        for (const TermEvent& e : events) translator.translate(e, sink);
        return sink.text();
    }
};

// A table row: bytes from the terminal and the events they must become.
struct InputCase {
    const char* bytes;
    const char* events;
};

// Feeds each row to a fresh pipeline (kitty events on or off) and checks
// its events; `settled` also checks that nothing is left pending.
template <size_t N>
void expectEvents(const InputCase (&cases)[N], bool kitty = false, bool settled = false) {
    for (const InputCase& c : cases) {
        Pipeline p(kitty);
        EXPECT_EQ(p.feed(c.bytes), c.events) << ::testing::PrintToString(std::string(c.bytes));
        if (settled) {
            EXPECT_FALSE(p.decoder.pending()) << ::testing::PrintToString(std::string(c.bytes));
        }
    }
}

}  // namespace terminal::testing
