// Fuzz target: the spell checker's dictionary files, read two ways.
//
// Input: a mode byte, two little-endian 16-bit lengths (main index,
// small-word list), those bytes, and the rest as the main data file
// (lengths past the input are cut to what is there).  The host-side
// reader (spell/dictionary.h) and the engine on a virtual PC, reading the
// same three files through DOS, must agree: the engine starts exactly when
// the reader accepts, failing with the reader's message otherwise (a seek
// past the file's end may fail as a seek; with little memory, the memory
// messages come first, and a block past the end may stay on disk unread,
// to fail only when a check reads it); every word the reader yields checks as correct
// and is a word of its cell; a word it does not yield is not correct; and
// stopping gives back every byte of conventional and expanded memory.
// The mode byte's low bits choose the machine: plenty of memory; little
// conventional memory with expanded memory; little and none (disk).
//
// An input that starts with "WORDS\n" is a word list instead: the words
// the builder selects from it, built into the three files and read back,
// must be exactly those words.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <stdlib.h>

#include "binding/far_heap.h"
#include "dictbuild/dictionary_builder.h"
#include "dictbuild/word_selection.h"
#include "platform/core/clocks.h"
#include "platform/ems/ems.h"
#include "platform/pc/pc.h"
#include "spell/dictionary.h"
#include "spell/engine.h"
#include "spell/messages.h"
#include "target.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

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

// The folder the three files are written to, made once per process.
struct Folder {
    std::string dir;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "fuzz-spell-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const char* name, std::string_view bytes) const {
        std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
};

std::span<const uint8_t> bytesOf(std::string_view s) {
    return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

bool isMemoryMessage(const std::string& m) { return m.rfind("Unable to allocate", 0) == 0; }

Finding wordList(std::string_view input) {
    std::istringstream list{std::string(input)};
    std::vector<std::string> words = dictbuild::selectWords(list);
    dictbuild::BuiltDictionary built;
    dictbuild::BuildError error;
    if (!dictbuild::buildDictionary(words, built, error)) return std::nullopt;   // more than the files hold
    std::string readError;
    const auto d = spell::Dictionary::read(built.index, built.data, bytesOf(built.smallWords), readError);
    if (!d) return "the built files are refused: " + readError;
    std::vector<std::string> back = d->cellWords();
    const std::vector<std::string> small = d->smallWordList();
    back.insert(back.end(), small.begin(), small.end());
    std::sort(back.begin(), back.end());
    std::sort(words.begin(), words.end());
    if (back != words)
        return "the built files give " + std::to_string(back.size()) + " words for " + std::to_string(words.size());
    return std::nullopt;
}

}  // namespace

Finding spellDictionary(std::string_view input) {
    if (input.substr(0, 6) == "WORDS\n") return wordList(input.substr(6));
    if (input.size() < 5) return std::nullopt;
    const int mode = uint8_t(input[0]) % 3;
    const size_t indexLength = uint8_t(input[1]) | size_t(uint8_t(input[2])) << 8;
    const size_t smallLength = uint8_t(input[3]) | size_t(uint8_t(input[4])) << 8;
    std::string_view rest = input.substr(5);
    const std::string_view index = rest.substr(0, std::min(indexLength, rest.size()));
    rest.remove_prefix(index.size());
    const std::string_view small = rest.substr(0, std::min(smallLength, rest.size()));
    rest.remove_prefix(small.size());
    const std::string_view data = rest;

    static const Folder folder;
    if (folder.dir.empty()) return "no temporary folder";
    folder.write("QVDICT.I", index);
    folder.write("QVDICT.s", small);
    folder.write("QVDICT.D", data);

    std::string readError;
    const auto dict = spell::Dictionary::read(bytesOf(index), bytesOf(data), bytesOf(small), readError);

    QuietFrontend fe;
    vpc::Settings s;
    s.startDir = folder.dir;
    s.emsPages = mode == 2 ? 0 : 64;
    vpc::Pc pc(fe, s);
    bind::FarHeap heap(pc.machine());
    const vpc::FarPtr workspace(*heap.allocate(spell::SpellEngine::kWorkspaceBytes), 0);
    const uint32_t suggestions = uint32_t(*heap.allocate(spell::kSuggestionLength)) << 4;
    if (mode != 0) {
        // Room for the tables, the small words, the block buffer and a
        // little more: most blocks go past the budget.
        uint32_t largest = 0;
        if (dict)
            for (const spell::CellEntry& c : dict->cells()) largest = std::max<uint32_t>(largest, c.size);
        const uint32_t room = (20000 + uint32_t(small.size()) + largest + 15) / 16 * 16;
        const uint32_t free = heap.largestFree();
        if (free > room + 16) (void)heap.allocate(free - room - 16);
    }
    const uint32_t freeBefore = heap.largestFree();
    const unsigned emsBefore = pc.ems().freePages();

    spell::SpellEngine engine(pc.machine(), workspace);
    const std::string failure = engine.start("QVDICT", suggestions, spell::kSuggestionLength);
    if (!dict) {
        const bool pastTheEnd = readError == spell::message::kShortBlock;
        const bool seekInstead = pastTheEnd && failure == spell::message::kSeekData;
        const bool leftOnDisk = pastTheEnd && failure.empty() && engine.figures().blocks[0] > 0;
        if (failure != readError && !seekInstead && !leftOnDisk && !(mode != 0 && isMemoryMessage(failure)))
            return "the reader refuses with " + escaped(readError) + ", the engine says " + escaped(failure);
        engine.stop();
    } else if (!failure.empty()) {
        if (!(mode != 0 && isMemoryMessage(failure)))
            return "the reader accepts, the engine fails with " + escaped(failure);
    } else {
        const std::vector<std::string> words = dict->cellWords();
        const std::set<std::string> known(words.begin(), words.end());
        size_t checked = 0;
        for (size_t i = 0; i < words.size() && checked < 200; i += 1 + words.size() / 200, ++checked) {
            const std::string& w = words[i];
            const std::optional<int> cell = spell::cellOf(w[0], w[1]);
            if (w.size() < 3 || w.size() > 25 || !cell) return "the reader yields " + escaped(w);
            if (!engine.check(w)) return "the engine does not find " + escaped(w);
            const std::string other = w.substr(0, std::min<size_t>(w.size(), 24)) + "q";
            if (!known.count(other) && engine.check(other)) return "the engine finds " + escaped(other);
        }
        for (const std::string& w : dict->smallWordList())
            if (w.size() <= 2 && w.find(',') == std::string::npos && !engine.check(w))
                return "the engine does not find the small word " + escaped(w);
        engine.stop();
    }
    if (heap.largestFree() != freeBefore) return "conventional memory is not all given back";
    if (pc.ems().freePages() != emsBefore) return "expanded memory is not all given back";
    return std::nullopt;
}

}  // namespace fuzz
