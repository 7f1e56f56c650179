// The main index and the small-word list; see dictionary_index.h.
#include "spell/dictionary_index.h"

#include "spell/messages.h"

namespace spell {

namespace {

// Neither helper checks bounds: parseIndex compares the whole size with a table's end before it
// reads that table. The low byte comes first, so 34h 12h gives 1234h.
uint32_t le16(std::span<const uint8_t> b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t le32(std::span<const uint8_t> b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

}  // namespace

// The file sizes are compared with the running ends 3136, 4704 and 6272, so each table is read
// only when all of it is there. A file of 5,000 bytes yields offsets and sizes, leaves each break
// offset 0 and sets Breaks.
CellTable parseIndex(std::span<const uint8_t> bytes, IndexShort& shortAt) {
    CellTable cells{};
    shortAt = IndexShort::None;
    if (bytes.size() < kSizesAt) {
        shortAt = IndexShort::Offsets;
        return cells;
    }
    for (int c = 0; c < kCells; ++c) cells[size_t(c)].offset = le32(bytes, kOffsetsAt + 4 * size_t(c));
    if (bytes.size() < kBreaksAt) {
        shortAt = IndexShort::Sizes;
        return cells;
    }
    for (int c = 0; c < kCells; ++c) cells[size_t(c)].size = uint16_t(le16(bytes, kSizesAt + 2 * size_t(c)));
    if (bytes.size() < kIndexBytes) {
        shortAt = IndexShort::Breaks;
        return cells;
    }
    for (int c = 0; c < kCells; ++c) cells[size_t(c)].breakOffset = uint16_t(le16(bytes, kBreaksAt + 2 * size_t(c)));
    return cells;
}

// Writes the layout parseIndex reads, low byte first, so parsing the result gives back an equal
// table.
std::array<uint8_t, kIndexBytes> indexBytes(const CellTable& cells) {
    std::array<uint8_t, kIndexBytes> out{};
    auto put = [&out](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    for (size_t c = 0; c < size_t(kCells); ++c) {
        put(kOffsetsAt + 4 * c, cells[c].offset, 4);
        put(kSizesAt + 2 * c, cells[c].size, 2);
        put(kBreaksAt + 2 * c, cells[c].breakOffset, 2);
    }
    return out;
}

const char* indexShortMessage(IndexShort shortAt) {
    switch (shortAt) {
        case IndexShort::Offsets: return message::kShortOffsets;
        case IndexShort::Sizes: return message::kShortSizes;
        case IndexShort::Breaks: return message::kShortBreaks;
        case IndexShort::None: break;
    }
    return "";
}

bool SmallWords::contains(std::string_view word) const {
    // ",word," anywhere, exactly as given (case and all).
    std::string needle;
    // The commas on both sides keep a part of a word from matching: in ",a,an," the word "a" is
    // found but "n" is not. A last word with no comma after it is not found either.
    needle.reserve(word.size() + 2);
    needle += ',';
    needle += word;
    needle += ',';
    return text_.find(needle) != std::string::npos;
}

}  // namespace spell
