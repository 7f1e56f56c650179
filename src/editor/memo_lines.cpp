// The caller's line array; see memo_lines.h.
#include "editor/memo_lines.h"

#include <algorithm>

namespace editor {

std::string MemoLines::line(int i) const { return inside(i) ? lines_[i].str() : std::string(size_t(width()), ' '); }

void MemoLines::setLine(int i, std::string_view text) {
    if (inside(i)) lines_[i] = text;
}

void MemoLines::moveLines(int to, int from, int count) {
    if (to == from || !inside(to) || !inside(std::min(from, capacity()))) return;
    // The block and, when closing, the freed lines after it stay inside
    // the array: the caller's promise, checked again here.
    const int lastTouched = std::max(to, from) + count - 1;
    if (count < 0 || lastTouched > capacity()) return;
    if (count == 0 && to < from) {
        for (int i = to; i < from; ++i) setLine(i, "");
        return;
    }
    mover_(lines_[to], lines_[from], int32_t(count) * width());
}

}  // namespace editor
