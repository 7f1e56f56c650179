// Moving a menu's selection bar; see menu_moves.h.
#include "runtime/screens/menu_moves.h"

#include <algorithm>
#include <cstdlib>

namespace rt {

namespace {

// The item on row `row` nearest to column `col` (the first of equals).
std::optional<size_t> nearestOnRow(const std::vector<MenuItem>& items, int row, int col) {
    std::optional<size_t> best;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].row != row) continue;
        if (!best || std::abs(items[i].col - col) < std::abs(items[*best].col - col)) best = i;
    }
    return best;
}

}  // namespace

std::optional<size_t> menuMove(const std::vector<MenuItem>& items, size_t from, MenuMove move) {
    const size_t n = items.size();
    if (n == 0 || from >= n) return std::nullopt;
    switch (move) {
        case MenuMove::Previous: return (from + n - 1) % n;
        case MenuMove::Next: return (from + 1) % n;
        case MenuMove::First: return 0;
        case MenuMove::Last: return n - 1;
        case MenuMove::Up:
        case MenuMove::Down: break;
    }
    const bool up = move == MenuMove::Up;
    const MenuItem& here = items[from];
    auto byRow = [](const MenuItem& a, const MenuItem& b) { return a.row < b.row; };
    const int top = std::min_element(items.begin(), items.end(), byRow)->row;
    const int bottom = std::max_element(items.begin(), items.end(), byRow)->row;
    if (top == bottom) return std::nullopt;

    // The closest row beyond this one in that direction, else the far end.
    std::optional<int> row;
    for (const MenuItem& it : items) {
        bool beyond = up ? it.row < here.row : it.row > here.row;
        if (beyond && (!row || (up ? it.row > *row : it.row < *row))) row = it.row;
    }
    return nearestOnRow(items, row.value_or(up ? bottom : top), here.col);
}

}  // namespace rt
