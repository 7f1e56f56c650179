// The packed dictionary: letter codes, cells, the three files' layout and
// the codes of a word block.  One table for the builder, the reader and
// the spell engine.
//
// A dictionary word is made of 'a' to 'z' and the apostrophe.  Each
// character has a letter code: 'a' = 1 ... 'z' = 26, apostrophe = 27
// (the apostrophe is taken as the character after 'z').  Words of three
// or more characters live in the cell named by their first two: row =
// code of the first - 1, column = code of the second; 28 x 28 cells,
// row-major.  Words of one or two characters live in the small-word list.
//
// Main index (.I, 6272 bytes, little-endian): 784 32-bit block offsets,
// then 784 16-bit block sizes, then 784 16-bit break offsets (where the
// first group whose third character is 'n' or later begins).  Main data
// (.D): the blocks, anywhere.  Small-word list (.s): ",a,an,..." text.
//
// A block: a group marker, then one-byte codes (see BlockReader).
#pragma once

#include <cstdint>
#include <optional>

namespace spell {

// ---- letter codes ----
inline constexpr int kApostropheCode = 27;
// The code a malformed block may spell beyond the apostrophe; it is read
// as the character '|', which no checked word contains.
inline constexpr int kStrayCode = 28;

// Code of a character as the engine computes it: the apostrophe is first
// taken as '{', then 60h is subtracted.  Characters outside the alphabet
// give codes outside 1..27 (upper case and digits below 0).
constexpr int letterCode(char c) {
    const unsigned char u = c == '\'' ? '{' : static_cast<unsigned char>(c);
    return int(u) - 0x60;
}
// The character of code 1..28.
constexpr char letterChar(int code) { return code == kApostropheCode ? '\'' : char(code + 0x60); }
constexpr bool isDictionaryChar(char c) { return (c >= 'a' && c <= 'z') || c == '\''; }

// ---- cells ----
inline constexpr int kRows = 28;
inline constexpr int kColumns = 28;
inline constexpr int kCells = kRows * kColumns;
constexpr int cellIndex(int row, int column) { return kColumns * row + column; }
constexpr int cellRow(int cell) { return cell / kColumns; }
constexpr int cellColumn(int cell) { return cell % kColumns; }
// The two characters every word of a cell begins with.
constexpr char cellFirstChar(int cell) { return letterChar(cellRow(cell) + 1); }
constexpr char cellSecondChar(int cell) { return letterChar(cellColumn(cell)); }
// The cell of a word's first two characters; none when either code lies
// outside the table.
constexpr std::optional<int> cellOf(char first, char second) {
    const int row = letterCode(first) - 1;
    const int column = letterCode(second);
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return std::nullopt;
    return cellIndex(row, column);
}

// ---- words ----
inline constexpr int kMinCellWord = 3;
inline constexpr int kMaxWord = 25;
inline constexpr int kMaxTail = kMaxWord - 2;   // letters a block stores per word

// ---- the main index file ----
inline constexpr uint32_t kOffsetsAt = 0;
inline constexpr uint32_t kSizesAt = kCells * 4;         // 3136
inline constexpr uint32_t kBreaksAt = kSizesAt + kCells * 2;   // 4704
inline constexpr uint32_t kIndexBytes = kBreaksAt + kCells * 2;   // 6272

// ---- blocks ----
inline constexpr uint32_t kMaxBlock = 0xFFFF;
// A block of at most this many bytes fits in the four 16 KiB pages of the
// expanded-memory frame wherever it starts within a page.
inline constexpr uint32_t kFrameSafeBlock = 49153;
// The third character from which words lie after the break offset.
inline constexpr int kBreakCode = 14;   // 'n'

namespace code {
inline constexpr uint8_t kGroupMarker = 0xFF;
inline constexpr uint8_t kEnd = 0xFE;
inline constexpr uint8_t kLastLetterBase = 0xE0;   // E1h..FBh: last letter, code = byte - E0h
inline constexpr uint8_t kFirstLastLetter = 0xE1;
inline constexpr uint8_t kFinalLastLetter = 0xFB;
inline constexpr uint8_t kFirstBranch = 29;        // 29..223: branch, level = (byte - 1) / 28
inline constexpr uint8_t kFinalBranch = 223;
inline constexpr int kLevelStride = 28;
inline constexpr int kMaxLevel = 7;

constexpr uint8_t letter(int letterCode) { return uint8_t(letterCode); }
constexpr uint8_t lastLetter(int letterCode) { return uint8_t(kLastLetterBase + letterCode); }
constexpr uint8_t branch(int level, int letterCode) { return uint8_t(kLevelStride * level + letterCode); }
}  // namespace code

// ---- the small-word list ----
inline constexpr uint32_t kMaxSmallWords = 32000;

// ---- file names: the base path and one of these endings ----
inline constexpr const char* kDataEnding = ".D";
inline constexpr const char* kIndexEnding = ".I";
inline constexpr const char* kSmallWordsEnding = ".s";
inline constexpr int kMaxBasePath = 63;

}  // namespace spell
