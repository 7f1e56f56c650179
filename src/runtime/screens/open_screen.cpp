// Checking declarations and the geometry and order of an open screen's
// fields; see open_screen.h.
#include "runtime/screens/open_screen.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rt {

namespace {

// Checks a declaration once and then answers questions about an open screen's geometry, colours
// and field order from the result. declareScreen fills in what the declaration leaves open and
// throws through refuse at the first fault, where field 0 stands for the screen itself.
// OpenScreen's methods rely on those checks: they use pictures and a menu's first item without
// testing for them again. They take 1-based field numbers and turn window positions into screen
// positions by adding the window's corner and subtracting 1.
[[noreturn]] void refuse(size_t field, const std::string& why) {
    throw std::invalid_argument(field ? "screen field " + std::to_string(field) + ": " + why : "screen: " + why);
}

// Whether `height` rows by `width` columns at `row`, `col` (from 1) lie
// inside a window of `d`'s size.  Everything a screen draws must: opening
// saves only the window's cells, so anything beyond would stay on the
// screen after it closes.
bool inside(const ScreenDecl& d, int row, int col, int height, int width) {
    // The last cell is start + size - 1: in a window 80 wide, 5 characters at column 76 end at 80
    // and fit, while at column 77 they end at 81 and do not.
    return row >= 1 && col >= 1 && height >= 0 && width >= 0 && row + height - 1 <= d.height &&
           col + width - 1 <= d.width;
}

}  // namespace

DeclaredScreen declareScreen(ScreenDecl d) {
    if (d.height < 1 || d.width < 1 || d.height > TextScreen::kRows || d.width > TextScreen::kCols)
        refuse(0, "size " + std::to_string(d.height) + " x " + std::to_string(d.width));
    // A row or column of 0 asks for centring, so its end is not tested; the size check above
    // already ensures that a centred window fits. On 25 rows, row 20 with height 7 would end at 26
    // and is refused.
    if (d.row < 0 || d.col < 0 || (d.row && d.row + d.height - 1 > TextScreen::kRows) ||
        (d.col && d.col + d.width - 1 > TextScreen::kCols))
        refuse(0, "place " + std::to_string(d.row) + ", " + std::to_string(d.col) + " puts it off the screen");
    for (const ScreenText& t : d.texts)
        if (!inside(d, t.row, t.col, 1, int(t.text.size()))) refuse(0, "text \"" + t.text + "\" beyond the window");
    for (const ScreenBox& b : d.boxes)
        if (b.height < 1 || b.width < 1 || !inside(d, b.row, b.col, b.height, b.width))
            refuse(0, "a box beyond the window");
    DeclaredScreen out;
    for (size_t i = 0; i < d.fields.size(); ++i) {
        FieldDecl& f = d.fields[i];
        std::optional<Picture> pic;
        switch (f.kind) {
            case FieldKind::Entry:
            case FieldKind::Display:
                // A string variable declared without a picture gets one from its size, so size 20
                // becomes "@S20". f refers into d, so the derived picture is kept in the
                // declaration. Other kinds of variable stay without one, and the parse below
                // refuses them.
                if (f.picture.empty() && f.var && f.var->kind == bind::Kind::String)
                    f.picture = "@S" + std::to_string(f.var->size);
                pic = Picture::parse(f.picture);
                if (!pic) refuse(i + 1, "picture \"" + f.picture + "\"");
                if (f.kind == FieldKind::Display && !f.var) refuse(i + 1, "a display field needs its variable");
                break;
            case FieldKind::Menu:
                if (f.items.empty()) refuse(i + 1, "a menu needs items");
                for (const MenuItem& it : f.items)
                    if (it.text.empty()) refuse(i + 1, "a menu item needs its text");
                // Whatever place the menu was given is replaced by its first item's; the check for
                // empty items must come before this.
                f.row = f.items.front().row;
                f.col = f.items.front().col;
                break;
            case FieldKind::Memo:
                if (!f.lines || f.height < 1 || f.width < 1) refuse(i + 1, "a memo area needs its lines and size");
                if (f.lines->first.kind != bind::Kind::String) refuse(i + 1, "memo lines are strings");
                break;
            case FieldKind::Pause: break;
        }
        // Kinds without a picture push an empty optional, which keeps pictures parallel to fields:
        // picture(n) reads entry n - 1.
        out.pictures.push_back(pic);
        bool fits = true;
        switch (f.kind) {
            // A pause field reports zero width but must still have one cell inside the window for
            // the cursor.
            case FieldKind::Pause: fits = inside(d, f.row, f.col, 1, 1); break;
            case FieldKind::Entry:
            // pic holds a value here, because the first switch refused any entry or display field
            // whose picture did not parse.
            case FieldKind::Display: fits = inside(d, f.row, f.col, 1, pic->width); break;
            case FieldKind::Memo: fits = inside(d, f.row, f.col, f.height, f.width); break;
            case FieldKind::Menu:
                for (const MenuItem& it : f.items) fits = fits && inside(d, it.row, it.col, 1, int(it.text.size()));
                break;
        }
        if (!fits) refuse(i + 1, "beyond the window");
    }
    // The move waits until the loop is over, since the checks read d and f refers into its fields.
    out.decl = std::move(d);
    return out;
}

