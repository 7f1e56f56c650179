// What the window costs while the program is idle: starts the built
// editdem with --window --keytest on a virtual X display made here and
// reports, as seen from outside the process (all its threads):
//   - the time from start to the window being shown;
//   - while idle for SECONDS with the window shown: CPU time (utime +
//     stime of /proc/PID/stat) and wake-ups per second (voluntary context
//     switches of every thread, /proc/PID/task/*/status);
//   - while a key is typed every 100 ms: CPU and wake-ups per key.
// Goal while idle: no measurable CPU and at most a couple of wake-ups a
// second.
//
//     bench_window_idle [BINARY] [SECONDS]
//
// BINARY defaults to $EDITDEM_BINARY, then ./build/editdem; SECONDS to 5.
#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "process_usage.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

using bench::Usage;
using bench::usageOf;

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
    const auto start = xvfb::Clock::now();
    xvfb::Child editdem({binary, "--window", "--keytest"}, {display->env(), "WAYLAND_DISPLAY="});
    const auto id = xvfb::findWindow(*display, "editdem", 10s);
    if (!id) {
        std::printf("window idle: no window appeared\n");
        return 1;
    }
    std::printf("window idle (%s --window --keytest on Xvfb)\n", binary.c_str());
    std::printf("  window shown after            %8.0f ms\n",
                std::chrono::duration<double, std::milli>(xvfb::Clock::now() - start).count());
    display->run({"xdotool", "windowfocus", "--sync", *id});
    std::this_thread::sleep_for(500ms);

    const Usage before = usageOf(editdem.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Usage idle = usageOf(editdem.pid()) - before;
    std::printf("  idle %d s: CPU                %8.3f s   (%.2f %%)\n", seconds, idle.cpuSeconds,
                100.0 * idle.cpuSeconds / seconds);
    std::printf("  idle: wake-ups                %8.1f a second\n", double(idle.wakeUps) / seconds);

    constexpr int kKeys = 20;
    const Usage typingStart = usageOf(editdem.pid());
    for (int i = 0; i < kKeys; ++i) {
        display->run({"xdotool", "key", "a"});
        std::this_thread::sleep_for(100ms);
    }
    const Usage typing = usageOf(editdem.pid()) - typingStart;
    std::printf("  typing: CPU per key           %8.2f ms\n", 1000.0 * typing.cpuSeconds / kKeys);
    std::printf("  typing: wake-ups per key      %8.1f\n", double(typing.wakeUps) / kKeys);

    display->run({"xdotool", "key", "Escape", "Escape"});
    const auto status = editdem.wait(10s);
    std::printf("  exit status after Esc Esc     %8s\n", status ? std::to_string(*status).c_str() : "none (killed)");
    return 0;
}
