// The words of the blocks the engine holds in memory, decoded once when
// each block is placed, so that a check reads them without decoding again.
// The blocks in conventional and expanded memory never change while the
// engine runs, so their words are the ones a scan would read there; the
// engine still maps a block's pages before using its words, and blocks on
// disk are read from the file as ever.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <cstdint>
#include <vector>

#include "spell/dictionary_format.h"
#include "spell/suggestions.h"

namespace spell {

// The words one block yields, in block order, and what
// the suggestion search looks at first: each word's length and letters,
// one array each, so that the bound of every word of a block is worked
// out in one pass.
class DecodedBlock {
public:
    void decode(std::span<const uint8_t> block, int cell);
    void clear();

    std::span<const Candidate> words() const { return words_; }
    // A bound on the score of each word for a word of length n with
    // `letters` (scoreBound), written to `out`; -1 for a word shorter than
    // the threshold.
    void bounds(int n, const LetterSet& letters, std::vector<int16_t>& out) const;
    bool contains(std::string_view word) const;

private:
    std::vector<Candidate> words_;
    std::vector<uint32_t> once_, twice_;
    std::vector<uint8_t> beyond_, length_;
};

// The decoded blocks of every cell, and one table to find any of their
// words at the cost of about one memory access.
class DecodedCells {
public:
    DecodedBlock& operator[](int cell) { return cells_[size_t(cell)]; }
    const DecodedBlock& operator[](int cell) const { return cells_[size_t(cell)]; }
    // Builds the table from the blocks decoded so far.
    void index();
    // Whether a decoded block holds `word` (after index()).
    bool contains(std::string_view word) const;
    void clear();

private:
    static uint64_t hash(std::string_view word);

    std::array<DecodedBlock, kCells> cells_;
    // Open addressing, linear probing; a slot with length 0 is free.
    std::vector<Candidate> slots_;
    uint64_t mask_ = 0;
};

}  // namespace spell
