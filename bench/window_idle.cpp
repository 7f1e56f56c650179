// What the window costs while the program is idle: starts the built
// editdem in the window on a virtual X display made here, twice: the key
// test (--window --keytest), and the demo itself on a data directory of
// its own, with the floating arrow, walked into the full-screen editor,
// where the cursor is shown and blinks.  For each it reports, as seen from
// outside the process (all its threads):
//   - the time from start to the window being shown;
//   - while idle for SECONDS with the window shown: CPU time (utime +
//     stime of /proc/PID/stat) and wake-ups per second (voluntary context
//     switches of every thread, /proc/PID/task/*/status);
//   - while a key is typed every 100 ms: CPU and wake-ups per key.
// Goal while idle: no measurable CPU and at most a couple of wake-ups a
// second.  A blinking cursor adds a redraw at each of its phase changes;
// for the demo the idle time is measured again once the cursor rests
// (blink_phase.h).
//
//     bench_window_idle [BINARY] [SECONDS]
//
// BINARY defaults to $EDITDEM_BINARY, then ./build/editdem; SECONDS to 5.
#include <dirent.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/render/blink_phase.h"
#include "process_usage.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

using bench::Usage;
using bench::usageOf;

struct Run {
    const char* title;
    std::vector<std::string> args;
    std::vector<std::vector<std::string>> steps;   // xdotool steps before the idle time
    std::vector<std::string> typed;                // xdotool key for each typed key
    std::vector<std::string> leave;                // xdotool keys that end the program
    bool cursorRests = false;                      // measure idle again once the cursor rests
};

bool measure(xvfb::Display& display, const std::string& binary, const Run& run, int seconds) {
    const auto start = xvfb::Clock::now();
    std::vector<std::string> argv = {binary, "--window"};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    xvfb::Child editdem(argv, {display.env(), "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
    const auto id = xvfb::findWindow(display, "editdem", 10s);
    if (!id) {
        std::printf("%s: no window appeared\n", run.title);
        return false;
    }
    std::printf("%s\n", run.title);
    std::printf("  window shown after            %8.0f ms\n",
                std::chrono::duration<double, std::milli>(xvfb::Clock::now() - start).count());
    display.run({"xdotool", "windowfocus", "--sync", *id});
    std::this_thread::sleep_for(500ms);
    for (const std::vector<std::string>& step : run.steps) {
        display.run(step);
        std::this_thread::sleep_for(300ms);
    }
    const auto lastInput = xvfb::Clock::now();
    std::this_thread::sleep_for(500ms);

    const Usage before = usageOf(editdem.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Usage idle = usageOf(editdem.pid()) - before;
    std::printf("  idle %d s: CPU                %8.3f s   (%.2f %%)\n", seconds, idle.cpuSeconds,
                100.0 * idle.cpuSeconds / seconds);
    std::printf("  idle: wake-ups                %8.1f a second\n", double(idle.wakeUps) / seconds);
    if (run.cursorRests) {
        // The cursor stops blinking kCursorBlinkUs after the last input.
        const auto rested = lastInput + std::chrono::microseconds(render::kCursorBlinkUs) + 500ms;
        if (xvfb::Clock::now() < rested) std::this_thread::sleep_until(rested);
        const Usage from = usageOf(editdem.pid());
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const Usage resting = usageOf(editdem.pid()) - from;
        std::printf("  cursor resting: CPU           %8.3f s   (%.2f %%)\n", resting.cpuSeconds,
                    100.0 * resting.cpuSeconds / seconds);
        std::printf("  cursor resting: wake-ups      %8.1f a second\n", double(resting.wakeUps) / seconds);
    }

    constexpr int kKeys = 20;
    const Usage typingStart = usageOf(editdem.pid());
    for (int i = 0; i < kKeys; ++i) {
        display.run(run.typed);
        std::this_thread::sleep_for(100ms);
    }
    const Usage typing = usageOf(editdem.pid()) - typingStart;
    std::printf("  typing: CPU per key           %8.2f ms\n", 1000.0 * typing.cpuSeconds / kKeys);
    std::printf("  typing: wake-ups per key      %8.1f\n", double(typing.wakeUps) / kKeys);

    display.run(run.leave);
    const auto status = editdem.wait(10s);
    std::printf("  exit status at the end        %8s\n", status ? std::to_string(*status).c_str() : "none (killed)");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = argc > 1 ? argv[1] : "";
    if (binary.empty()) binary = std::getenv("EDITDEM_BINARY") ? std::getenv("EDITDEM_BINARY") : "./build/editdem";
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    std::string why;
    auto display = xvfb::Display::start(1024, 768, why);
    if (!display) {
        std::printf("window idle: not measured, no virtual display: %s\n", why.c_str());
        return 0;
    }
    const Run keytest{"window idle: the key test (--window --keytest on Xvfb)",
                      {"--keytest"},
                      {},
                      {"xdotool", "key", "a"},
                      {"xdotool", "key", "Escape", "Escape"},
                      false};
    if (!measure(*display, binary, keytest, seconds)) return 1;

    // The demo on a fresh data directory: the pointer test (Enter keeps the
    // arrow), the demo menu, Down Down Enter into the full-screen editor.
    std::string dataDir = std::filesystem::temp_directory_path() / "editdem-bench-XXXXXX";
    if (!::mkdtemp(dataDir.data())) return 1;
    const Run demo{"window idle: the demo's full-screen editor, the arrow on and the cursor blinking",
                   {"--data-dir", dataDir},
                   {{"xdotool", "key", "Return"}, {"xdotool", "key", "Down", "Down", "Return"}},
                   {"xdotool", "key", "a"},
                   {"xdotool", "key", "ctrl+Escape", "ctrl+Escape"},
                   true};
    const bool ok = measure(*display, binary, demo, seconds);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return ok ? 0 : 1;
}
