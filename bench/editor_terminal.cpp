// What the full-screen editor costs in a real terminal: starts the built
// editdem on a pseudo-terminal made here (80 x 25, xterm-256color) in an
// empty start directory, with a data directory of its own (so the runs of
// other builds never change what it installs), and reports, as seen from
// outside the process:
//   - the time from start to the first frame of the demo menu: the first
//     start (which installs the program's data) and the median and best of
//     the starts after it;
//   - in the full-screen editor on the demo text: bytes drawn per character
//     typed mid-paragraph (the mean, wraps and re-flows included, and the
//     median);
//   - on a text file of several pages read with Open (the bench writes it
//     into the start directory): bytes drawn per Down within the page and
//     per PgDn (one key every 100 ms);
//   - while idle in the editor for N seconds: CPU run time and wake-ups
//     per second (the voluntary context switches of /proc/PID/status);
//   - the peak memory (VmHWM) of those editor sessions, and how much of
//     the second one's memory is its own (not shared libraries' pages).
//
//     bench_editor_terminal [BINARY] [SECONDS]
//
// BINARY defaults to $EDITDEM_BINARY, then ./build/editdem; SECONDS (the
// idle period) to 5.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "process_usage.h"
#include "pty_session.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::string_view kDown = "\x1b[B", kRight = "\x1b[C", kPgDn = "\x1b[6~", kCtrlO = "\x0f";
constexpr auto kKeyInterval = std::chrono::milliseconds(100);
constexpr auto kWaitLimit = std::chrono::seconds(10);
constexpr int kWarmStarts = 7;
// The demo menu's first frame is complete when this is drawn (the F is a
// hot letter of its own colour, drawn before it).
constexpr std::string_view kMenuShown = "ull Screen Editor Mode";
// The text file read with Open: lines of prose of 50 to 78 characters,
// several pages of them; each line names its number, so its first line
// on the screen says the file is shown.
constexpr std::string_view kTextFile = "bench.txt";
constexpr int kTextLines = 120;

double secondsSince(Steady::time_point t) { return std::chrono::duration<double>(Steady::now() - t).count(); }

using bench::Usage;
using bench::peakResidentKib;
using bench::privateResidentKib;
using bench::usageOf;

// editdem on a pseudo-terminal in `startDir`, with `dataDir` as its data
// home: the bench plays the terminal and answers the device attributes
// query.
struct Session : bench::PtySession {
    Session(const std::string& binary, const std::filesystem::path& startDir, const std::filesystem::path& dataDir)
        : PtySession(binary, bench::PtyOptions{{}, startDir.string(), dataDir.string(), true}) {}
    std::optional<double> waitFor(std::string_view text, size_t from = 0) {
        return PtySession::waitFor(text, from, kWaitLimit);
    }
};

// Presses `key` `times` times, one every 100 ms; the bytes drawn by each.
std::vector<size_t> bytesPerPress(Session& s, std::string_view key, int times) {
    std::vector<size_t> drawn;
    for (int i = 0; i < times; ++i) {
        const size_t before = s.drawn();
        s.type(key);
        s.pump(int(kKeyInterval.count()));
        drawn.push_back(s.drawn() - before);
    }
    // A frame still coming counts for the last key.
    const size_t before = s.drawn();
    s.pump(200);
    if (!drawn.empty()) drawn.back() += s.drawn() - before;
    return drawn;
}

double mean(const std::vector<size_t>& v) {
    double sum = 0;
    for (size_t x : v) sum += double(x);
    return v.empty() ? 0 : sum / double(v.size());
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : v[v.size() / 2];
}

void writeTextFile(const std::filesystem::path& path) {
    static constexpr const char* kWords[] = {"the",   "memo",  "editor", "wraps", "each",  "word",   "at",
                                             "right", "margin", "and",   "keeps", "lines", "short", "while",
                                             "a",     "page",  "moves",  "down",  "by",    "twenty", "three"};
    std::ofstream out(path, std::ios::binary);
    size_t w = 0;
    for (int n = 1; n <= kTextLines; ++n) {
        std::string line = "Line " + std::to_string(n) + ":";
        const size_t width = 50 + size_t(n * 7 % 29);
        // Words while they fit: a line over the memo's 79 columns would be
        // split, and the editor would stop to say so.
        for (std::string_view word = kWords[w % std::size(kWords)]; line.size() + 1 + word.size() <= width;
             word = kWords[++w % std::size(kWords)])
            line.append(" ").append(word);
        out << line << "\r\n";
    }
}

// Starts editdem and waits for the demo menu: the time it took.
std::optional<double> firstFrame(const std::string& binary, const std::filesystem::path& startDir,
                                 const std::filesystem::path& dataDir) {
    Session s(binary, startDir, dataDir);
    return s.started() ? s.waitFor(kMenuShown) : std::nullopt;
}

