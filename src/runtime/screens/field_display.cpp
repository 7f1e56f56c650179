// Drawing screens and fields, and DISPLAY, UPDATE and ERASE of one field;
// see field_display.h.
#include "runtime/screens/field_display.h"

#include "binding/variable.h"
#include "runtime/screens/picture.h"

namespace rt {

namespace {

// Frame characters of code page 437: corners top-left, top-right,
// bottom-left, bottom-right, then the horizontal and vertical lines.
struct FrameChars {
    uint8_t tl, tr, bl, br, h, v;
};
constexpr FrameChars kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

// The position is given in screen coordinates, already worked out by the caller; from the box
// itself come just its size, its style and nothing of its own row and column.
void drawBox(TextScreen& ts, int row, int col, const ScreenBox& b, uint8_t attr) {
    const FrameChars& f = b.style == FrameStyle::Double ? kDouble : kSingle;
    const int bottom = row + b.height - 1, right = col + b.width - 1;
    // A box one row high is a plain line without corners. This is tested before the width, so a
    // box of one cell gets the horizontal character. The two early returns also keep the sizes
    // less 2 below from going negative.
    if (b.height == 1) {
        ts.fill(row, col, 1, b.width, Cell{f.h, attr});
        return;
    }
    if (b.width == 1) {
        ts.fill(row, col, b.height, 1, Cell{f.v, attr});
        return;
    }
    // The sides leave the corner cells free: at column 5 with width 10 the line covers columns 6
    // to 13, and the right corner stands at 14.
    ts.fill(row, col + 1, 1, b.width - 2, Cell{f.h, attr});
    ts.fill(bottom, col + 1, 1, b.width - 2, Cell{f.h, attr});
    ts.fill(row + 1, col, b.height - 2, 1, Cell{f.v, attr});
    ts.fill(row + 1, right, b.height - 2, 1, Cell{f.v, attr});
    ts.put(row, col, Cell{f.tl, attr});
    ts.put(row, right, Cell{f.tr, attr});
    ts.put(bottom, col, Cell{f.bl, attr});
    ts.put(bottom, right, Cell{f.br, attr});
}

// Clears the cells in the field's colours; the variable keeps its value.
void blankField(TextScreen& ts, const OpenScreen& s, int n) {
    const Rect r = s.fieldRect(n);
    ts.fill(r.row, r.col, r.height, r.width, Cell{' ', s.attrOf(n)});
}

void drawMemo(TextScreen& ts, const vpc::Memory& m, const OpenScreen& s, int n) {
    const FieldDecl& f = s.field(n);
    const Rect r = s.fieldRect(n);
    // Fields count from 1 but their states from 0. The top is the number of the memo line shown in
    // the first row, also counted from 1.
    const long top = s.state[size_t(n - 1)].top;
    for (int i = 0; i < f.height; ++i) {
        const long line = top + i;
        std::string text;
        if (line >= 1 && line <= long(f.lines->count)) text = bind::load(m, f.lines->at(line)).asString();
        // Cut or padded to the full width, so that nothing of the line shown there before remains.
        text.resize(size_t(f.width), ' ');
        ts.write(r.row + i, r.col, text, s.attrOf(n));
    }
}

}  // namespace

// Colours are dropped and trailing blanks kept, so the result is exactly as long as the width.
std::string shownText(const TextScreen& ts, int row, int col, int width) {
    std::string t;
    for (int k = 0; k < width; ++k) t.push_back(char(ts.cell(row, col + k).ch));
    return t;
}

// Draws the whole menu again, which also takes the bar off the item that had it before; callers
// just set the item and call this.
void drawMenu(TextScreen& ts, const OpenScreen& s, int n) {
    const FieldDecl& f = s.field(n);
    const size_t selected = s.state[size_t(n - 1)].item;
    for (size_t i = 0; i < f.items.size(); ++i) {
        const MenuItem& it = f.items[i];
        // Screen and item positions both count from 1, hence the 1 taken off: an item in row 3 of
        // a screen at row 5 is written in row 7.
        ts.write(s.row + it.row - 1, s.col + it.col - 1, it.text, i == selected ? s.barAttrOf(n) : s.attrOf(n));
    }
}

// The order decides what stays visible: the background first, then boxes, texts that may lie over
// a frame, and fields last. No variable is read here, so values appear through displayField.
void drawScreen(TextScreen& ts, const OpenScreen& s) {
    const ScreenDecl& d = s.decl();
    ts.fill(s.row, s.col, d.height, d.width, Cell{' ', d.attr});
    for (const ScreenBox& b : d.boxes) drawBox(ts, s.row + b.row - 1, s.col + b.col - 1, b, b.attr.value_or(d.attr));
    for (const ScreenText& t : d.texts) ts.write(s.row + t.row - 1, s.col + t.col - 1, t.text, t.attr.value_or(d.attr));
    for (int n = 1; n <= s.fieldCount(); ++n) {
        if (s.field(n).kind == FieldKind::Menu)
            drawMenu(ts, s, n);
        else
            blankField(ts, s, n);
    }
}

void displayField(TextScreen& ts, const vpc::Memory& m, OpenScreen& s, int n) {
    const FieldDecl& f = s.field(n);
    switch (f.kind) {
        case FieldKind::Entry:
        case FieldKind::Display:
            // Without a variable there is nothing to load, and the text shown in the field stays.
            if (f.var) {
                const Rect r = s.fieldRect(n);
                ts.write(r.row, r.col, s.picture(n).format(bind::load(m, *f.var)), s.attrOf(n));
            }
            break;
        case FieldKind::Menu:
            if (f.var) {
                const int64_t item = bind::load(m, *f.var).asInteger();
                // Variables count items from 1, the bar from 0. A number outside the menu, such as
                // 0 or 5 with four items, leaves the bar where it is.
                if (item >= 1 && item <= int64_t(f.items.size())) s.state[size_t(n - 1)].item = size_t(item - 1);
            }
            drawMenu(ts, s, n);
            break;
        case FieldKind::Memo: drawMemo(ts, m, s, n); break;
        case FieldKind::Pause: break;
    }
}

// True also when there is nothing to store, so false means a refused entry text and nothing else.
bool updateField(const TextScreen& ts, vpc::Memory& m, OpenScreen& s, int n) {
    const FieldDecl& f = s.field(n);
    if (!f.var) return true;
    if (f.kind == FieldKind::Menu) {
        bind::store(m, *f.var, bind::Value(int64_t(s.state[size_t(n - 1)].item + 1)));
        return true;
    }
    if (f.kind != FieldKind::Entry) return true;
    const Rect r = s.fieldRect(n);
    const std::optional<bind::Value> v = s.picture(n).valueOf(shownText(ts, r.row, r.col, r.width));
    // Both tests come before the store: the text may be no value of the picture, or a value that
    // does not fit the variable's kind.
    if (!v || !fitsKind(*v, f.var->kind)) return false;
    bind::store(m, *f.var, *v);
    return true;
}

void eraseField(TextScreen& ts, vpc::Memory& m, OpenScreen& s, int n) {
    const FieldDecl& f = s.field(n);
    switch (f.kind) {
        case FieldKind::Entry:
        case FieldKind::Display:
            if (f.var) bind::store(m, *f.var, bind::Value(std::string()));
            // Blanked directly, not redrawn through the picture, which would show the variable's
            // value formatted.
            blankField(ts, s, n);
            break;
        case FieldKind::Menu:
            // The variable gets 0, no item, while the bar goes to the first one. An updateField
            // after this would store 1.
            if (f.var) bind::store(m, *f.var, bind::Value(int64_t(0)));
            s.state[size_t(n - 1)].item = 0;
            drawMenu(ts, s, n);
            break;
        case FieldKind::Memo:
            // Runs over the whole memo, also the lines scrolled out of the area. The top line
            // stays as it is.
            for (long i = 1; i <= long(f.lines->count); ++i) bind::store(m, f.lines->at(i), bind::Value(std::string()));
            blankField(ts, s, n);
            break;
        case FieldKind::Pause: break;
    }
}

}  // namespace rt
