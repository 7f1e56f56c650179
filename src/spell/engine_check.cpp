// Checking one word: its own cell, then the cells of its vowel
// neighbours, scored into the suggestion table; see engine.h.
#include <algorithm>

#include "spell/engine.h"
#include "spell/messages.h"

namespace spell {

namespace {

constexpr uint32_t kPage = ExpandedMemory::kPageBytes;
// The letters whose neighbours are looked in, in the order they are taken.
constexpr char kVowels[] = {'a', 'e', 'i', 'o', 'u', 'w', 'y'};
constexpr int kVowelCount = int(sizeof kVowels);

int vowelIndex(char c) {
    for (int i = 0; i < kVowelCount; ++i)
        if (kVowels[i] == c) return i;
    return -1;
}

}  // namespace

bool SpellEngine::check(std::string_view word) {
    // The whole string every time: nothing the caller wrote there stays.
    m_.memory().fill(suggestionAddr_, ' ', suggestionLength_);
    table_.clear();
    message_.clear();
    if (!running_) return false;

    if (word.empty() || word.size() > size_t(kMaxWord)) return false;
    if (word.size() < size_t(kMinCellWord)) return small_.contains(word);
    const std::optional<int> cell = cellOf(word[0], word[1]);
    if (!cell) return false;

    const Candidate w = Candidate::of(word);
    switch (scanCell(*cell, w, true)) {
        case Scan::Found: return true;
        case Scan::ReadFailed: writeSuggestions(); return false;
        case Scan::Done: break;
    }
    bool readFailed = false;
    scanVowelNeighbours(w, 0, readFailed);
    if (!readFailed) scanVowelNeighbours(w, 1, readFailed);
    if (!readFailed) table_.bestToFront();
    writeSuggestions();
    return false;
}

void SpellEngine::scanVowelNeighbours(const Candidate& word, int position, bool& readFailed) {
    const int at = vowelIndex(word.text[size_t(position)]);
    if (at < 0) return;
    Candidate other = word;
    for (int k = 1; k < kVowelCount; ++k) {
        other.text[size_t(position)] = kVowels[(at + k) % kVowelCount];
        const std::optional<int> cell = cellOf(other.text[0], other.text[1]);
        if (scanCell(*cell, word, false) == Scan::ReadFailed) {
            readFailed = true;
            return;
        }
    }
}

SpellEngine::Scan SpellEngine::scanCell(int cell, const Candidate& word, bool ownCell) {
    bool readFailed = false;
    const DecodedBlock* block = blockOf(cell, readFailed);
    if (readFailed) return Scan::ReadFailed;
    if (!block) return Scan::Done;
    // A word found in its own cell ends the check; the candidates scored
    // before it would leave no trace, so they need not be scored.  The
    // words of every block in memory are in one table; a block read from
    // disk is searched itself.
    if (ownCell) {
        const bool inMemory = cells_[size_t(cell)].placement != Placement::Disk;
        if (inMemory ? decoded_.contains(word.view()) : block->contains(word.view())) return Scan::Found;
        letters_ = LetterSet::of(word.view());
    }
    scoreAll(*block, word, letters_);
    return Scan::Done;
}

const DecodedBlock* SpellEngine::blockOf(int cell, bool& readFailed) {
    const EngineCell& c = cells_[size_t(cell)];
    const DecodedBlock* block = nullptr;
    if (c.placement == Placement::Expanded) {
        // Mapped again for every scan: other users of the frame may have
        // mapped their own pages since.
        const uint32_t first = c.location / kPage;
        const uint32_t last = (c.location + c.size - 1) / kPage;
        bool mapped = true;
        for (uint32_t page = first; page <= last && mapped; ++page)
            mapped = ems_.map(uint8_t(page - first), uint16_t(page), emsHandle_);
        if (mapped) {
            block = &decoded_[cell];
        } else {
            message_ = message::kEmsMap;
        }
    } else if (c.placement == Placement::Conventional) {
        block = &decoded_[cell];
    } else if (cell == lastCell_) {
        block = &lastRead_;
    } else {
        lastRead_.clear();
        if (!readBlock(cell).empty()) {
            // Nothing trustworthy is in the buffer now.
            lastCell_ = -1;
            readFailed = true;
            return nullptr;
        }
        lastRead_.decode(scratch_, cell);
        block = &lastRead_;
    }
    lastCell_ = cell;
    return block;
}

void SpellEngine::scoreAll(const DecodedBlock& block, const Candidate& word, const LetterSet& letters) {
    const int n = word.length;
    const int least = threshold(n);
    // A candidate that cannot reach the threshold, or beat the lowest of a
    // full table, would be dropped whatever it scores.
    block.bounds(n, letters, bounds_);
    const std::span<const Candidate> words = block.words();
    int needed = table_.scoreToStay(least);
    for (size_t k = 0; k < words.size(); ++k) {
        if (bounds_[k] < needed) continue;
        const Candidate& c = words[k];
        const int s = score(word.text.data(), n, c.text.data(), c.length);
        if (s >= needed) {
            table_.offer(c, s);
            needed = table_.scoreToStay(least);
        }
    }
}

void SpellEngine::writeSuggestions() {
    for (int i = 0; i < table_.count(); ++i) {
        const uint32_t at = uint32_t(i) * kSlotWidth;
        if (at >= suggestionLength_) break;
        const std::string_view s = table_.slot(i);
        const size_t n = std::min<size_t>(s.size(), suggestionLength_ - at);
        m_.memory().write(suggestionAddr_ + at, s.data(), n);
    }
}

}  // namespace spell