// Opens the demo's full-screen editor; false if it did not open.
bool openEditor(Session& s) {
    if (!s.waitFor(kMenuShown)) return false;
    s.pump(300);
    const size_t before = s.drawn();
    s.type(kDown);
    s.pump(100);
    s.type(kDown);
    s.pump(100);
    s.type("\r");
    if (!s.waitFor("re-flows as you go", before)) return false;
    s.pump(300);
    return true;
}

// Reads the bench's text file with Open (its dialog: the name, Enter to the
// toggle, Enter to the buttons, Right to Ok); false if it is not shown.
bool openTextFile(Session& s) {
    const size_t before = s.drawn();
    s.type(kCtrlO);
    s.pump(300);
    s.type(kTextFile);
    s.pump(100);
    for (std::string_view key : {std::string_view("\r"), std::string_view("\r"), kRight, std::string_view("\r")}) {
        s.type(key);
        s.pump(100);
    }
    if (!s.waitFor("Line 2:", before)) return false;
    s.pump(300);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("EDITDEM_BINARY");
    const std::string binary =
        std::filesystem::absolute(argc > 1 ? argv[1] : env && *env ? env : "./build/editdem").string();
    const long seconds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 5;
    if (seconds <= 0 || seconds > 3600 || access(binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "usage: bench_editor_terminal [BINARY] [SECONDS 1-3600]\n");
        return 2;
    }
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("editdem-bench-" + std::to_string(getpid()));
    const std::filesystem::path startDir = work / "start", dataDir = work / "data";
    std::filesystem::create_directories(startDir);
    std::filesystem::create_directories(dataDir);
    int failed = 0;
    std::printf("editdem's full-screen editor in a pseudo-terminal, 80 x 25, TERM=xterm-256color\n");
    const auto cold = firstFrame(binary, startDir, dataDir);
    std::vector<double> warm;
    for (int i = 0; cold && i < kWarmStarts; ++i)
        if (const auto t = firstFrame(binary, startDir, dataDir)) warm.push_back(*t);
    if (!cold || warm.size() != size_t(kWarmStarts)) {
        std::printf("  demo menu       none within %lld s\n", (long long)kWaitLimit.count());
        failed = 1;
    } else {
        std::printf("  demo menu       first frame %.1f ms after start (median of %d starts; best %.1f ms; "
                    "the first start, installing the data, %.1f ms)\n",
                    median(warm) * 1e3, kWarmStarts, *std::min_element(warm.begin(), warm.end()) * 1e3, *cold * 1e3);
    }
    writeTextFile(startDir / kTextFile);
    long peakKib = 0;
    // Typing, on the demo text in a session of its own: the re-flow typing
    // leaves pending would otherwise re-flow the text file read next.
    if (!failed) {
        Session s(binary, startDir, dataDir);
        if (!s.started() || !openEditor(s)) {
            std::printf("  editor          did not open within %lld s\n", (long long)kWaitLimit.count());
            failed = 1;
        } else {
            bytesPerPress(s, kRight, 20);   // into the paragraph
            const auto typed = bytesPerPress(s, "x", 20);
            std::printf("  typed character %.0f bytes drawn each (mid-paragraph, %zu typed; median %zu)\n",
                        mean(typed), typed.size(), median(typed));
            peakKib = std::max(peakKib, peakResidentKib(s.pid()));
        }
    }
    if (!failed) {
        Session s(binary, startDir, dataDir);
        if (!s.started() || !openEditor(s) || !openTextFile(s)) {
            std::printf("  Open            %s not shown within %lld s\n", std::string(kTextFile).c_str(),
                        (long long)kWaitLimit.count());
            failed = 1;
        } else {
            const auto down = bytesPerPress(s, kDown, 10);
            std::printf("  Down            %.0f bytes drawn each (rows 1-11 of a %d-line text file)\n", mean(down),
                        kTextLines);
            const auto pgdn = bytesPerPress(s, kPgDn, 3);
            std::printf("  PgDn            %.0f bytes drawn each (its first three pages)\n", mean(pgdn));
            s.pump(300);
            const Usage u0 = usageOf(s.pid());
            const auto t0 = Steady::now();
            const size_t idleBefore = s.drawn();
            s.pump(int(seconds * 1000));
            const Usage u1 = usageOf(s.pid());
            const double real = secondsSince(t0);
            std::printf("  idle %ld s        run time %.1f ms (%.3f%% of one core), %.2f wake-ups/s, %zu bytes drawn\n",
                        seconds, (u1.runSeconds - u0.runSeconds) * 1e3,
                        100 * (u1.runSeconds - u0.runSeconds) / real, double(u1.wakeUps - u0.wakeUps) / real,
                        s.drawn() - idleBefore);
            peakKib = std::max(peakKib, peakResidentKib(s.pid()));
            std::printf("  peak memory     %.1f MiB resident (VmHWM, the larger of the two editor sessions); "
                        "%.1f MiB of it private at the end, the rest shared libraries' pages\n",
                        double(peakKib) / 1024, double(privateResidentKib(s.pid())) / 1024);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return failed;
}
