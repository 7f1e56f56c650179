// Packs the words of one cell into a dictionary block (the codes are in
// spell/block_reader.h).
//
// Words go in ascending order of their letter codes from the third
// character on, one group per third character, each opened by a group
// marker; the break offset is the marker of the first group from 'n' on.
// A word shares the letters it has in common with the word before it: it
// goes back, with a branch code, to the position where it parts from it
// (to the last letter of the word before when that word is its prefix).
// Every letter at which a later word parts is therefore written with a
// branch code of a new level, which remembers its position; a branch
// letter that ends a word is followed by an end code.  A path needing
// more than seven levels writes its further letters plainly, and a later
// word parting at one of them is written whole from a letter code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dictbuild {

struct EncodedBlock {
    std::vector<uint8_t> bytes;
    uint32_t breakOffset = 0;   // the block's size when no group lies from 'n' on
};

// `words` all belong to one cell, are valid dictionary words of three or
// more characters, distinct and sorted by dictbuild::wordOrder.
EncodedBlock encodeBlock(std::span<const std::string> words);

// Ascending letter-code order (the apostrophe after 'z').
bool wordOrder(const std::string& a, const std::string& b);

}  // namespace dictbuild
