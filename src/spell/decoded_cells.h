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
#include <unordered_set>
#include <vector>

#include "spell/dictionary_format.h"
#include "spell/suggestions.h"

namespace spell {

// The words one block yields, in block order, and a set to find one.
class DecodedBlock {
public:
    DecodedBlock() = default;
    // The set views the word list's own storage.
    DecodedBlock(const DecodedBlock&) = delete;
    DecodedBlock& operator=(const DecodedBlock&) = delete;

    void decode(std::span<const uint8_t> block, int cell);
    void clear();

    std::span<const Candidate> words() const { return words_; }
    bool contains(std::string_view word) const { return lookup_.count(word) != 0; }

private:
    std::vector<Candidate> words_;
    std::unordered_set<std::string_view> lookup_;   // views into words_
};

class DecodedCells {
public:
    DecodedBlock& operator[](int cell) { return cells_[size_t(cell)]; }
    const DecodedBlock& operator[](int cell) const { return cells_[size_t(cell)]; }
    void clear();

private:
    std::array<DecodedBlock, kCells> cells_;
};

}  // namespace spell
