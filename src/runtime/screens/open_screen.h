// A declared screen with its pictures read once, and an open screen: where
// it stands, what lay below it, who owns it, and the field loop's place
// in it.  Field numbers are 1-based, in declaration order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/screens/picture.h"
#include "runtime/screens/screen_decl.h"
#include "runtime/text_screen.h"

namespace rt {

// A screen's handle: what a procedure passes as its screen argument.
using ScreenId = uint32_t;

struct Rect {
    int row = 0, col = 0, height = 0, width = 0;
    bool contains(int r, int c) const { return r >= row && r < row + height && c >= col && c < col + width; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct DeclaredScreen {
    ScreenDecl decl;
    std::vector<std::optional<Picture>> pictures;   // one per field; entry and display fields have one
};

// Checks a declaration and reads its pictures; throws std::invalid_argument
// naming the screen's first fault.
DeclaredScreen declareScreen(ScreenDecl d);

// The runtime state of one field of an open screen.
struct FieldState {
    size_t item = 0;   // menu: the item under the bar (0-based)
    long top = 1;      // memo: the line shown in the area's first row
};

struct OpenScreen {
    ScreenId id = 0;
    uint64_t serial = 0;        // unique to this opening
    const DeclaredScreen* declared = nullptr;
    int row = 1, col = 1;       // screen position of the top-left corner
    size_t owner = 0;           // the procedure depth that owns it; 0: global
    SavedRect below;            // what the screen covers
    std::vector<FieldState> state;

    // The field loop's place.  `current` is the field being processed
    // (what FIELD gives: the field the loop waits in, or the one that
    // completed or was left by an alert key); `start` is where the next
    // ACCEPT begins, and the cursor stands there between ACCEPTs.  Both
    // are 0 on a screen with no field to enter.
    int current = 0;
    int start = 0;
    bool completeThrough = false;
    int lastMenu = 0;           // the menu field the loop last stood in

    const ScreenDecl& decl() const { return declared->decl; }
    int fieldCount() const { return int(declared->decl.fields.size()); }
    bool isField(int n) const { return n >= 1 && n <= fieldCount(); }
    const FieldDecl& field(int n) const { return declared->decl.fields[size_t(n - 1)]; }
    const Picture& picture(int n) const { return *declared->pictures[size_t(n - 1)]; }
    uint8_t attrOf(int n) const;
    uint8_t barAttrOf(int n) const;

    Rect rect() const { return {row, col, decl().height, decl().width}; }
    // The field's place as queries report it: a pause field is one row
    // high and zero wide; a menu spans its items.
    Rect fieldRect(int n) const;
    // The cells a field covers for finding the field under the cursor: a
    // pause field covers the one cell the cursor sits on, an entry field
    // also the cell after its end (where the cursor is once it is full).
    Rect area(int n) const;
    // Where the cursor stands for field `n` (a menu: its bar's first cell).
    void cursorCell(int n, int& r, int& c) const;

    bool enterable(int n) const { return isField(n) && field(n).kind != FieldKind::Display; }
    int firstEnterable() const { return enterableFrom(1); }
    // The first field to enter at `n` or after it, wrapping past the last
    // field to the first; 0 when there is none.
    int enterableFrom(int n) const;
    // The next field to enter after `n`, wrapping (n itself when it is
    // the only one).
    int nextEnterable(int n) const { return enterableFrom(n >= fieldCount() ? 1 : n + 1); }
    // The field to enter before `n`; 0 at the first.
    int previousEnterable(int n) const;
};

}  // namespace rt
