// What the spell engine costs on the dictionary built from the system word
// list (build/data/QVDICT.*):
//   - look-ups per second over a corpus of 200,000 words, 5 % of them
//     misspelt by one edit;
//   - the time of one suggestion list for a misspelt word (mean, 90th
//     percentile) and how often the intended word is among the twelve;
//   - the start-up time with every block in conventional memory, with the
//     blocks in expanded memory, and with them left on disk.
//
//     bench_spell_engine [DICTIONARY_FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "binding/far_heap.h"
#include "platform/core/clocks.h"
#include "platform/pc/pc.h"
#include "spell/dictionary.h"
#include "spell/engine.h"

namespace {

using Steady = std::chrono::steady_clock;

class QuietFrontend : public vpc::Frontend {
public:
    vpc::FrontendCaps caps() const override { return {}; }
    const vpc::Clock& clock() const override { return clock_; }
    void waitForInput(uint64_t deadlineUs, vpc::InputSink&) override { clock_.advanceTo(deadlineUs); }
    void present(const vpc::ScreenView&) override {}
    void setTone(unsigned) override {}

private:
    vpc::VirtualClock clock_{vpc::CivilTime{1994, 6, 1, 12, 0, 0}};
};

std::vector<uint8_t> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One edit of `w`: a letter dropped, added, changed, or two swapped.
std::string misspell(const std::string& w, std::mt19937& rng) {
    std::string s = w;
    auto pick = [&rng](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    const char letter = char('a' + pick(26));
    switch (pick(4)) {
        case 0: s.erase(2 + pick(s.size() - 2), 1); break;
        case 1: s.insert(2 + pick(s.size() - 1), 1, letter); break;
        case 2: s[2 + pick(s.size() - 2)] = letter; break;
        default: {
            const size_t at = 2 + pick(s.size() - 3);
            std::swap(s[at], s[at + 1]);
        }
    }
    return s;
}

struct Engine {
    QuietFrontend fe;
    std::unique_ptr<vpc::Pc> pc;
    std::unique_ptr<spell::SpellEngine> engine;
    uint32_t suggestions = 0;

    Engine(const std::string& folder, unsigned emsPages, uint32_t leaveFree) {
        vpc::Settings s;
        s.startDir = folder;
        s.emsPages = emsPages;
        pc = std::make_unique<vpc::Pc>(fe, s);
        bind::FarHeap heap(pc->machine());
        const vpc::FarPtr workspace(*heap.allocate(spell::SpellEngine::kWorkspaceBytes), 0);
        suggestions = uint32_t(*heap.allocate(spell::kSuggestionLength)) << 4;
        if (leaveFree) (void)heap.allocate(heap.largestFree() - leaveFree - 16);
        engine = std::make_unique<spell::SpellEngine>(pc->machine(), workspace);
    }
    // Start-up time in milliseconds; negative when it fails.
    double start() {
        const Steady::time_point t0 = Steady::now();
        const std::string failure = engine->start("QVDICT", suggestions, spell::kSuggestionLength);
        const double ms = std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
        if (!failure.empty()) {
            std::fprintf(stderr, "start failed: %s\n", failure.c_str());
            return -1;
        }
        return ms;
    }
};

void startUp(const char* what, const std::string& folder, unsigned emsPages, uint32_t leaveFree) {
    double best = 1e9;
    spell::EngineFigures f;
    for (int round = 0; round < 5; ++round) {
        Engine e(folder, emsPages, leaveFree);
        const double ms = e.start();
        if (ms < 0) return;
        best = std::min(best, ms);
        f = e.engine->figures();
    }
    std::printf("  %-34s %7.2f ms   (blocks: %u conventional, %u expanded, %u on disk)\n", what, best, f.blocks[1],
                f.blocks[2], f.blocks[0]);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : EDITDEM_DICTIONARY_DIR;
    std::string error;
    const std::vector<uint8_t> index = slurp(folder + "/QVDICT.I"), data = slurp(folder + "/QVDICT.D"),
                               small = slurp(folder + "/QVDICT.s");
    const std::optional<spell::Dictionary> dict = spell::Dictionary::read(index, data, small, error);
    if (!dict) {
        std::fprintf(stderr, "%s/QVDICT.*: %s\n", folder.c_str(), error.c_str());
        return 1;
    }
    const std::vector<std::string> words = dict->cellWords();

    // The corpus: dictionary words, 5 % of them misspelt (and so not found).
    std::mt19937 rng(12);
    std::vector<std::string> corpus;
    std::vector<std::pair<std::string, std::string>> misspelt;   // (as written, intended)
    while (corpus.size() < 200000) {
        const std::string& w = words[rng() % words.size()];
        if (corpus.size() % 20 == 0 && w.size() >= 4) {
            const std::string m = misspell(w, rng);
            if (dict->contains(m)) continue;
            corpus.push_back(m);
            misspelt.emplace_back(m, w);
        } else {
            corpus.push_back(w);
        }
    }

    std::printf("spell engine on %s (%zu cell words, %zu data bytes)\n", folder.c_str(), words.size(), data.size());
    Engine e(folder, 256, 0);
    if (e.start() < 0) return 1;

    // Look-ups.
    size_t found = 0;
    const Steady::time_point t0 = Steady::now();
    for (const std::string& w : corpus) found += e.engine->check(w);
    const double secs = std::chrono::duration<double>(Steady::now() - t0).count();
    std::printf("  look-ups                           %.0f words/s (%zu words, %zu found, %.1f ns each)\n",
                double(corpus.size()) / secs, corpus.size(), found, secs * 1e9 / double(corpus.size()));

    // Look-ups of words the dictionary holds (no suggestion list to make).
    std::vector<std::string> correct;
    for (const std::string& w : corpus)
        if (correct.size() < 190000 && dict->contains(w)) correct.push_back(w);
    const Steady::time_point t1 = Steady::now();
    for (const std::string& w : correct) found += e.engine->check(w);
    const double correctSecs = std::chrono::duration<double>(Steady::now() - t1).count();
    std::printf("  look-ups of correct words only     %.0f words/s (%.1f ns each)\n",
                double(correct.size()) / correctSecs, correctSecs * 1e9 / double(correct.size()));

    // Suggestion lists for the misspelt words, one by one.
    std::vector<double> us;
    size_t hits = 0;
    for (const auto& [wrong, right] : misspelt) {
        const Steady::time_point t = Steady::now();
        e.engine->check(wrong);
        us.push_back(std::chrono::duration<double, std::micro>(Steady::now() - t).count());
        const spell::SuggestionTable& table = e.engine->suggestions();
        for (int i = 0; i < table.count(); ++i) hits += table.slot(i) == right;
    }
    double sum = 0;
    for (double v : us) sum += v;
    std::sort(us.begin(), us.end());
    std::printf("  suggestion list                    mean %.1f us, 90th percentile %.1f us (%zu misspelt words)\n",
                sum / double(us.size()), us[us.size() * 9 / 10], us.size());
    std::printf("  intended word among the twelve     %.1f %%\n", 100.0 * double(hits) / double(misspelt.size()));

    std::printf("  start-up:\n");
    startUp("all in conventional memory", folder, 256, 0);
    startUp("expanded memory (tables only below)", folder, 256, 24 * 1024);
    startUp("on disk (no expanded memory)", folder, 0, 24 * 1024);
    return 0;
}
