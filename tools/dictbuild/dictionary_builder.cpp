// Building the dictionary files; see dictionary_builder.h.
#include "dictionary_builder.h"

#include <algorithm>
#include <limits>
#include <map>

#include "block_encoder.h"
#include "spell/dictionary_index.h"

namespace dictbuild {

namespace {

// Turns a word list into the index, data and small-word bytes in one pass: check, sort, drop
// duplicates, split by length, then encode cell by cell. Words too short for a cell go into a
// comma-separated string; the others are grouped by their first two characters, and each group
// becomes one block appended to the data, with its place noted in the cell table. The index is
// made last, from the finished table.
bool validWord(const std::string& w) {
    return !w.empty() && w.size() <= size_t(spell::kMaxWord) && std::all_of(w.begin(), w.end(), spell::isDictionaryChar);
}

}  // namespace

bool buildDictionary(const std::vector<std::string>& input, BuiltDictionary& out, BuildError& error) {
    out = BuiltDictionary{};
    std::vector<std::string> words = input;
    for (const std::string& w : words) {
        if (!validWord(w)) {
            error.message = "not a dictionary word: \"" + w + "\"";
            return false;
        }
    }
    // encodeBlock needs sorted, distinct words. Sorting the whole list first puts duplicates side
    // by side for unique and leaves each cell's list in order.
    std::sort(words.begin(), words.end(), wordOrder);
    words.erase(std::unique(words.begin(), words.end()), words.end());

    // Every small word ends up between two commas: "a" and "of" give ",a,of,".
    std::string small = ",";
    std::map<int, std::vector<std::string>> byCell;
    for (std::string& w : words) {
        if (w.size() < size_t(spell::kMinCellWord))
            small += w + ",";
        else
            byCell[*spell::cellOf(w[0], w[1])].push_back(std::move(w));
    }
    if (small.size() == 1) small.clear();   // no small words: an empty list
    if (small.size() > spell::kMaxSmallWords) {
        error.message = "the small-word list takes " + std::to_string(small.size()) + " bytes, more than 32,000";
        return false;
    }

    spell::CellTable cells{};
    for (const auto& [cell, cellWords] : byCell) {
        EncodedBlock block = encodeBlock(cellWords);
        if (block.bytes.size() > spell::kMaxBlock) {
            error.message = "the block of cell \"" + cellWords.front().substr(0, 2) + "\" takes " +
                            std::to_string(block.bytes.size()) + " bytes, more than 65,535";
            return false;
        }
        // Subtracting on the right avoids overflow in the sum; the block was limited just above,
        // so the difference cannot go below zero.
        if (out.data.size() > std::numeric_limits<uint32_t>::max() - block.bytes.size()) {
            error.message = "the data file would pass 4 GiB";
            return false;
        }
        spell::CellEntry& e = cells[size_t(cell)];
        e.offset = uint32_t(out.data.size());
        e.size = uint16_t(block.bytes.size());
        // The break offset is at most the block's size, so it fits in 16 bits too.
        e.breakOffset = uint16_t(block.breakOffset);
        if (block.bytes.size() > spell::kFrameSafeBlock) out.largeCells.push_back(cell);
        out.largestBlock = std::max(out.largestBlock, uint32_t(block.bytes.size()));
        out.data.insert(out.data.end(), block.bytes.begin(), block.bytes.end());
    }
    out.index = spell::indexBytes(cells);
    out.smallWords = std::move(small);
    return true;
}

}  // namespace dictbuild
