// dictbuild: builds the spell checker's dictionary files from a system
// word list at build time.  Usage: dictbuild WORDLIST BASE
// writes BASE.D, BASE.I and BASE.s, after reading them back and checking
// that they give exactly the selected words.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "dictionary_builder.h"
#include "spell/dictionary.h"
#include "word_selection.h"

namespace {

// Runs the build from word list to files: select the words, encode them in memory, decode the
// result and compare, and only then write. Each step reports its own failure on standard error and
// ends the run, so a failed check leaves existing dictionary files as they were. The exit status
// is 2 for wrong usage and 1 for any other failure.
template <class Bytes>
bool writeFile(const std::string& path, const Bytes& bytes) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so buffered bytes are flushed to
        // the temporary file first.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Reads the built files back as the engine would and compares every word.
bool roundTrip(const dictbuild::BuiltDictionary& built, std::vector<std::string> words, std::string& error) {
    std::optional<spell::Dictionary> d = spell::Dictionary::read(
        built.index, built.data,
        std::span(reinterpret_cast<const uint8_t*>(built.smallWords.data()), built.smallWords.size()), error);
    if (!d) return false;
    std::vector<std::string> back = d->cellWords();
    std::vector<std::string> small = d->smallWordList();
    back.insert(back.end(), small.begin(), small.end());
    // The words come back as two lists, cell words and small words, in a different order from the
    // input. Sorting both sides leaves only the content to compare, and a missing, extra or
    // repeated word still shows.
    std::sort(back.begin(), back.end());
    std::sort(words.begin(), words.end());
    if (back != words) {
        error = "the files read back give " + std::to_string(back.size()) + " words, not the " +
                std::to_string(words.size()) + " written";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: dictbuild WORDLIST BASE\n";
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::cerr << "dictbuild: cannot read " << argv[1] << "\n";
        return 1;
    }
    // These words are distinct, which roundTrip relies on: the builder drops duplicates, so a
    // repeated word here would make the counts differ.
    const std::vector<std::string> words = dictbuild::selectWords(list);

    dictbuild::BuiltDictionary built;
    dictbuild::BuildError buildError;
    if (!dictbuild::buildDictionary(words, built, buildError)) {
        std::cerr << argv[1] << ": " << buildError.message << "\n";
        return 1;
    }
    std::string error;
    if (!roundTrip(built, words, error)) {
        std::cerr << "dictbuild: check failed: " << error << "\n";
        return 1;
    }
    // A large block is only reported; the files are still written.
    for (int cell : built.largeCells)
        std::cerr << "dictbuild: note: the block of cell " << cell << " is larger than 49,153 bytes\n";

    const std::string base = argv[2];
    // The files are replaced one after another, and the first failure stops the chain: if the
    // index cannot be written, the new data file is already in place.
    if (!writeFile(base + spell::kDataEnding, built.data) || !writeFile(base + spell::kIndexEnding, built.index) ||
        !writeFile(base + spell::kSmallWordsEnding, built.smallWords)) {
        std::cerr << "dictbuild: cannot write " << base << ".*\n";
        return 1;
    }
    return 0;
}
