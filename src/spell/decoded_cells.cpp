// Decoded blocks; see decoded_cells.h.
#include "spell/decoded_cells.h"

#include <algorithm>

#include "spell/block_reader.h"

namespace spell {

// The five vectors are filled in step, so index k means the same word in each. The table
// DecodedCells searches does not see the new words until index() runs again.
void DecodedBlock::decode(std::span<const uint8_t> block, int cell) {
    clear();
    BlockReader r(block, cellFirstChar(cell), cellSecondChar(cell));
    while (r.next()) {
        words_.push_back(Candidate::of(r.word()));
        const LetterSet letters = LetterSet::of(r.word());
        once_.push_back(letters.once);
        twice_.push_back(letters.twice);
        beyond_.push_back(letters.beyond);
        length_.push_back(words_.back().length);
    }
}

// A linear scan of this block alone; it needs no index().
bool DecodedBlock::contains(std::string_view word) const {
    return std::any_of(words_.begin(), words_.end(), [word](const Candidate& c) { return c.view() == word; });
}

void DecodedBlock::clear() {
    words_.clear();
    once_.clear();
    twice_.clear();
    beyond_.clear();
    length_.clear();
}

// out[k] belongs to words()[k]; out is resized to the word count, so one vector can serve block
// after block.
void DecodedBlock::bounds(int n, const LetterSet& letters, std::vector<int16_t>& out) const {
    const size_t count = words_.size();
    out.resize(count);
    const int least = threshold(n);
    // Branch-free, so that it runs on several words at once.
    for (size_t k = 0; k < count; ++k) {
        const int m = length_[k];
        const int beyond = std::min<int>(letters.beyond, beyond_[k]);
        const int pairs = int(bitCount(letters.once & once_[k]) + bitCount(letters.twice & twice_[k])) + beyond;
        const int most = std::min(n, m);
        // Shared letters count double, capped by the shorter length, and extra length in the
        // block's word is deducted: n = 5, m = 7 and 4 pairs give 2 * 4 - 2 = 6.
        const int bound = std::max(0, 2 * std::min(pairs, most) - std::max(0, m - n));
        out[k] = int16_t(most < least ? -1 : bound);
    }
}

// FNV-1a, with high bits folded down at the end because the table index uses only the low bits.
// The uint8_t cast keeps characters above 7Fh from being sign-extended.
uint64_t DecodedCells::hash(std::string_view word) {
    uint64_t h = 0xcbf29ce484222325u;
    for (char c : word) h = (h ^ uint8_t(c)) * 0x100000001b3u;
    return h ^ (h >> 29);
}

// Capacity is a power of two, so the mask can stand in for a modulo, and at least twice the word
// count: 100 words get 256 slots. A word found in several blocks takes one slot.
void DecodedCells::index() {
    size_t words = 0;
    for (const DecodedBlock& b : cells_) words += b.words().size();
    size_t capacity = 16;
    while (capacity < 2 * words) capacity *= 2;
    slots_.assign(capacity, Candidate{});
    mask_ = capacity - 1;
    for (const DecodedBlock& b : cells_) {
        for (const Candidate& c : b.words()) {
            uint64_t at = hash(c.view()) & mask_;
            while (slots_[at].length != 0 && slots_[at].view() != c.view()) at = (at + 1) & mask_;
            slots_[at] = c;
        }
    }
}

// The probe loop has no limit of its own; it ends because index() leaves at least half the slots
// free. Before index() has run the answer is false.
bool DecodedCells::contains(std::string_view word) const {
    if (slots_.empty() || word.empty()) return false;
    for (uint64_t at = hash(word) & mask_;; at = (at + 1) & mask_) {
        const Candidate& slot = slots_[at];
        if (slot.length == 0) return false;
        if (slot.view() == word) return true;
    }
}

// Emptying the slots as well makes contains() answer false until the next index().
void DecodedCells::clear() {
    for (DecodedBlock& b : cells_) b.clear();
    slots_.clear();
    mask_ = 0;
}

}  // namespace spell
