// Reads the words of one dictionary block, code by code.
//
// The first byte (a group marker) is skipped unread.  Then:
//   1..27      letter: after a word end a new word starts (position 0,
//              level 0); the letter goes at the position, which advances.
//   29..223    branch: level l = (byte - 1) / 28, letter = byte - 28 l.
//              Above the current level it remembers the position as level
//              l's branch position; otherwise the position goes back to
//              level l's.  The level becomes l; the letter is written.
//   E1h..FBh   last letter (code = byte - E0h): written, then the word ends.
//   FEh        end: the word ends without a letter.
//   FFh        group marker: position 0, level 0.
// Any other byte does nothing.  A word that ends at position p yields the
// cell's two characters and letters 0..p-1; an end at position 0 yields
// nothing.
//
// Blocks are outside input, so the reader keeps to its word buffer: the
// branch positions start at 0 in every block, letters past the 23rd are
// not stored and such a word yields nothing, and the stray letter code 28
// reads as '|'.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "spell/dictionary_format.h"

namespace spell {

class BlockReader {
public:
    BlockReader(std::span<const uint8_t> block, char first, char second);

    // Moves to the next word; false at the end of the block.
    bool next();
    // The word found by the last next() (valid until the next call).
    std::string_view word() const { return std::string_view(word_.data(), size_t(length_)); }

private:
    // Writes `letterCode` at the position and advances.
    void put(int letterCode);
    // Ends the word; true when it yields one.
    bool end();

    std::span<const uint8_t> block_;
    size_t at_ = 1;   // the marker is skipped
    std::array<char, kMaxWord + 1> word_{};
    int length_ = 0;
    int position_ = 0;    // may run past the stored letters
    int level_ = 0;
    std::array<int, code::kMaxLevel + 1> branchAt_{};
    bool ended_ = false;
};

}  // namespace spell
