// The open screens, last opened on top, and the services that work on
// them: open and close, DISPLAY, UPDATE and ERASE, and the queries of a
// screen's or field's place and size.
//
// Opening a screen saves what lies below it and draws it; closing puts
// the saved cells back.  A screen may be closed while others lie above
// it: the cells they cover then go into what they saved, so closing the
// upper ones later still shows the right thing.
//
// Ownership: a screen opened by a procedure belongs to that procedure's
// call depth and is closed, last opened first, when that activation ends
// (returned, failed or abandoned: the binder's return hook).  A screen
// opened outside any procedure, or with owner 0, is global and stays
// until it is closed.  A framework procedure that opens its caller's
// screen names the caller's depth as the owner.
//
// Field operations work on the current screen: the one opened last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/screens/open_screen.h"
#include "runtime/screens/screen_decl.h"
#include "runtime/text_screen.h"

namespace rt {

class Runtime;

struct OpenOptions {
    std::optional<size_t> owner;      // call depth; 0 = global; default: the running procedure's
    std::optional<int> row, col;      // default: the declaration's place
};

class ScreenStack {
public:
    explicit ScreenStack(Runtime& rt) : rt_(rt) {}
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;

    // Registers a screen; the handle stays valid for the whole run.
    // Throws std::invalid_argument for a faulty declaration.
    ScreenId declare(ScreenDecl d);

    // Opens a declared screen on top (one already open is closed first).
    // Throws std::invalid_argument for an unknown handle.
    void open(ScreenId id, const OpenOptions& options = {});
    // Closes it wherever it lies; false when it was not open.
    bool close(ScreenId id);
    void closeAll();
    bool isOpen(ScreenId id) const;
    size_t openCount() const { return open_.size(); }

    // Closes the screens owned by activations at `depth` or deeper, last
    // opened first.  Called from the binder's return hook (which runs
    // while the call unwinds, so it never throws).
    void procedureReturned(size_t depth) noexcept;
    // Makes the binder call procedureReturned whenever an activation ends.
    void attach();

    OpenScreen* current() { return open_.empty() ? nullptr : open_.back().get(); }
    const OpenScreen* current() const { return open_.empty() ? nullptr : open_.back().get(); }
    // The open screen of one opening, or nullptr once it is closed.
    OpenScreen* find(uint64_t serial);

    // ---- queries ----
    // A screen's place and size (0: the current screen); a screen that is
    // not open reports where it would open.  None for no such screen.
    std::optional<Rect> screenRect(ScreenId id = 0) const;
    int fieldCount() const;
    // Field `n` of the current screen, in screen positions.
    std::optional<Rect> fieldRect(int n) const;
    FieldKind fieldKind(int n) const;
    // The item under the bar of menu field `n` (1-based); 0 for no menu.
    int menuItem(int n) const;
    Cell cellAt(int row, int col) const;

    // ---- field contents (current screen) ----
    // All fields, one, or a range; false when the range is not wholly
    // fields of the screen (the fields it does name are still done) or,
    // for update, when a field's text could not be stored.
    bool display() { return display(1, fieldCount()); }
    bool display(int n) { return display(n, n); }
    bool display(int first, int last);
    bool update() { return update(1, fieldCount()); }
    bool update(int n) { return update(n, n); }
    bool update(int first, int last);
    bool erase() { return erase(1, fieldCount()); }
    bool erase(int n) { return erase(n, n); }
    bool erase(int first, int last);

    // ---- memo areas (current screen) ----
    // The line shown in the area's first row, from 1; false for no memo area.
    bool setMemoTop(int n, long line);
    long memoTop(int n) const;
    std::optional<bind::ArrayRef> memoLines(int n) const;

    // Puts the cursor where field `n` of `s` takes it, leaving its
    // visibility alone.
    void placeCursor(const OpenScreen& s, int n);

    Runtime& runtime() { return rt_; }

private:
    const DeclaredScreen& declared(ScreenId id) const;
    void closeAt(size_t index);
    template <typename Op>
    bool forRange(int first, int last, Op op);

    Runtime& rt_;
    std::vector<std::unique_ptr<DeclaredScreen>> declared_;   // handle i + 1
    std::vector<std::unique_ptr<OpenScreen>> open_;           // bottom first
    uint64_t nextSerial_ = 1;
};

}  // namespace rt
