// The runtime's keyboard: keys are read only through the BIOS keyboard
// buffer (INT 16h: check, then read - never a blocking read, since the
// keyboard hooks of the mouse library map keys only when the buffer is
// checked), converted to key codes with the
// shift flags at read time, and passed through the remapping table.
// While a key is awaited the idle procedure runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/machine.h"

namespace rt {

class KeyInput {
public:
    explicit KeyInput(vpc::Machine& m) : m_(m) {}

    // The remapping table, applied to every converted code before
    // anything else looks at it.
    void clearRemap() { remap_.clear(); }
    void remap(int from, int to) { remap_[from] = to; }
    int remapped(int code) const;

    // The idle procedure: run on every pass of the wait (interval 0) or
    // once every `intervalSeconds`.  An empty hook removes it.
    void setIdle(std::function<void()> hook, int intervalSeconds);

    // A key is waiting in the BIOS buffer.
    bool keyWaiting();
    // The code of the waiting key without taking it; 0 when none.
    int peekKey();
    // Waits for one key (running the idle procedure) and returns its code;
    // the code and the keystroke word are kept as the last key.
    int waitKey();
    // Waits for one key without the idle procedure (the stop box).
    int waitKeyRaw();
    // Takes a waiting key without waiting; 0 when none.
    int readKeyNoWait();
    // Discards typed-ahead keys.
    void flush();

    int lastCode() const { return lastCode_; }
    uint16_t lastWord() const { return lastWord_; }
    void setLastCode(int code) { lastCode_ = code; }

private:
    int take();
    uint8_t shiftFlags() const;

    vpc::Machine& m_;
    std::map<int, int> remap_;
    std::function<void()> idle_;
    int idleInterval_ = 0;
    uint64_t lastIdleUs_ = 0;
    bool inIdle_ = false;
    int lastCode_ = 0;
    uint16_t lastWord_ = 0;
};

}  // namespace rt
