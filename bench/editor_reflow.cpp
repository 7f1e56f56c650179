// What re-flowing a full memo costs: a 415 x 79 memo (the demo's
// full-screen view) filled with paragraphs of words, laid out between
// margins 1 and 79 as the Format command does it (every paragraph from
// line 1 to the end), and the worst case, one paragraph of every line,
// each the mean of many runs.  The algorithm runs on a memo in host
// memory, so the figures are the layout's own, without the line mover.
//
//     bench_editor_reflow
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/line_store.h"
#include "editor/reflow.h"
#include "editor/text_line.h"

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kWidth = 79, kLines = 415, kRuns = 50;

class HostLines : public editor::LineStore {
public:
    HostLines() : lines_(kLines, std::string(kWidth, ' ')) {}
    int width() const override { return kWidth; }
    int capacity() const override { return kLines; }
    std::string line(int i) const override {
        return i >= 1 && i <= kLines ? lines_[size_t(i - 1)] : std::string(kWidth, ' ');
    }
    void setLine(int i, std::string_view text) override {
        if (i < 1 || i > kLines) return;
        std::string s(text.substr(0, kWidth));
        s.resize(kWidth, ' ');
        lines_[size_t(i - 1)] = s;
    }
    void moveLines(int to, int from, int count) override {
        std::vector<std::string> block(lines_.begin() + (from - 1), lines_.begin() + (from - 1 + count));
        for (int k = 0; k < count; ++k) lines_[size_t(to - 1 + k)] = block[size_t(k)];
        for (int k = to + count; k < from + count; ++k) lines_[size_t(k - 1)] = std::string(kWidth, ' ');
    }

private:
    std::vector<std::string> lines_;
};

// Lines of words, a paragraph mark every `paragraph` lines (0: none but
// the last).
void fill(HostLines& lines, int paragraph) {
    const char* words[] = {"memo", "editor", "paragraph", "wraps", "between", "the", "margins.", "and"};
    for (int i = 1; i < kLines; ++i) {
        std::string l;
        for (int w = 0; l.size() < 60; ++w) l += std::string(words[(i + w) % 8]) + " ";
        if ((paragraph > 0 && i % paragraph == 0) || i == kLines - 1) l = editor::clipped(l) + editor::kHiddenMark;
        lines.setLine(i, l);
    }
}

double formatAll(int paragraph) {
    double total = 0;
    for (int run = 0; run < kRuns; ++run) {
        HostLines lines;
        fill(lines, paragraph);
        editor::ReflowState s;
        s.margins = {1, kWidth, 0};
        s.lineCount = kLines;
        const Steady::time_point start = Steady::now();
        for (int line = 1; line <= s.lineCount;) {
            const editor::ReflowResult r = editor::reflowParagraph(lines, line, s);
            line = std::max(line, r.nextLine) + 1;
        }
        total += std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    }
    return total / kRuns;
}

}  // namespace

int main() {
    std::printf("editor re-flow of a full %d x %d memo (mean of %d runs)\n", kLines, kWidth, kRuns);
    std::printf("  format, paragraphs of 5 lines   %8.3f ms\n", formatAll(5));
    std::printf("  format, one paragraph           %8.3f ms\n", formatAll(0));
    return 0;
}