uint8_t OpenScreen::attrOf(int n) const { return field(n).attr.value_or(decl().attr); }

uint8_t OpenScreen::barAttrOf(int n) const {
    const uint8_t a = attrOf(n);
    // Swapping the two halves of the byte exchanges foreground and background: 0x07 gives 0x70 and
    // 0x1F gives 0xF1. The cast drops the bits that the shift pushes above the low eight.
    return field(n).barAttr.value_or(uint8_t((a << 4) | (a >> 4)));
}

Rect OpenScreen::fieldRect(int n) const {
    const FieldDecl& f = field(n);
    const int r = row + f.row - 1, c = col + f.col - 1;
    switch (f.kind) {
        case FieldKind::Pause: return {r, c, 1, 0};
        case FieldKind::Entry:
        case FieldKind::Display: return {r, c, 1, picture(n).width};
        case FieldKind::Memo: return {r, c, f.height, f.width};
        case FieldKind::Menu: break;
    }
    // A menu's rectangle is the smallest one around all its items, so it can include blank cells
    // between them. An item of 4 characters at column 10 reaches column 13.
    int top = f.items.front().row, left = f.items.front().col, bottom = top, right = left;
    for (const MenuItem& it : f.items) {
        top = std::min(top, it.row);
        left = std::min(left, it.col);
        bottom = std::max(bottom, it.row);
        right = std::max(right, it.col + int(it.text.size()) - 1);
    }
    return {row + top - 1, col + left - 1, bottom - top + 1, right - left + 1};
}

// Widening a pause field from 0 to 1 matters because Rect::contains can never be true for a zero
// width.
Rect OpenScreen::area(int n) const {
    Rect r = fieldRect(n);
    // An entry field's cursor may stand just after its last cell.
    if (field(n).kind == FieldKind::Entry || r.width == 0) r.width += 1;
    return r;
}

void OpenScreen::cursorCell(int n, int& r, int& c) const {
    const FieldDecl& f = field(n);
    if (f.kind == FieldKind::Menu) {
        // The bar's item lives in the run-time state, not in the declaration, so the cursor
        // follows the bar as it moves.
        const MenuItem& it = f.items[state[size_t(n - 1)].item];
        r = row + it.row - 1;
        c = col + it.col - 1;
        return;
    }
    r = row + f.row - 1;
    c = col + f.col - 1;
}

int OpenScreen::enterableFrom(int n) const {
    const int count = fieldCount();
    if (count == 0) return 0;
    if (n < 1 || n > count) n = 1;
    for (int k = 0; k < count; ++k) {
        // Visits each field once, starting with n itself: with 4 fields and n = 3 the order is 3,
        // 4, 1, 2.
        int f = (n - 1 + k) % count + 1;
        if (enterable(f)) return f;
    }
    return 0;
}

int OpenScreen::previousEnterable(int n) const {
    // A number past the end is cut to one after the last field, so the search then starts at the
    // last field. For n of 1 or less the loop does not run and the result is 0.
    for (int f = std::min(n, fieldCount() + 1) - 1; f >= 1; --f)
        if (enterable(f)) return f;
    return 0;
}

}  // namespace rt
