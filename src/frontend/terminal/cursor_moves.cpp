// Cursor moves; see cursor_moves.h.
#include "frontend/terminal/cursor_moves.h"

namespace terminal {

namespace {

// CSI n X, with n left out when it is 1 (the default of every relative
// move).
std::string relative(int n, char final) {
    std::string s = "\x1b[";
    if (n != 1) s += std::to_string(n);
    s += final;
    return s;
}

std::string absolute(int row, int col) {
    std::string s = "\x1b[";
    if (row > 0 || col > 0) s += std::to_string(row + 1);
    if (col > 0) s += ';' + std::to_string(col + 1);
    s += 'H';
    return s;
}

// Along a row from a known column.
std::string horizontal(int fromCol, int col) {
    if (col == fromCol) return "";
    if (col > fromCol) return relative(col - fromCol, 'C');
    // Up to three backspaces are shorter than CUB.
    if (fromCol - col <= 3) return std::string(size_t(fromCol - col), '\b');
    return relative(fromCol - col, 'D');
}

// To `col` from the row's left edge.
std::string fromLeftEdge(int col) { return col == 0 ? "\r" : "\r" + relative(col, 'C'); }

std::string vertical(int fromRow, int row) {
    if (row == fromRow) return "";
    return row > fromRow ? relative(row - fromRow, 'B') : relative(fromRow - row, 'A');
}

void consider(std::string candidate, std::string& best) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

void appendCursorMove(int fromRow, int fromCol, int row, int col, std::string& out) {
    if (row == fromRow && col == fromCol) return;
    std::string best = absolute(row, col);
    if (fromRow >= 0) {
        const std::string down = vertical(fromRow, row);
        if (fromCol >= 0) consider(down + horizontal(fromCol, col), best);
        consider(down + fromLeftEdge(col), best);
        if (row == fromRow + 1) consider("\r\n" + (col > 0 ? relative(col, 'C') : std::string()), best);
    }
    out += best;
}

}  // namespace terminal
