// What an idle screen costs, headless on virtual time, without input:
//   - the key test, which releases its time slice while it waits, for
//     SECONDS virtual seconds;
//   - a program that polls instead (keyboard, clock and mouse checks in a
//     loop, never releasing its time slice, with a resident timer hook as
//     a mouse library has), for POLL_SECONDS virtual seconds.
// For each it reports how often the machine asked the frontend to wait
// (wake-ups per virtual second), the CPU time used and, for the key test,
// the real time until the first frame was shown.
//
//     bench_idle_wakeups [SECONDS [POLL_SECONDS]]      (defaults 600 and 60)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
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

// Polls until the run is ended from outside (the frontend's MachineExit).
int pollingProgram(vpc::Machine& m) {
    const vpc::FarPtr saved = m.vector(0x08);
    const uint16_t seg = m.allocateSystemSegment(1);
    m.setVector(0x08, m.defineNative(vpc::FarPtr(seg, 0), [&m, saved](vpc::Regs& r) { m.callFar(saved, r); }));
    for (;;) {
        vpc::Regs key;
        key.ax = 0x0100;
        m.interrupt(0x16, key);
        if (!key.zero()) {
            vpc::Regs read;
            m.interrupt(0x16, read);
        }
        vpc::Regs clock;
        m.interrupt(0x1A, clock);
        vpc::Regs mouse;
        mouse.ax = 0x0003;
        m.interrupt(0x33, mouse);
    }
}

// Runs `program` headless for `seconds` of virtual time and prints what it cost.
bool measure(const char* what, long seconds, const std::function<int(vpc::Machine&)>& program) {
    headless::ParseResult parsed = headless::parseScript("wait " + std::to_string(seconds));
    std::ostringstream screens, messages;
    TimedFrontend fe(parsed.script, headless::HeadlessOptions{}, screens, messages);

    Steady::time_point start = Steady::now();
    std::clock_t cpu0 = std::clock();
    std::unique_ptr<vpc::Pc> pc;
    int status = fe.run(
        [&] {
            pc = std::make_unique<vpc::Pc>(fe, vpc::Settings{});
            return program(pc->machine());
        },
        [&] { pc->machine().present(); });
    double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    double real = std::chrono::duration<double>(Steady::now() - start).count();

    if (status != headless::kPassed) {
        std::fprintf(stderr, "%s: the run failed with status %d:\n%s", what, status, messages.str().c_str());
        return false;
    }
    const auto& s = fe.stats();
    std::printf("%s, %ld virtual seconds\n", what, seconds);
    std::printf("  waits          %llu (%.2f per virtual second)\n", (unsigned long long)s.waits,
                double(s.waits) / double(seconds));
    std::printf("  polls          %llu\n", (unsigned long long)s.polls);
    std::printf("  screens shown  %llu\n", (unsigned long long)s.presents);
    std::printf("  CPU time       %.3f s (%.1f us per virtual second)\n", cpu, cpu * 1e6 / double(seconds));
    std::printf("  real time      %.3f s\n", real);
    if (fe.firstFrame)
        std::printf("  first frame    %.2f ms after start\n",
                    std::chrono::duration<double, std::milli>(*fe.firstFrame - start).count());
    return true;
}

long secondsArg(int argc, char** argv, int index, long fallback) {
    return argc > index ? std::strtol(argv[index], nullptr, 10) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    long seconds = secondsArg(argc, argv, 1, 600);
    long pollSeconds = secondsArg(argc, argv, 2, 60);
    if (seconds <= 0 || seconds > 86400 || pollSeconds <= 0 || pollSeconds > 86400) {
        std::fprintf(stderr, "usage: bench_idle_wakeups [SECONDS 1-86400 [POLL_SECONDS 1-86400]]\n");
        return 2;
    }
    bool ok = measure("idle key test", seconds, [](vpc::Machine& m) { return app::runKeytest(m); });
    ok = measure("polling program", pollSeconds, pollingProgram) && ok;
    return ok ? 0 : 1;
}
