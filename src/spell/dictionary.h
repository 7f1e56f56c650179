// A whole dictionary read from the bytes of its three files, with every
// size and offset checked before use: the host-side reader that the
// builder's check, the tests and the fuzz target use.  The spell engine
// reads the same files on the virtual PC through DOS (engine.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "spell/dictionary_index.h"

namespace spell {

class Dictionary {
public:
    // The dictionary, or nothing with `error` set to the engine's message
    // for the first fault: an index cut short, a small-word list over
    // 32,000 bytes, a block reaching past the end of the data file.
    static std::optional<Dictionary> read(std::span<const uint8_t> index, std::span<const uint8_t> data,
                                          std::span<const uint8_t> smallWords, std::string& error);

    const CellTable& cells() const { return cells_; }
    // The bytes of a cell's block (empty for a cell of size 0).
    std::span<const uint8_t> block(int cell) const;
    const SmallWords& smallWords() const { return small_; }

    // Every word the blocks yield, cell by cell in row-major order.
    std::vector<std::string> cellWords() const;
    // The words of the small-word list, in its order.
    std::vector<std::string> smallWordList() const;
    // Whether `word` is in the dictionary, as the engine decides it.
    bool contains(std::string_view word) const;

private:
    CellTable cells_{};
    std::vector<uint8_t> data_;
    SmallWords small_;
};

}  // namespace spell
