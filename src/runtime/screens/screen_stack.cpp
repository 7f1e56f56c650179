// Opening and closing screens, their owners, and the field services of
// the current screen; see screen_stack.h.
#include "runtime/screens/screen_stack.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "runtime/runtime.h"
#include "runtime/screens/field_display.h"

namespace rt {

// Keeps the declared screens and the list of open ones, and runs the field services on the current
// screen. A declaration gets a 1-based handle; open saves the cells the screen will cover, draws
// it and appends it to the list, and closing gives those cells back, either to the display or to a
// later screen lying over them. attach connects this to the binder, so that a returning procedure
// closes the screens it owns. Field services report a missing screen or field through their
// result, not by throwing.
ScreenId ScreenStack::declare(ScreenDecl d) {
    // Each declaration has its own allocation, so the pointers held by open screens stay valid
    // while declared_ grows. A refused declaration throws before anything is added and uses up no
    // handle.
    declared_.push_back(std::make_unique<DeclaredScreen>(declareScreen(std::move(d))));
    return ScreenId(declared_.size());
}

const DeclaredScreen& ScreenStack::declared(ScreenId id) const {
    if (id < 1 || id > declared_.size()) throw std::invalid_argument("no screen " + std::to_string(id));
    return *declared_[id - 1];
}

static void placeOf(const ScreenDecl& d, const OpenOptions& o, int& row, int& col) {
    // The options win over the declaration, and a declared 0 centres: height 10 on 25 rows gives
    // (25 - 10) / 2 + 1 = 8, so rows 8 to 17.
    row = o.row.value_or(d.row ? d.row : (TextScreen::kRows - d.height) / 2 + 1);
    col = o.col.value_or(d.col ? d.col : (TextScreen::kCols - d.width) / 2 + 1);
}

void ScreenStack::open(ScreenId id, const OpenOptions& options) {
    // The lookup comes first, so an unknown id throws before anything is closed.
    const DeclaredScreen& d = declared(id);
    // A screen is open at most once. The old opening must go before the save below, or its own
    // picture would be saved as what lies underneath.
    close(id);
    auto s = std::make_unique<OpenScreen>();
    s->id = id;
    s->serial = nextSerial_++;
    s->declared = &d;
    placeOf(d.decl, options, s->row, s->col);
    const size_t depth = rt_.binder().depth();
    // An owner deeper than the present call is cut to the present depth; 0 stays 0 and makes the
    // screen global.
    s->owner = options.owner ? std::min(*options.owner, depth) : depth;
    // Must run before drawScreen, which overwrites these cells.
    s->below = rt_.screen().save(s->row, s->col, d.decl.height, d.decl.width);
    // One state per field has to exist before the cursor is placed, because cursorCell reads a
    // menu's item from it.
    s->state.resize(d.decl.fields.size());
    drawScreen(rt_.screen(), *s);
    s->current = s->start = s->firstEnterable();
    if (s->start) placeCursor(*s, s->start);
    open_.push_back(std::move(s));
}

// Works for a screen anywhere in the list, not just the last. With A below B, closing A changes
// the display only where B does not cover it; elsewhere B's saved cells take over A's, so closing
// B later restores what was there before A.
void ScreenStack::closeAt(size_t index) {
    const OpenScreen& s = *open_[index];
    TextScreen& ts = rt_.screen();
    const Rect r = s.rect();
    for (int row = r.row; row < r.row + r.height; ++row) {
        for (int col = r.col; col < r.col + r.width; ++col) {
            const Cell under = s.below.cells[size_t((row - r.row) * r.width + (col - r.col))];
            // The lowest screen above that covers the cell saved what this
            // one showed there; it takes what lay below instead.
            bool covered = false;
            for (size_t j = index + 1; j < open_.size() && !covered; ++j) {
                OpenScreen& above = *open_[j];
                const Rect a = above.rect();
                if (!a.contains(row, col)) continue;
                above.below.cells[size_t((row - a.row) * a.width + (col - a.col))] = under;
                covered = true;
            }
            if (!covered) ts.put(row, col, under);
        }
    }
    // Comes last because s refers to the screen that this destroys.
    open_.erase(open_.begin() + ptrdiff_t(index));
}

bool ScreenStack::close(ScreenId id) {
    // Counting down with the test before the decrement ends properly at index 0 and for an empty
    // list, although i is unsigned.
    for (size_t i = open_.size(); i-- > 0;) {
        if (open_[i]->id != id) continue;
        closeAt(i);
        // The cursor returns to the field where the screen now current would start, if it has one
        // to enter.
        if (OpenScreen* top = current(); top && top->start) placeCursor(*top, top->start);
        return true;
    }
    return false;
}

void ScreenStack::closeAll() {
    while (!open_.empty()) closeAt(open_.size() - 1);
}

bool ScreenStack::isOpen(ScreenId id) const {
    return std::any_of(open_.begin(), open_.end(), [id](const auto& s) { return s->id == id; });
}

void ScreenStack::procedureReturned(size_t depth) noexcept {
    // This runs while the binder unwinds a call, possibly for an exception
    // already in flight: a fault here must not end the process.  Writing
    // text memory and the cursor cannot fail on a working machine.
    try {
        bool closed = false;
        // Going from the end down keeps the remaining indexes valid while closeAt erases entries.
        for (size_t i = open_.size(); i-- > 0;) {
            // Global screens stay, and so do those of callers still running: when depth 3 returns,
            // owners 3 and deeper are closed, 1 and 2 are kept.
            if (open_[i]->owner == 0 || open_[i]->owner < depth) continue;
            closeAt(i);
            closed = true;
        }
        // The cursor is left alone when this return closed nothing.
        if (OpenScreen* top = current(); closed && top && top->start) placeCursor(*top, top->start);
    } catch (...) {
    }
}

void ScreenStack::attach() {
    // The hook holds this object's address, so the object must not move or be destroyed while the
    // binder can still call it.
    rt_.binder().setReturnHook([this](size_t depth) { procedureReturned(depth); });
}

// A serial names one opening, not a screen: after a close and reopen the old serial finds nothing,
// even though the id is open again.
OpenScreen* ScreenStack::find(uint64_t serial) {
    for (auto& s : open_)
        if (s->serial == serial) return s.get();
    return nullptr;
}

// Id 0 means the current screen. An open screen gives its real place, including any options used
// to open it; a closed one gives the place it would take without options.
std::optional<Rect> ScreenStack::screenRect(ScreenId id) const {
    if (id == 0) {
        const OpenScreen* s = current();
        return s ? std::optional<Rect>(s->rect()) : std::nullopt;
    }
    for (const auto& s : open_)
        if (s->id == id) return s->rect();
    if (id < 1 || id > declared_.size()) return std::nullopt;
    const ScreenDecl& d = declared_[id - 1]->decl;
    Rect r{0, 0, d.height, d.width};
    placeOf(d, {}, r.row, r.col);
    return r;
}

int ScreenStack::fieldCount() const {
    const OpenScreen* s = current();
    return s ? s->fieldCount() : 0;
}

std::optional<Rect> ScreenStack::fieldRect(int n) const {
    const OpenScreen* s = current();
    if (!s || !s->isField(n)) return std::nullopt;
    return s->fieldRect(n);
}

FieldKind ScreenStack::fieldKind(int n) const {
    const OpenScreen* s = current();
    // Pause is also the answer when there is no such field, so a caller that must tell the two
    // apart has to check the number first.
    return s && s->isField(n) ? s->field(n).kind : FieldKind::Pause;
}

int ScreenStack::menuItem(int n) const {
    const OpenScreen* s = current();
    if (!s || !s->isField(n) || s->field(n).kind != FieldKind::Menu) return 0;
    // Items are counted from 0 inside and from 1 outside, which leaves 0 to mean no menu.
    return int(s->state[size_t(n - 1)].item) + 1;
}

Cell ScreenStack::cellAt(int row, int col) const { return rt_.screen().cell(row, col); }

template <typename Op>
bool ScreenStack::forRange(int first, int last, Op op) {
    OpenScreen* s = current();
    if (!s) return false;
    // A range that is partly outside still has its valid fields processed, but the result is
    // false: 0 to 3 handles fields 1 to 3 and reports failure.
    bool ok = first >= 1 && last <= s->fieldCount() && first <= last;
    // op stands before ok in the condition, so the later fields are still processed after one has
    // failed.
    for (int n = std::max(1, first); n <= std::min(last, s->fieldCount()); ++n) ok = op(*s, n) && ok;
    return ok;
}

bool ScreenStack::display(int first, int last) {
    return forRange(first, last, [this](OpenScreen& s, int n) {
        displayField(rt_.screen(), rt_.memory(), s, n);
        return true;
    });
}

bool ScreenStack::update(int first, int last) {
    return forRange(first, last, [this](OpenScreen& s, int n) { return updateField(rt_.screen(), rt_.memory(), s, n); });
}

bool ScreenStack::erase(int first, int last) {
    return forRange(first, last, [this](OpenScreen& s, int n) {
        eraseField(rt_.screen(), rt_.memory(), s, n);
        return true;
    });
}

bool ScreenStack::setMemoTop(int n, long line) {
    OpenScreen* s = current();
    if (!s || !s->isField(n) || s->field(n).kind != FieldKind::Memo || line < 1) return false;
    // Only records the line; nothing is redrawn here, and no upper limit is applied.
    s->state[size_t(n - 1)].top = line;
    return true;
}

long ScreenStack::memoTop(int n) const {
    const OpenScreen* s = current();
    if (!s || !s->isField(n) || s->field(n).kind != FieldKind::Memo) return 0;
    return s->state[size_t(n - 1)].top;
}

std::optional<bind::ArrayRef> ScreenStack::memoLines(int n) const {
    const OpenScreen* s = current();
    if (!s || !s->isField(n)) return std::nullopt;
    return s->field(n).lines;
}

// n must be a real field, since cursorCell does not check it; callers test start for 0 first.
void ScreenStack::placeCursor(const OpenScreen& s, int n) {
    int r = 0, c = 0;
    s.cursorCell(n, r, c);
    rt_.screen().setCursor(r, c);
}

}  // namespace rt
