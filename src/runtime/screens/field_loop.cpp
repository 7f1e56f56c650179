// The field loop; see field_loop.h and docs/field-loop.md.
#include "runtime/screens/field_loop.h"

#include <algorithm>

#include "runtime/key_codes.h"
#include "runtime/runtime.h"
#include "runtime/screens/field_display.h"
#include "runtime/screens/menu_moves.h"

namespace rt {

namespace {

// Cursor scan lines: a half block while inserting, the usual underline
// while overwriting (as the editor shows them).
constexpr uint8_t kInsertStart = 4, kOverwriteStart = 6, kCursorEnd = 7;

// The upper bound keeps key codes above one byte, such as Esc with 256, out of the text; entryKey
// can then narrow the code without loss.
bool printable(int k) { return k >= 32 && k <= 255; }

}  // namespace

KeyInput& FieldLoop::keys() const { return rt_.keys(); }

bool FieldLoop::alert(int first, int last) {
    // Ordered ends are what isAlert relies on, and they make a range given backwards equal to the
    // same range given forwards.
    if (first > last) std::swap(first, last);
    const KeyRange r{first, last};
    // Looked up before the places are counted, so adding a known range succeeds even when the
    // table is full. Equality is by both ends; a range that merely overlaps another takes a place
    // of its own.
    if (std::find(alerts_.begin(), alerts_.end(), r) != alerts_.end()) return true;
    if (alerts_.size() >= kMaxAlerts) return false;
    alerts_.push_back(r);
    return true;
}

bool FieldLoop::alert(const std::vector<KeyRange>& ranges) {
    if (ranges.empty()) {   // ALERT with no keys
        clearAlerts();
        return true;
    }
    bool all = true;
    // The call stands before "&& all" so that it is made even after a range was refused; the other
    // way round the rest of the list would be skipped.
    for (const KeyRange& r : ranges) all = alert(r.first, r.last) && all;
    return all;
}

bool FieldLoop::isAlert(int code) const {
    return std::any_of(alerts_.begin(), alerts_.end(), [code](const KeyRange& r) { return code >= r.first && code <= r.last; });
}

int FieldLoop::field() const {
    const OpenScreen* s = screens_.current();
    return s ? s->current : 0;
}

int FieldLoop::keycode() const { return keys().lastCode(); }

int FieldLoop::nextField() const {
    const OpenScreen* s = screens_.current();
    return s ? s->start : 0;
}

int FieldLoop::fieldUnderCursor() const {
    const OpenScreen* s = screens_.current();
    if (!s) return 0;
    int r = 0, c = 0;
    rt_.screen().cursorPosition(r, c);
    // Tested first because areas may overlap, and then the field the next ACCEPT begins at should
    // win over a lower number.
    if (s->start && s->area(s->start).contains(r, c)) return s->start;
    for (int n = 1; n <= s->fieldCount(); ++n)
        if (s->area(n).contains(r, c)) return n;
    return 0;
}

int FieldLoop::choice() const {
    const OpenScreen* s = screens_.current();
    if (!s) return 0;
    // The current field may be 0, which isField rules out before the field is looked up. Otherwise
    // the menu noted by prepare counts, so the choice can still be asked for after the loop has
    // moved on.
    int menu = s->isField(s->current) && s->field(s->current).kind == FieldKind::Menu ? s->current : s->lastMenu;
    return menu ? int(s->state[size_t(menu - 1)].item) + 1 : 0;
}

bool FieldLoop::select(int n) {
    OpenScreen* s = screens_.current();
    if (!s || !s->firstEnterable()) return false;
    const bool named = s->isField(n);
    // Compared with the field being processed, not with the one the next ACCEPT begins at, which
    // complete has usually moved on already.
    if (named && n == s->current) s->completeThrough = false;
    // The field named may be one that cannot be entered, so the search goes on from it. The result
    // still tells whether the number was a field.
    s->start = s->enterableFrom(named ? n : 1);
    screens_.placeCursor(*s, s->start);
    return named;
}

bool FieldLoop::selectRelative(int delta) {
    OpenScreen* s = screens_.current();
    if (!s || !s->firstEnterable()) return false;
    // Counts from the field being processed, or from the selected one before any ACCEPT. On a
    // screen of 5 fields, +1 from 5 gives 6, which is no field and so becomes 1.
    const int n = (s->current ? s->current : s->start) + delta;
    // Past either end the loop starts over at the first field.
    select(s->isField(n) ? n : 1);
    return true;
}

void FieldLoop::completeThrough() {
    if (OpenScreen* s = screens_.current(); s && s->start) s->completeThrough = true;
}

bool FieldLoop::completingThrough() const {
    const OpenScreen* s = screens_.current();
    return s && s->completeThrough;
}

// ---- entry fields ----

EntryEdit* FieldLoop::liveEdit(const OpenScreen& s, int n) {
    // Field numbers repeat from screen to screen, so the serial must match too. The pointer leads
    // into editing_ and is dead once that is reset or replaced.
    return editing_ && editing_->serial == s.serial && editing_->field == n ? &editing_->edit : nullptr;
}

// There is one edit at a time: asking for another field replaces it. A new one starts from the
// characters on the screen, not from the variable.
EntryEdit& FieldLoop::editFor(OpenScreen& s, int n) {
    if (EntryEdit* e = liveEdit(s, n)) return *e;
    const Rect r = s.fieldRect(n);
    editing_.emplace(Editing{s.serial, n, EntryEdit(s.picture(n), shownText(rt_.screen(), r.row, r.col, r.width))});
    return editing_->edit;
}

void FieldLoop::resumeEdit(const OpenScreen& s) {
    // Typing goes on where it stopped (after an alert key ended the last
    // ACCEPT) while the field still shows what was typed.
    const int n = s.current;
    if (EntryEdit* e = liveEdit(s, n)) {
        const Rect r = s.fieldRect(n);
        // Something else has written to the field since, so the old edit is dropped and editFor
        // will start from the new text.
        if (e->text() != shownText(rt_.screen(), r.row, r.col, r.width)) editing_.reset();
    }
}

// Ends the edit and stores what was typed. On false the edit is kept, so the user can go on
// correcting it. With discardRefused a bad value is thrown away instead, and the call cannot fail.
bool FieldLoop::leaveEntry(OpenScreen& s, int n, bool discardRefused) {
    const FieldDecl& f = s.field(n);
    const Picture& p = s.picture(n);
    std::optional<bind::Value> typed;
    // Without a change typed stays empty, and the variable is shown again but not written.
    if (EntryEdit* e = liveEdit(s, n); e && e->changed()) {
        typed = p.valueOf(e->text());
        if (typed && f.var && !fitsKind(*typed, f.var->kind)) typed.reset();
        if (!typed && !discardRefused) return false;
    }
    // From here on e is dead; the typed value was taken out before.
    editing_.reset();
    if (f.var) {
        if (typed) bind::store(rt_.memory(), *f.var, *typed);
        // Shows the stored value in the picture's form, replacing the left-aligned text that was
        // typed. After a discarded value this brings the old one back.
        displayField(rt_.screen(), rt_.memory(), s, n);
    } else if (typed && p.numeric()) {
        // With no variable to load from, a number is formatted from the typed value itself; a
        // string already stands there as typed.
        const Rect r = s.fieldRect(n);
        rt_.screen().write(r.row, r.col, p.format(*typed), s.attrOf(n));
    }
    return true;
}

// ---- moving between fields ----

std::optional<AcceptResult> FieldLoop::complete(OpenScreen& s, int key, bool keyRead) {
    const int n = s.current;
    const FieldDecl& f = s.field(n);
    if (f.kind == FieldKind::Entry && !leaveEntry(s, n, key == key::Esc)) {
        rt_.screen().beep();   // a number its variable cannot hold
        return std::nullopt;
    }
    // The bar's item is stored on Esc as well, counted from 1.
    if (f.kind == FieldKind::Menu && f.var)
        bind::store(rt_.memory(), *f.var, bind::Value(int64_t(s.state[size_t(n - 1)].item + 1)));
    if (key == key::Esc) {
        s.start = n;
    } else {
        s.start = s.nextEnterable(n);
        // With fields 1 to 3, Enter in 3 goes on at 1, and 1 <= 3 ends complete-through. The equal
        // case covers a screen with a single field to enter, which would otherwise be completed
        // again without end.
        if (s.start <= n) s.completeThrough = false;   // passed the last field
    }
    // The current field is left at n, so FIELD still names the completed one while the cursor
    // already stands on the next.
    screens_.placeCursor(s, s.start);
    return AcceptResult{n, key, false, keyRead};
}

void FieldLoop::back(OpenScreen& s) {
    const int n = s.current;
    const int previous = s.previousEnterable(n);
    // On the first field Up does nothing and does not beep.
    if (!previous) return;
    if (s.field(n).kind == FieldKind::Entry && !leaveEntry(s, n, false)) {
        rt_.screen().beep();
        return;
    }
    // Both move together, and no result is returned: the same ACCEPT goes on in the earlier field.
    s.current = s.start = previous;
}

// Runs before each key is awaited, so that the screen shows what the last key did to the edit, the
// cursor or the field.
void FieldLoop::prepare(OpenScreen& s) {
    const int n = s.current;
    TextScreen& ts = rt_.screen();
    switch (s.field(n).kind) {
        case FieldKind::Entry: {
            EntryEdit& e = editFor(s, n);
            const Rect r = s.fieldRect(n);
            ts.write(r.row, r.col, e.text(), s.attrOf(n));
            ts.setCursorShape(insert_ ? kInsertStart : kOverwriteStart, kCursorEnd);
            ts.setCursor(r.row, r.col + e.cursor());
            // The cursor was placed inside the text, so the general placing at the end is passed
            // by.
            return;
        }
        case FieldKind::Menu:
            // Kept after the loop leaves the menu; choice() falls back on it.
            s.lastMenu = n;
            ts.hideCursor();
            break;
        default: break;
    }
    screens_.placeCursor(s, n);
}

// ---- keys by field kind ----

std::optional<AcceptResult> FieldLoop::fieldKey(OpenScreen& s, int k) {
    // The keys common to all kinds of field. Others are ignored without a beep.
    if (k == key::Enter || k == key::Down) return complete(s, k, true);
    if (k == key::Up) back(s);
    return std::nullopt;
}

std::optional<AcceptResult> FieldLoop::entryKey(OpenScreen& s, int k) {
    EntryEdit& e = editFor(s, s.current);
    // Stays true for cursor moves, so running against an edge is silent; a beep comes from a
    // refused removal or character.
    bool done = true;
    switch (k) {
        case key::Enter:
        case key::Down:
        // Handled by returning at once, since completing or going back can end the edit that e
        // refers to.
        case key::Up: return fieldKey(s, k);
        case key::Left: e.left(); break;
        case key::Right: e.right(); break;
        case key::Home: e.home(); break;
        case key::End: e.end(); break;
        case key::Backspace: done = e.backspace(); break;
        case key::Del: done = e.erase(); break;
        // Belongs to the loop, not to the edit, so the mode carries over to the next field. The
        // cursor shape follows in prepare.
        case key::Ins: insert_ = !insert_; break;
        case key::CtrlHome: e.clear(); break;
        case key::CtrlEnd: e.clearToEnd(); break;
        default:
            if (printable(k)) done = e.type(uint8_t(k), insert_);
            break;
    }
    if (!done) rt_.screen().beep();
    return std::nullopt;
}

std::optional<AcceptResult> FieldLoop::menuKey(OpenScreen& s, int k) {
    const int n = s.current;
    std::optional<MenuMove> move;
    switch (k) {
        case key::Enter: return complete(s, k, true);
        case key::Left: move = MenuMove::Previous; break;
        case key::Right: move = MenuMove::Next; break;
        case key::Home: move = MenuMove::First; break;
        case key::End: move = MenuMove::Last; break;
        case key::Up: move = MenuMove::Up; break;
        case key::Down: move = MenuMove::Down; break;
        default: return std::nullopt;
    }
    // A reference into the screen's state: assigning to it below is what moves the bar, and
    // drawMenu then reads it from there.
    size_t& item = s.state[size_t(n - 1)].item;
    if (std::optional<size_t> to = menuMove(s.field(n).items, item, *move)) {
        item = *to;
        drawMenu(rt_.screen(), s, n);
        return std::nullopt;
    }
    // A menu on one row: Up and Down leave it as they leave any field.
    return fieldKey(s, k);
}

// ---- the loop ----

AcceptResult FieldLoop::accept() {
    OpenScreen* s = screens_.current();
    if (!s || !s->start) {
        // With no field to enter, FIELD must give 0 and not the field of an earlier ACCEPT.
        if (s) s->current = 0;
        const int k = keys().waitKey();
        return {0, k, isAlert(k), true};
    }
    // Remembered because procedures run while a key is awaited, and the pointer may be stale
    // afterwards; the screen is then found again by this number.
    const uint64_t serial = s->serial;
    s->current = s->start;
    resumeEdit(*s);
    for (;;) {
        // One step per ACCEPT: the program gets control after each field completed this way.
        // Setting the last code makes KEYCODE report Enter although no key was read.
        if (s->completeThrough) {
            // As if Enter were pressed, without reading a key.
            keys().setLastCode(key::Enter);
            if (std::optional<AcceptResult> done = complete(*s, key::Enter, false)) return *done;
            s->completeThrough = false;   // the field refused its value: the walk stops here
            continue;
        }
        prepare(*s);
        const int code = keys().waitKey();
        // The idle procedure may have closed the screen meanwhile.
        s = screens_.find(serial);
        if (!s) return {0, code, isAlert(code), true};
        // Alert keys come before help, Esc and the field's own keys, so an alert on Enter keeps
        // Enter from completing. The raw code is tested: an alert on Down does not catch Tab.
        // Nothing is stored and the edit stays alive, for the next ACCEPT to resume in the same
        // field.
        if (isAlert(code)) {
            s->start = s->current;
            return {s->current, code, true, true};
        }
        const int k = code == key::Tab ? key::Down : code == key::ShiftTab ? key::Up : code;
        std::optional<AcceptResult> done;
        if (k == key::F1) {
            // No result is set, so the loop goes on in the same field.
            rt_.showHelp();
        } else if (k == key::Esc) {
            done = complete(*s, key::Esc, true);
        } else {
            switch (s->field(s->current).kind) {
                case FieldKind::Entry: done = entryKey(*s, k); break;
                case FieldKind::Menu: done = menuKey(*s, k); break;
                default: done = fieldKey(*s, k); break;
            }
        }
        if (done) {
            // The result carries the key really read: Tab was handled as Down, and complete put
            // Down into it.
            done->key = code;
            return *done;
        }
    }
}

}  // namespace rt
