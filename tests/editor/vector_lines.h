// A memo held in a vector of strings, for the algorithm tests: the same
// contract as the caller's array in the PC's memory (lines outside the
// array read blank and are never written; a closing move blanks the freed
// lines), and every move is checked to stay inside the array.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/line_store.h"

namespace editor::test {

class VectorLines : public LineStore {
public:
    VectorLines(int width, int capacity, const std::vector<std::string>& text = {})
        : width_(width), lines_(size_t(capacity), std::string(size_t(width), ' ')) {
        for (size_t i = 0; i < text.size() && i < lines_.size(); ++i) setLine(int(i) + 1, text[i]);
    }
    int width() const override { return width_; }
    int capacity() const override { return int(lines_.size()); }
    std::string line(int i) const override {
        return i >= 1 && i <= capacity() ? lines_[size_t(i - 1)] : std::string(size_t(width_), ' ');
    }
    void setLine(int i, std::string_view text) override {
        if (i < 1 || i > capacity()) return;
        std::string s(text.substr(0, size_t(width_)));
        s.resize(size_t(width_), ' ');
        lines_[size_t(i - 1)] = s;
    }
    void moveLines(int to, int from, int count) override {
        const int last = std::max(to, from) + count - 1;
        EXPECT_TRUE(to >= 1 && from >= 1 && count >= 0 && last <= capacity())
            << "move of " << count << " lines from " << from << " to " << to << " outside 1.." << capacity();
        if (!(to >= 1 && from >= 1 && count >= 0 && last <= capacity())) return;
        std::vector<std::string> block(lines_.begin() + (from - 1), lines_.begin() + (from - 1 + count));
        for (int k = 0; k < count; ++k) lines_[size_t(to - 1 + k)] = block[size_t(k)];
        for (int k = to + count; k < from + count; ++k) lines_[size_t(k - 1)] = std::string(size_t(width_), ' ');
    }
    // The used text, clipped, one entry per line.
    std::vector<std::string> text(int count) const {
        std::vector<std::string> out;
        for (int i = 1; i <= count; ++i) {
            std::string l = line(i);
            while (!l.empty() && l.back() == ' ') l.pop_back();
            out.push_back(l);
        }
        return out;
    }

private:
    int width_;
    std::vector<std::string> lines_;
};

}  // namespace editor::test
