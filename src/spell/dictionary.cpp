// A dictionary read from its files' bytes; see dictionary.h.
#include "spell/dictionary.h"

#include "spell/block_reader.h"
#include "spell/messages.h"

namespace spell {

std::optional<Dictionary> Dictionary::read(std::span<const uint8_t> index, std::span<const uint8_t> data,
                                           std::span<const uint8_t> smallWords, std::string& error) {
    Dictionary d;
    IndexShort shortAt = IndexShort::None;
    d.cells_ = parseIndex(index, shortAt);
    if (shortAt != IndexShort::None) {
        error = indexShortMessage(shortAt);
        return std::nullopt;
    }
    if (smallWords.size() > kMaxSmallWords) {
        error = message::kSmallWordsTooLarge;
        return std::nullopt;
    }
    for (const CellEntry& c : d.cells_) {
        // The offset is tested first, so the subtraction cannot wrap below zero, and a sum that
        // might overflow is avoided. An empty cell's offset is not checked, because block()
        // returns before using it.
        if (c.size != 0 && (c.offset > data.size() || c.size > data.size() - c.offset)) {
            error = message::kShortBlock;
            return std::nullopt;
        }
    }
    d.data_.assign(data.begin(), data.end());
    d.small_ = SmallWords(std::string_view(reinterpret_cast<const char*>(smallWords.data()), smallWords.size()));
    error.clear();
    return d;
}

// The subspan relies on the bounds read() has checked. The result points into data_, so it must
// not outlive the dictionary.
std::span<const uint8_t> Dictionary::block(int cell) const {
    const CellEntry& c = cells_.at(size_t(cell));
    if (c.size == 0) return {};
    return std::span<const uint8_t>(data_).subspan(c.offset, c.size);
}

std::vector<std::string> Dictionary::cellWords() const {
    std::vector<std::string> words;
    for (int cell = 0; cell < kCells; ++cell) {
        BlockReader r(block(cell), cellFirstChar(cell), cellSecondChar(cell));
        while (r.next()) words.emplace_back(r.word());
    }
    return words;
}

// Each word stands between two commas, and the comma that closes one opens the next: ",a,an,"
// gives "a" and "an". Text before the first comma or after the last is left out, and two commas
// together give no word.
std::vector<std::string> Dictionary::smallWordList() const {
    std::vector<std::string> words;
    const std::string& t = small_.text();
    size_t start = t.find(',');
    while (start != std::string::npos) {
        const size_t end = t.find(',', start + 1);
        if (end == std::string::npos) break;
        if (end > start + 1) words.push_back(t.substr(start + 1, end - start - 1));
        start = end;
    }
    return words;
}

bool Dictionary::contains(std::string_view word) const {
    if (word.empty() || word.size() > size_t(kMaxWord)) return false;
    if (word.size() < size_t(kMinCellWord)) return small_.contains(word);
    // The first two characters choose the one block to read, which is then searched from its
    // start. Reading word[1] needs kMinCellWord to be at least 2.
    const std::optional<int> cell = cellOf(word[0], word[1]);
    if (!cell) return false;
    BlockReader r(block(*cell), cellFirstChar(*cell), cellSecondChar(*cell));
    while (r.next())
        if (r.word() == word) return true;
    return false;
}

}  // namespace spell
