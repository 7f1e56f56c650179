// Builds the three dictionary files from a list of words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "spell/dictionary_format.h"

namespace dictbuild {

struct BuiltDictionary {
    std::array<uint8_t, spell::kIndexBytes> index{};
    std::vector<uint8_t> data;
    std::string smallWords;
    // Cells whose block is larger than what fits in the expanded-memory
    // frame wherever it starts (kFrameSafeBlock): the engine keeps them in
    // conventional memory or on disk.
    std::vector<int> largeCells;
    uint32_t largestBlock = 0;
};

struct BuildError {
    std::string message;
};

// Words of 'a'-'z' and the apostrophe, 1 to 25 characters, in any order,
// duplicates allowed.  Fails, naming the fault, for any other word, a block
// over 65,535 bytes, a data file past 4 GiB or a small-word list over
// 32,000 bytes.
bool buildDictionary(const std::vector<std::string>& words, BuiltDictionary& out, BuildError& error);

}  // namespace dictbuild
