// What a frame of the window costs: CPU time per frame for a change of
// every cell of the screen and for a pointer move (the arrow's work: four
// glyphs rewritten in font RAM and four cells), first for the text-mode
// renderer alone, then through the window frontend on a virtual X display
// (renderer, texture upload and presenting), when Xvfb can run here.
// Goal: under 1 ms of CPU per frame.
//
//     bench_window_frame [FRAMES]      (default 2000)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "frontend/render/text_mode_renderer.h"
#include "frontend/window/window_frontend.h"
#include "window/xvfb_session.h"

namespace {

double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// A VGA's 80 x 25 screen with a font RAM of distinct glyphs.
struct Screen {
    Screen() : cells(80 * 25 * 2), fontRam(0x10000) {
        for (size_t i = 0; i < fontRam.size(); ++i) fontRam[i] = uint8_t(i * 37 + (i >> 5));
        view.cells = cells.data();
        view.fontRam = fontRam.data();
        view.cursorVisible = false;
    }
    // Every cell changes: another character and attribute each frame.
    void changeAll(int frame) {
        for (size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = uint8_t(frame * 7 + i);
            cells[i + 1] = uint8_t(frame + i / 160);
        }
    }
    // The pointer moves a pixel: four glyphs of the arrow's codes rewritten, four cells changed.
    void movePointer(int frame) {
        static constexpr uint8_t kCodes[4] = {0xCF, 0xD0, 0xCE, 0xD8};
        const int col = 10 + (frame / 8) % 60, row = 5 + (frame / 128) % 15;
        for (int k = 0; k < 4; ++k) {
            uint8_t* g = fontRam.data() + size_t(kCodes[k]) * vpc::kFontGlyphStride;
            for (int line = 0; line < 16; ++line) g[line] = uint8_t((0xFF00u >> ((frame + line) % 8)) >> k);
            const size_t at = (size_t(row + k / 2) * 80 + size_t(col + k % 2)) * 2;
            cells[at] = kCodes[k];
        }
    }
    std::vector<uint8_t> cells, fontRam;
    vpc::ScreenView view;
};

struct Result {
    double medianUs = 0, worstUs = 0;
};

Result measure(int frames, const std::function<void(int)>& frame) {
    std::vector<double> us;
    us.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const double start = threadCpuUs();
        frame(i);
        us.push_back(threadCpuUs() - start);
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us.back()};
}

void report(const char* what, const Result& r) {
    std::printf("  %-44s median %8.1f us   worst %8.1f us   %s\n", what, r.medianUs, r.worstUs,
                r.medianUs < 1000 ? "(goal met)" : "(over the 1 ms goal)");
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    std::printf("window frame cost, CPU time per frame over %d frames\n", frames);

    Screen screen;
    render::TextModeRenderer renderer;
    report("renderer: every cell changes", measure(frames, [&](int i) {
               screen.changeAll(i);
               renderer.render(screen.view, render::BlinkPhase{});
           }));
    report("renderer: pointer moves one pixel", measure(frames, [&](int i) {
               screen.movePointer(i);
               renderer.render(screen.view, render::BlinkPhase{});
           }));

    std::string why;
    auto display = xvfb::Display::start(1024, 768, why);
    if (!display) {
        std::printf("  (the window itself is not measured: no virtual display: %s)\n", why.c_str());
        return 0;
    }
    setenv("DISPLAY", display->name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    auto opened = window::WindowFrontend::open(window::WindowOptions{});
    if (auto* error = std::get_if<std::string>(&opened)) {
        std::printf("  (the window itself is not measured: %s)\n", error->c_str());
        return 0;
    }
    auto& fe = *std::get<std::unique_ptr<window::WindowFrontend>>(opened);
    report("window: every cell changes", measure(frames / 4, [&](int i) {
               screen.changeAll(i);
               fe.present(screen.view);
           }));
    report("window: pointer moves one pixel", measure(frames, [&](int i) {
               screen.movePointer(i);
               fe.present(screen.view);
           }));
    report("window: nothing changed", measure(frames, [&](int) { fe.present(screen.view); }));
    return 0;
}
