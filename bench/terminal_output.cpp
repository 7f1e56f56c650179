// How many bytes the terminal renderer writes: a full 80 x 25 frame and a
// one-cell change, in 16-colour and true-colour modes, for a screen like
// the program's (a framed window on a backdrop) and for the worst case
// (every cell a colour of its own).
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/terminal/screen_renderer.h"

namespace {

using terminal::ColorMode;
using terminal::RendererOptions;
using terminal::ScreenRenderer;

constexpr int kCols = 80, kRows = 25;

std::vector<uint8_t> typicalScreen() {
    std::vector<uint8_t> cells(kCols * kRows * 2);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            uint8_t ch = 0xB0, attr = 0x17;                       // shaded backdrop
            if (r >= 4 && r <= 20 && c >= 10 && c <= 69) {
                const bool edge = r == 4 || r == 20 || c == 10 || c == 69;
                ch = edge ? 0xCD : uint8_t('a' + (r * 7 + c) % 26);
                attr = edge ? 0x1F : 0x70;                        // white frame, black on grey text
            }
            if (r == 0) ch = ' ', attr = 0x30;                    // menu bar
            cells[(r * kCols + c) * 2] = ch;
            cells[(r * kCols + c) * 2 + 1] = attr;
        }
    return cells;
}

std::vector<uint8_t> worstScreen() {
    std::vector<uint8_t> cells(kCols * kRows * 2);
    for (int i = 0; i < kCols * kRows; ++i) {
        cells[i * 2] = uint8_t(0xB0 + i % 3);
        cells[i * 2 + 1] = uint8_t(i * 37 % 128);
    }
    return cells;
}

void measure(const char* name, std::vector<uint8_t> cells, ColorMode mode) {
    ScreenRenderer renderer(RendererOptions{mode, terminal::CursorStyle::Decscusr, true});
    renderer.setTerminalSize(kCols, kRows);
    vpc::ScreenView view;
    view.cells = cells.data();
    view.cursorRow = 10;
    view.cursorCol = 20;

    std::string full;
    const auto t0 = std::chrono::steady_clock::now();
    renderer.render(view, full);
    const auto t1 = std::chrono::steady_clock::now();

    cells[(12 * kCols + 40) * 2] = 'Z';
    std::string one;
    renderer.render(view, one);

    // The cost of comparing an unchanged screen, the common case.
    constexpr int kRepeats = 1000;
    std::string none;
    const auto t2 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) renderer.render(view, none);
    const auto t3 = std::chrono::steady_clock::now();

    const double fullUs = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double idleUs = std::chrono::duration<double, std::micro>(t3 - t2).count() / kRepeats;
    std::printf("%-8s %-10s full frame %6zu bytes (%7.1f us)   one cell %3zu bytes   unchanged %zu bytes (%5.1f us)\n",
                name, mode == ColorMode::TrueColor ? "truecolor" : "16-colour", full.size(), fullUs, one.size(),
                none.size(), idleUs);
}

}  // namespace

int main() {
    for (ColorMode mode : {ColorMode::Ansi16, ColorMode::TrueColor}) {
        measure("typical", typicalScreen(), mode);
        measure("worst", worstScreen(), mode);
    }
    return 0;
}
