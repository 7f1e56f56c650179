// Decoded blocks; see decoded_cells.h.
#include "spell/decoded_cells.h"

#include "spell/block_reader.h"

namespace spell {

void DecodedBlock::decode(std::span<const uint8_t> block, int cell) {
    clear();
    BlockReader r(block, cellFirstChar(cell), cellSecondChar(cell));
    while (r.next()) words_.push_back(Candidate::of(r.word()));
    lookup_.reserve(words_.size());
    for (const Candidate& c : words_) lookup_.insert(std::string_view(c.text.data(), c.length));
}

void DecodedBlock::clear() {
    lookup_.clear();
    words_.clear();
}

void DecodedCells::clear() {
    for (DecodedBlock& b : cells_) b.clear();
}

}  // namespace spell
