// The main index and the small-word list as bytes: parsing with every
// size checked, and the small-word membership test.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "spell/dictionary_format.h"

namespace spell {

struct CellEntry {
    uint32_t offset = 0;        // of the block in the main data file
    uint16_t size = 0;          // 0: the cell holds no words
    uint16_t breakOffset = 0;   // kept, never needed to read a block
};
using CellTable = std::array<CellEntry, kCells>;

// Which table an index file holds too few bytes for.
enum class IndexShort { None, Offsets, Sizes, Breaks };

// The cell table from the bytes of an index file (bytes past 6272 are not
// read); `shortAt` names the first table cut short, and then the table
// holds what was complete.
CellTable parseIndex(std::span<const uint8_t> bytes, IndexShort& shortAt);
// The index file's bytes for a cell table.
std::array<uint8_t, kIndexBytes> indexBytes(const CellTable& cells);
// The message for an index cut short at `shortAt`.
const char* indexShortMessage(IndexShort shortAt);

// The small-word list: a word of one or two characters is in it when the
// text holds a comma, the word and a comma.  The text ends at its first
// NUL, as it does in the engine's memory.
class SmallWords {
public:
    SmallWords() = default;
    explicit SmallWords(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    bool contains(std::string_view word) const;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace spell
