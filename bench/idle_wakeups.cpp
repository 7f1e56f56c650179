// What an idle screen costs: runs the key test headless for N virtual
// seconds without input and reports how often the machine asked the
// frontend to wait (wake-ups per virtual second), the CPU time used and
// the real time until the first frame was shown.
//
//     bench_idle_wakeups [SECONDS]      (default 600)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <sstream>

#include "app/keytest.h"
#include "frontend/headless/headless_frontend.h"
#include "platform/pc/pc.h"

namespace {

using Steady = std::chrono::steady_clock;

// Notes when the first screen is shown.
class TimedFrontend : public headless::HeadlessFrontend {
public:
    using HeadlessFrontend::HeadlessFrontend;
    void present(const vpc::ScreenView& screen) override {
        if (!firstFrame) firstFrame = Steady::now();
        HeadlessFrontend::present(screen);
    }
    std::optional<Steady::time_point> firstFrame;
};

}  // namespace

int main(int argc, char** argv) {
    long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600;
    if (seconds <= 0 || seconds > 86400) {
        std::fprintf(stderr, "usage: bench_idle_wakeups [SECONDS 1-86400]\n");
        return 2;
    }
    headless::ParseResult parsed = headless::parseScript("wait " + std::to_string(seconds));
    std::ostringstream screens, messages;
    TimedFrontend fe(parsed.script, headless::HeadlessOptions{}, screens, messages);

    Steady::time_point start = Steady::now();
    std::clock_t cpu0 = std::clock();
    std::unique_ptr<vpc::Pc> pc;
    int status = fe.run(
        [&] {
            pc = std::make_unique<vpc::Pc>(fe, vpc::Settings{});
            return app::runKeytest(pc->machine());
        },
        [&] { pc->machine().present(); });
    double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    double real = std::chrono::duration<double>(Steady::now() - start).count();

    if (status != headless::kPassed) {
        std::fprintf(stderr, "the run failed with status %d:\n%s", status, messages.str().c_str());
        return 1;
    }
    const auto& s = fe.stats();
    std::printf("idle key test, %ld virtual seconds\n", seconds);
    std::printf("  waits          %llu (%.2f per virtual second)\n", (unsigned long long)s.waits,
                double(s.waits) / double(seconds));
    std::printf("  polls          %llu\n", (unsigned long long)s.polls);
    std::printf("  screens shown  %llu\n", (unsigned long long)s.presents);
    std::printf("  CPU time       %.3f s (%.1f us per virtual second)\n", cpu, cpu * 1e6 / double(seconds));
    std::printf("  real time      %.3f s\n", real);
    if (fe.firstFrame)
        std::printf("  first frame    %.2f ms after start\n",
                    std::chrono::duration<double, std::milli>(*fe.firstFrame - start).count());
    return 0;
}
