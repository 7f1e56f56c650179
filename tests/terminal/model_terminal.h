// A model of the terminal the renderer writes to, for the tests: it takes
// the bytes and keeps what each cell shows (its UTF-8 glyph and the SGR
// state it was written in), so a test can compare what two byte streams
// leave on the screen.
//
// It knows what the renderer sends: CUP, CUU, CUD, CUF, CUB, CR, LF, BS,
// ICH, DCH, IL, DL, ECH (in the background in force), DECSTBM,
// DECSC/DECRC, SGR, ED 2, and ignores the mode
// and cursor-shape sequences.  Cells opened by ICH, DCH, IL and DL, and
// the cleared screen, hold the glyph "?" so that a renderer relying on
// how a terminal fills them would show it.  Autowrap is off, as the
// frontend sets it: a character at the last column stays there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace terminal::testing {

class ModelTerminal {
public:
    // The colours and renditions SGR set: an ANSI colour number (30-37,
    // 90-97; 40-47, 100-107) or 1000000 + RGB, -1 for the default.
    struct Style {
        int fg = -1, bg = -1;
        bool blink = false, underline = false;
        bool operator==(const Style&) const = default;
    };
    struct Cell {
        std::string glyph = "?";
        Style style;
        bool operator==(const Cell&) const = default;
        // Looks the same: a blank without underline shows only its
        // background.
        bool looksLike(const Cell& o) const {
            if (glyph != o.glyph) return false;
            if (glyph == " " && !style.underline && !o.style.underline) return style.bg == o.style.bg;
            return style == o.style;
        }
    };

    ModelTerminal(int cols, int rows) : cols_(cols), rows_(rows), cells_(size_t(cols * rows)), bottom_(rows - 1) {}

    void feed(std::string_view bytes) {
        for (size_t i = 0; i < bytes.size();) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                i = escape(bytes, i);
            } else if (b == '\r') {
                col_ = 0;
                ++i;
            } else if (b == '\n') {
                ASSERT_LT(row_, bottom_) << "a line feed at the bottom would scroll";
                ++row_;
                ++i;
            } else if (b == '\b') {
                col_ = std::max(0, col_ - 1);
                ++i;
            } else {
                ASSERT_GE(b, 0x20) << "control byte " << int(b);
                size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                ASSERT_LT(row_, rows_);
                cell(row_, col_) = Cell{std::string(bytes.substr(i, n)), sgr_};
                if (col_ < cols_ - 1) ++col_;
                i += n;
            }
        }
    }

    const Cell& at(int row, int col) const { return cells_[size_t(row * cols_ + col)]; }
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < cols_; ++c) s += at(r, c).glyph;
        return s;
    }

private:
    Cell& cell(int row, int col) { return cells_[size_t(row * cols_ + col)]; }

    // One escape sequence from bytes[i] (the ESC); where the next begins.
    size_t escape(std::string_view bytes, size_t i) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '7') {
            saved_ = {row_, col_, sgr_};
            return i + 2;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == '8') {
            row_ = saved_.row;
            col_ = saved_.col;
            sgr_ = saved_.sgr;
            return i + 2;
        }
        EXPECT_EQ(bytes.substr(i, 2), "\x1b[") << "unknown escape";
        size_t j = i + 2;
        std::string params;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) params += bytes[j++];
        EXPECT_LT(j, bytes.size()) << "unfinished sequence";
        if (j >= bytes.size()) return j;
        csi(params, bytes[j]);
        return j + 1;
    }

    static int number(const std::string& params, size_t index, int otherwise) {
        size_t start = 0;
        for (size_t n = 0; n < index; ++n) {
            start = params.find(';', start);
            if (start == std::string::npos) return otherwise;
            ++start;
        }
        const std::string field = params.substr(start, params.find(';', start) - start);
        return field.empty() ? otherwise : std::stoi(field);
    }

    void csi(const std::string& params, char final) {
        const bool privateMode = !params.empty() && (params[0] == '?' || params.back() == ' ');
        if (privateMode) return;   // modes and the cursor's shape
        const int n = number(params, 0, 1);
        switch (final) {
            case 'H': row_ = number(params, 0, 1) - 1; col_ = number(params, 1, 1) - 1; break;
            case 'A': row_ = std::max(0, row_ - n); break;
            case 'B': row_ = std::min(rows_ - 1, row_ + n); break;
            case 'C': col_ = std::min(cols_ - 1, col_ + n); break;
            case 'D': col_ = std::max(0, col_ - n); break;
            case '@':
                for (int c = cols_ - 1; c >= col_; --c) cell(row_, c) = c - n >= col_ ? cell(row_, c - n) : Cell{};
                break;
            case 'X':   // erased in the background in force
                for (int c = col_; c < std::min(cols_, col_ + n); ++c) cell(row_, c) = Cell{" ", Style{-1, sgr_.bg}};
                break;
            case 'P':
                for (int c = col_; c < cols_; ++c) cell(row_, c) = c + n < cols_ ? cell(row_, c + n) : Cell{};
                break;
            case 'L':
            case 'M': {
                ASSERT_GE(row_, top_);
                ASSERT_LE(row_, bottom_);
                const int d = final == 'L' ? n : -n;
                std::vector<Cell> band;
                for (int r = row_; r <= bottom_; ++r)
                    for (int c = 0; c < cols_; ++c) band.push_back(cell(r, c));
                for (int r = row_; r <= bottom_; ++r) {
                    const int from = r - d;
                    for (int c = 0; c < cols_; ++c)
                        cell(r, c) = from >= row_ && from <= bottom_ ? band[size_t((from - row_) * cols_ + c)] : Cell{};
                }
                col_ = 0;
                break;
            }
            case 'r':
                top_ = number(params, 0, 1) - 1;
                bottom_ = number(params, 1, rows_) - 1;
                row_ = col_ = 0;
                break;
            case 'J': std::fill(cells_.begin(), cells_.end(), Cell{}); break;
            case 'm': sgr(params); break;
            default: ADD_FAILURE() << "unknown sequence final " << final;
        }
    }

    void sgr(const std::string& params) {
        std::vector<int> v;
        for (size_t start = 0;;) {
            const size_t end = params.find(';', start);
            const std::string field = params.substr(start, end - start);
            v.push_back(field.empty() ? 0 : std::stoi(field));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        for (size_t k = 0; k < v.size(); ++k) {
            const int p = v[k];
            if (p == 0) sgr_ = Style{};
            else if (p == 5 || p == 25) sgr_.blink = p == 5;
            else if (p == 4 || p == 24) sgr_.underline = p == 4;
            else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) sgr_.fg = p;
            else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) sgr_.bg = p;
            else if ((p == 38 || p == 48) && k + 4 < v.size() && v[k + 1] == 2) {
                (p == 38 ? sgr_.fg : sgr_.bg) = 1000000 + (v[k + 2] << 16 | v[k + 3] << 8 | v[k + 4]);
                k += 4;
            } else ADD_FAILURE() << "unknown SGR " << p;
        }
    }

    int cols_, rows_;
    std::vector<Cell> cells_;
    int row_ = 0, col_ = 0;
    int top_ = 0, bottom_;
    Style sgr_;
    struct Saved {
        int row = 0, col = 0;
        Style sgr;
    } saved_;
};

}  // namespace terminal::testing
