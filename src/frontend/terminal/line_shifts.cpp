// Row and cell shifts; see line_shifts.h.
#include "frontend/terminal/line_shifts.h"

#include <algorithm>

namespace terminal {

namespace {

// The farthest moves looked for: a line opened or closed, a page scrolled
// by a few lines; a word's worth of characters typed or deleted at once.
constexpr int kMaxRowShift = 3;
constexpr int kMaxCellShift = 8;
// What a shift's own bytes cost, in cells: a scroll region set and reset
// with the insert or delete and the moves around it (about 20 bytes), or
// one ICH or DCH (3 or 4).
constexpr int kRowShiftCost = 20;
constexpr int kCellShiftCost = 4;
// What cells written apart from the others cost beyond themselves: a
// move there (about 6 bytes), as many again when in colours of their own.
constexpr int kFarCellsCost = 6;

int rowDiff(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& target, int cols, int targetRow,
            int shownRow) {
    const uint32_t* t = target.data() + size_t(targetRow) * size_t(cols);
    const uint32_t* s = shown.data() + size_t(shownRow) * size_t(cols);
    int n = 0;
    for (int c = 0; c < cols; ++c) n += t[c] != s[c];
    return n;
}

// The run of `gain` (from `first` to `last`, inclusive) with the largest
// sum: [begin, end] and the sum, or a sum of 0 when none is positive.
struct Band {
    int begin = 0, end = -1, sum = 0;
};
Band bestBand(const std::vector<int>& gain, int first, int last) {
    Band best, cur{first, first - 1, 0};
    for (int r = first; r <= last; ++r) {
        if (cur.sum <= 0) cur = {r, r - 1, 0};
        cur.sum += gain[size_t(r)];
        cur.end = r;
        if (cur.sum > best.sum) best = cur;
    }
    return best;
}

}  // namespace

std::optional<RowShift> findRowShift(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& target,
                                     int cols, int rows) {
    std::vector<int> same(static_cast<size_t>(rows));
    int changed = 0;
    for (int r = 0; r < rows; ++r) {
        same[size_t(r)] = rowDiff(shown, target, cols, r, r);
        changed += same[size_t(r)];
    }
    // A shift saves at most the cells that changed.
    std::optional<RowShift> best;
    if (changed <= kRowShiftCost) return best;
    int bestSaving = kRowShiftCost;
    std::vector<int> gain(static_cast<size_t>(rows));
    for (int d = 1; d <= kMaxRowShift && d < rows; ++d) {
        for (const int dir : {1, -1}) {
            // Row r of the band shows what row r - d (down) or r + d (up)
            // showed; the d rows the move opens are written whole.
            const int first = dir > 0 ? d : 0, last = dir > 0 ? rows - 1 : rows - 1 - d;
            for (int r = first; r <= last; ++r)
                gain[size_t(r)] = same[size_t(r)] - rowDiff(shown, target, cols, r, r - dir * d);
            const Band band = bestBand(gain, first, last);
            if (band.sum <= 0) continue;
            const RowShift shift = dir > 0 ? RowShift{band.begin - d, band.end, d} : RowShift{band.begin, band.end + d, -d};
            const int openedFirst = dir > 0 ? shift.top : band.end + 1;
            int saving = band.sum;
            for (int r = openedFirst; r < openedFirst + d; ++r) saving -= cols - same[size_t(r)];
            if (saving > bestSaving) {
                bestSaving = saving;
                best = shift;
            }
        }
    }
    return best;
}

void applyRowShift(std::vector<uint32_t>& shown, int cols, const RowShift& shift, uint32_t unknown) {
    const size_t width = size_t(cols);
    auto row = [&](int r) { return shown.begin() + ptrdiff_t(size_t(r) * width); };
    const int d = shift.lines > 0 ? shift.lines : -shift.lines;
    if (shift.lines > 0) {
        std::copy_backward(row(shift.top), row(shift.bottom + 1 - d), row(shift.bottom + 1));
        std::fill(row(shift.top), row(shift.top + d), unknown);
    } else {
        std::copy(row(shift.top + d), row(shift.bottom + 1), row(shift.top));
        std::fill(row(shift.bottom + 1 - d), row(shift.bottom + 1), unknown);
    }
}

namespace {

// The cells written after [col, end) of a row moved by k (> 0 right, < 0
// left) with the rest of the row kept: the opened ones, and those that
// still differ; the count stops at `limit`, where it can no longer win.
int cellsAfterShift(const uint32_t* shown, const uint32_t* target, int col, int end, int k, int limit) {
    int n = k > 0 ? k : -k;
    if (k > 0) {
        for (int c = col + k; c < end && n < limit; ++c) n += target[c] != shown[c - k];
    } else {
        for (int c = col; c < end + k && n < limit; ++c) n += target[c] != shown[c - k];
    }
    return n;
}

}  // namespace

bool sameColoursByDefault(uint32_t a, uint32_t b) { return (a & ~0xFFu) == (b & ~0xFFu); }

std::optional<CellShift> findCellShift(const uint32_t* shown, const uint32_t* target, int cols,
                                       SameColours sameColours) {
    int col = 0;
    while (col < cols && shown[col] == target[col]) ++col;
    if (col >= cols) return std::nullopt;
    int unshifted = 0;
    for (int c = col; c < cols; ++c) unshifted += shown[c] != target[c];
    // The row's end that stays as it is (a scroll bar at the right edge):
    // a shift to the row's end moves it too, and its cells are written
    // again apart from the rest, with a move and likely colours of their
    // own; a second ICH or DCH can keep it in place instead.
    int keep = cols;
    while (keep > col && shown[keep - 1] == target[keep - 1]) --keep;
    std::optional<CellShift> best;
    int bestCost = unshifted - kCellShiftCost;
    auto take = [&](int k, int end, int cost) {
        if (cost >= bestCost) return;
        bestCost = cost;
        best = CellShift{col, k, end};
    };
    for (int k = 1; k <= kMaxCellShift && col + k < cols && k < bestCost; ++k) {
        for (const int dir : {1, -1}) {
            // To the row's end: what it moves of the kept end is written,
            // apart, and in colours of its own when they differ from the
            // row's at the shift.
            const int cells = cellsAfterShift(shown, target, col, cols, dir * k, bestCost);
            if (cells < bestCost) {
                int far = 0;
                for (int c = keep; c < cols; ++c) {
                    // Unchanged by the shift: moved onto an equal cell (not
                    // one the shift opens at col or pulls in at the end).
                    if (dir > 0 ? c >= col + k && target[c] == shown[c - k]
                                : c + k < cols && target[c] == shown[c + k])
                        continue;
                    far = std::max(far, sameColours(target[c], target[col]) ? kFarCellsCost : 2 * kFarCellsCost);
                }
                take(dir * k, cols, cells + far);
            }
            // Up to the kept end, with the second shift that holds it.
            constexpr int kHoldCost = kCellShiftCost + kFarCellsCost;
            if (keep < cols && keep > col + k)
                take(dir * k, keep, cellsAfterShift(shown, target, col, keep, dir * k, bestCost - kHoldCost) + kHoldCost);
        }
    }
    return best;
}

void applyCellShift(uint32_t* row, const CellShift& shift, uint32_t unknown) {
    const int k = shift.cells > 0 ? shift.cells : -shift.cells;
    if (shift.cells > 0) {
        std::copy_backward(row + shift.col, row + shift.end - k, row + shift.end);
        std::fill(row + shift.col, row + shift.col + k, unknown);
    } else {
        std::copy(row + shift.col + k, row + shift.end, row + shift.col);
        std::fill(row + shift.end - k, row + shift.end, unknown);
    }
}

}  // namespace terminal
