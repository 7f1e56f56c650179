// What the spell engine costs on the dictionary built from the system word
// list (build/data/QVDICT.*), called through QVSPELL.BIN's routines as the
// spell-check dialog calls them (the word passed as a text, the program's
// suggestion string by address), and, for comparison, on the engine itself:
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
#include <unordered_set>
#include <vector>

#include "binding/far_heap.h"
#include "binding/routine.h"
#include "runtime/program_host.h"
#include "shell/procedure_table.h"
#include "spell/spell_module.h"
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

// The program's suggestion string, as the dialog declares it.
struct Globals : bind::Group<Globals> {
    using Group::Group;
    bind::Bytes<spell::kSuggestionLength> SUGGESTIONS{this};
};

// A program image holding QVSPELL.BIN, called through its routines.
struct Module {
    QuietFrontend fe;
    std::unique_ptr<vpc::Pc> pc;
    std::unique_ptr<rt::ProgramHost> host;
    std::unique_ptr<Globals> g;
    std::unique_ptr<bind::Routine> init, exit;
    std::unique_ptr<bind::Function<int64_t>> word;

    Module(const std::string& folder, unsigned emsPages, uint32_t leaveFree) {
        vpc::Settings s;
        s.startDir = folder;
        s.emsPages = emsPages;
        pc = std::make_unique<vpc::Pc>(fe, s);
        host = std::make_unique<rt::ProgramHost>(*pc);
        bind::Code code;
        spell::registerSpellModule(code);
        host->build(shell::procedureTable(), code, bind::layoutOf<Globals>());
        g = std::make_unique<Globals>(host->globals<Globals>());
        init = std::make_unique<bind::Routine>(host->binder(), "QVSPELLINIT");
        exit = std::make_unique<bind::Routine>(host->binder(), "QVSPELLEXIT");
        word = std::make_unique<bind::Function<int64_t>>(host->binder(), "QVSPELLWORD");
        bind::FarHeap heap(pc->machine());
        if (leaveFree) (void)heap.allocate(heap.largestFree() - leaveFree - 16);
    }
    // Suggestion i of the string, without its trailing blanks.
    std::string slot(int i) const {
        std::string text(spell::kSlotWidth, ' ');
        pc->memory().read(g->SUGGESTIONS.address() + uint32_t(i * spell::kSlotWidth), text.data(), text.size());
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // Start-up time in milliseconds; negative when it fails.
    double start() {
        const Steady::time_point t0 = Steady::now();
        (*init)("QVDICT", "", g->SUGGESTIONS);
        const double ms = std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
        if (host->runtime().errorCode() != 0) {
            std::fprintf(stderr, "QVSPELLINIT failed: %s\n", host->runtime().errorText().c_str());
            return -1;
        }
        return ms;
    }
};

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
        Module m(folder, emsPages, leaveFree);
        const double ms = m.start();
        if (ms < 0) return;
        best = std::min(best, ms);
        // The same start on the engine itself, for where its blocks went.
        Engine e(folder, emsPages, leaveFree);
        if (e.start() < 0) return;
        f = e.engine->figures();
    }
    std::printf("  %-34s %7.2f ms   (blocks: %u conventional, %u expanded, %u on disk)\n", what, best, f.blocks[1],
                f.blocks[2], f.blocks[0]);
}

template <class Check>
void lookUps(const char* what, const std::vector<std::string>& words, Check check) {
    size_t found = 0;
    const Steady::time_point t0 = Steady::now();
    for (const std::string& w : words) found += check(w);
    const double secs = std::chrono::duration<double>(Steady::now() - t0).count();
    std::printf("  %-34s %9.0f words/s (%.1f ns each; %zu of %zu found)\n", what, double(words.size()) / secs,
                secs * 1e9 / double(words.size()), found, words.size());
}

// Suggestion lists for the misspelt words, one by one: time and recall.
template <class Check, class Holds>
void suggestionLists(const char* what, const std::vector<std::pair<std::string, std::string>>& misspelt, Check check,
                     Holds holds) {
    std::vector<double> us;
    size_t hits = 0;
    for (const auto& [wrong, right] : misspelt) {
        const Steady::time_point t = Steady::now();
        check(wrong);
        us.push_back(std::chrono::duration<double, std::micro>(Steady::now() - t).count());
        hits += holds(right);
    }
    double sum = 0;
    for (double v : us) sum += v;
    std::sort(us.begin(), us.end());
    std::printf("  %-34s mean %.1f us, 90th percentile %.1f us; intended word among the twelve: %.1f %%\n", what,
                sum / double(us.size()), us[us.size() * 9 / 10], 100.0 * double(hits) / double(misspelt.size()));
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
    const std::unordered_set<std::string> known(words.begin(), words.end());
    const auto inDictionary = [&](const std::string& w) { return known.count(w) != 0 || (w.size() < 3 && dict->contains(w)); };

    // The corpus: dictionary words, 5 % of them misspelt (and so not found).
    std::mt19937 rng(12);
    std::vector<std::string> corpus;
    std::vector<std::pair<std::string, std::string>> misspelt;   // (as written, intended)
    while (corpus.size() < 200000) {
        const std::string& w = words[rng() % words.size()];
        if (corpus.size() % 20 == 0 && w.size() >= 4) {
            const std::string m = misspell(w, rng);
            if (inDictionary(m)) continue;
            corpus.push_back(m);
            misspelt.emplace_back(m, w);
        } else {
            corpus.push_back(w);
        }
    }

    std::vector<std::string> correct;
    for (const std::string& w : corpus)
        if (inDictionary(w)) correct.push_back(w);

    std::printf("spell engine on %s (%zu cell words, %zu data bytes); %zu words, %zu misspelt\n", folder.c_str(),
                words.size(), data.size(), corpus.size(), misspelt.size());
    Module m(folder, 256, 0);
    Engine e(folder, 256, 0);
    if (m.start() < 0 || e.start() < 0) return 1;
    const auto viaModule = [&m](const std::string& w) { return (*m.word)(w) != 0; };
    const auto viaEngine = [&e](const std::string& w) { return e.engine->check(w); };

    std::printf("  look-ups, 5 %% misspelt:\n");
    lookUps("through QVSPELLWORD", corpus, viaModule);
    lookUps("on the engine", corpus, viaEngine);
    std::printf("  look-ups of correct words only:\n");
    lookUps("through QVSPELLWORD", correct, viaModule);
    lookUps("on the engine", correct, viaEngine);
    std::printf("  suggestion lists of misspelt words:\n");
    suggestionLists("through QVSPELLWORD", misspelt, viaModule, [&m](const std::string& right) {
        for (int i = 0; i < spell::kSlots; ++i)
            if (m.slot(i) == right) return true;
        return false;
    });
    suggestionLists("on the engine", misspelt, viaEngine, [&e](const std::string& right) {
        const spell::SuggestionTable& t = e.engine->suggestions();
        for (int i = 0; i < t.count(); ++i)
            if (t.slot(i) == right) return true;
        return false;
    });

    std::printf("  start-up (QVSPELLINIT):\n");
    startUp("all in conventional memory", folder, 256, 0);
    startUp("expanded memory (tables only below)", folder, 256, 24 * 1024);
    startUp("on disk (no expanded memory)", folder, 0, 24 * 1024);
    return 0;
}
