// The field loop: ACCEPT and its companions SELECT, ALERT, FIELD, KEYCODE
// and CHOICE, on the current screen.  The rules are written down in
// docs/field-loop.md; in short:
//
// - ACCEPT begins at the selected field and reads keys (through KeyInput
//   only, so keyboard hooks see every read and the idle procedure runs
//   while a key is awaited) until a field completes or an alert key is
//   pressed; FIELD then gives that field and KEYCODE the key.
// - Enter and Down complete the field and move on (past the last field
//   the next ACCEPT begins at the first again); Up goes back without
//   completing; Esc completes the field with key 256 and stays on it;
//   F1 shows the current help window.  Tab and Shift-Tab act as Down and
//   Up when they arrive unmapped.
// - SELECT without a field switches on complete-through: each following
//   ACCEPT completes the field it comes to as if Enter were pressed,
//   without reading a key, until the loop passes the last field or
//   SELECT names the field being processed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/screens/entry_edit.h"
#include "runtime/screens/screen_stack.h"

namespace rt {

class Runtime;
class KeyInput;

struct KeyRange {
    int first = 0, last = 0;
    friend bool operator==(const KeyRange&, const KeyRange&) = default;
};

struct AcceptResult {
    int field = 0;         // FIELD: the field completed or left by an alert key; 0 without one
    int key = 0;           // the key that ended the loop (Enter for a complete-through step)
    bool alert = false;    // an alert key ended it
    bool keyRead = false;  // a key was taken from the keyboard
};

class FieldLoop {
public:
    static constexpr size_t kMaxAlerts = 16;

    FieldLoop(Runtime& rt, ScreenStack& screens) : rt_(rt), screens_(screens) {}
    FieldLoop(const FieldLoop&) = delete;
    FieldLoop& operator=(const FieldLoop&) = delete;

    // Runs the loop on the current screen.  Without a screen, or on one
    // with no field to enter, it waits for one key and returns it.
    AcceptResult accept();

    // FIELD: the field being processed (waited in, completed, or left by
    // an alert key); 0 without one.
    int field() const;
    // KEYCODE: the last key read (Enter after a complete-through step).
    int keycode() const;
    // Where the next ACCEPT begins.
    int nextField() const;
    // The field whose cells hold the cursor (the field the loop stands on
    // first, then the first field in order); 0 for none.
    int fieldUnderCursor() const;
    // CHOICE: the item under the bar of the menu the loop stands on, or of
    // the menu it last stood on; 0 when it has stood on none.
    int choice() const;

    // SELECT: the field where the next ACCEPT begins.  A number that is no
    // field of the screen selects field 1 (and reports false); a display
    // field selects the next field to enter.  Naming the field being
    // processed ends complete-through.
    bool select(int n);
    // SELECT relative to the field being processed (+1: the next one).
    bool selectRelative(int delta);
    // SELECT without a field: complete-through from the selected field on.
    void completeThrough();
    bool completingThrough() const;

    // ALERT: adds a key range to the alert keys (a range already there is
    // not added twice); false when all 16 places are taken.  With no
    // arguments it clears them.
    bool alert(int first, int last);
    bool alert(int key) { return alert(key, key); }
    // Adds each range of a list; false when one found no place.  An empty
    // list (ALERT with no keys) clears them, as clearAlerts() does.
    bool alert(const std::vector<KeyRange>& ranges);
    void clearAlerts() { alerts_.clear(); }
    bool isAlert(int code) const;
    const std::vector<KeyRange>& alerts() const { return alerts_; }

    // Typing into entry fields overwrites at first; Ins switches between
    // overwrite and insert for the rest of the run.
    bool insertMode() const { return insert_; }
    void setInsertMode(bool on) { insert_ = on; }

private:
    struct Editing {
        uint64_t serial = 0;
        int field = 0;
        EntryEdit edit;
    };

    KeyInput& keys() const;
    void prepare(OpenScreen& s);
    EntryEdit& editFor(OpenScreen& s, int n);
    void resumeEdit(const OpenScreen& s);
    EntryEdit* liveEdit(const OpenScreen& s, int n);
    bool leaveEntry(OpenScreen& s, int n, bool discardRefused);
    std::optional<AcceptResult> complete(OpenScreen& s, int key, bool keyRead);
    void back(OpenScreen& s);
    std::optional<AcceptResult> fieldKey(OpenScreen& s, int k);
    std::optional<AcceptResult> entryKey(OpenScreen& s, int k);
    std::optional<AcceptResult> menuKey(OpenScreen& s, int k);

    Runtime& rt_;
    ScreenStack& screens_;
    std::vector<KeyRange> alerts_;
    std::optional<Editing> editing_;   // the entry field being typed into
    bool insert_ = false;
};

}  // namespace rt
