// Selecting the dictionary's words from a word list; see word_selection.h.
#include "word_selection.h"

#include <algorithm>
#include <unordered_set>

#include "spell/dictionary_format.h"

namespace dictbuild {

namespace {

// The word as it goes into the dictionary, or empty when it does not.
std::string selected(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.size() > size_t(spell::kMaxWord)) return {};
    const bool capitalised = line[0] >= 'A' && line[0] <= 'Z';
    if (capitalised) {
        if (line.size() < size_t(spell::kMinCellWord)) return {};
        line[0] = char(line[0] - 'A' + 'a');
    }
    if (!std::all_of(line.begin(), line.end(), spell::isDictionaryChar)) return {};
    return line;
}

}  // namespace

std::vector<std::string> selectWords(std::istream& list) {
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    std::string line;
    while (std::getline(list, line)) {
        std::string w = selected(std::move(line));
        if (!w.empty() && seen.insert(w).second) words.push_back(std::move(w));
    }
    return words;
}

}  // namespace dictbuild
