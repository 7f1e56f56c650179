// The spell engine: loads a dictionary into the PC's conventional memory,
// then its expanded memory, leaving on disk what does not fit; checks one
// word at a time and proposes up to twelve similar words.
//
// It runs on the virtual PC as a DOS program would: files through INT 21h,
// memory from the far heap (INT 21h 48h/49h), expanded memory through
// INT 67h.  What it holds there:
//   - the cell table (kCellTableBytes from the far heap): per cell the
//     block's location (its file offset, then its far address or its
//     offset in expanded memory), size, break offset and placement;
//   - the small-word text, NUL-terminated;
//   - the block buffer, as large as the largest block, until every block
//     found a place in memory;
//   - each block placed in conventional memory (in its far heap,
//     block_heap.h), and one expanded-memory allocation for the others;
//   - the main data file, open from start to stop.
// File names are formed in the workspace its owner gives it (kWorkspaceBytes
// of the PC's memory).  The suggestion string is the caller's variable;
// the engine keeps its address and writes it on every check.
//
// Starting, in order: measure free conventional memory (blocks of 32,768
// bytes from the far heap, halved on each refusal, down to 50 bytes or
// 100 blocks; the budget is 80 % of their sizes with 16 bytes each for
// DOS, in whole hundredths), open the data file, read the index (less
// 6,272 from the budget), read the small-word list (less its length + 1),
// take the block buffer (less its size), look for expanded memory (80 % of
// its free pages), then place every block in row-major cell order: while
// the budget lasts in conventional memory, then in expanded memory
// (allocated once, no larger than the blocks still waiting), else on disk.
#pragma once

#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/machine.h"
#include "spell/block_heap.h"
#include "spell/decoded_cells.h"
#include "spell/dictionary_index.h"
#include "spell/dos_calls.h"
#include "spell/suggestions.h"

namespace spell {

enum class Placement : uint8_t { Disk = 0, Conventional = 1, Expanded = 2 };

// A cell as the engine's table holds it.
struct EngineCell {
    uint32_t location = 0;   // file offset; far address (packed); offset in expanded memory
    uint16_t size = 0;
    uint16_t breakOffset = 0;
    Placement placement = Placement::Disk;
};

// The engine's figures after starting, for tests and benchmarks.
struct EngineFigures {
    int32_t budget = 0;              // conventional memory still allowed for blocks
    uint32_t remaining = 0;          // bytes of the blocks left on disk
    bool emsPresent = false;
    bool emsAllocated = false;
    uint32_t emsBudget = 0;          // bytes of expanded memory still free in the allocation
    uint32_t emsNext = 0;            // where the next block would go in it
    uint16_t emsHandle = 0;
    bool allPlaced = true;
    unsigned blocks[3] = {0, 0, 0};   // blocks by placement
};

class SpellEngine {
public:
    static constexpr uint16_t kWorkspaceBytes = kMaxBasePath + 3;   // a base path, an ending and a NUL
    static constexpr uint32_t kCellEntryBytes = 9;
    static constexpr uint32_t kCellTableBytes = kCells * kCellEntryBytes;
    static constexpr uint32_t kReadBufferBytes = kSizesAt;   // one table of block offsets

    SpellEngine(vpc::Machine& m, vpc::FarPtr workspace);
    // Stops the engine if it still runs, so its memory and file go back.
    ~SpellEngine();
    SpellEngine(const SpellEngine&) = delete;
    SpellEngine& operator=(const SpellEngine&) = delete;

    // Starts with the dictionary at `basePath` (at most 63 characters, all
    // used) and the caller's suggestion string at `suggestions` (`length`
    // bytes of the PC's memory, kept until stop).  Empty on success; the
    // failure message otherwise, with everything taken given back.
    std::string start(std::string_view basePath, uint32_t suggestions, uint16_t length);
    // Whether `word` (its full length, lower case) is in the dictionary.
    // The suggestion string is blanked, then holds the suggestions of a
    // word that is not.
    bool check(std::string_view word);
    // Closes the file and gives back every block, table and page.
    void stop();

    bool running() const { return running_; }
    // The last message of a check ("Error Mapping the EMS memory.") or empty.
    const std::string& message() const { return message_; }
    const SuggestionTable& suggestions() const { return table_; }
    EngineFigures figures() const;
    Placement placementOf(int cell) const { return cells_[size_t(cell)].placement; }

private:
    enum class Scan { Done, Found, ReadFailed };

    // ---- starting (engine_start.cpp) ----
    std::string load(std::string_view basePath);
    void measureConventionalMemory();
    std::string openDataFile(std::string_view basePath);
    std::string readIndex(std::string_view basePath);
    std::string readSmallWords(std::string_view basePath);
    std::string takeBlockBuffer();
    void findExpandedMemory();
    std::string placeBlock(int cell);
    std::string readBlock(int cell);
    std::string copyToExpandedMemory(int cell);
    std::string placeInConventionalMemory(int cell, bool& placed);
    void writeCell(int cell);
    vpc::FarPtr fileName(std::string_view basePath, const char* ending);
    void release();

    // ---- checking (engine_check.cpp) ----
    Scan scanCell(int cell, const Candidate& word, bool ownCell);
    const DecodedBlock* blockOf(int cell, bool& readFailed);
    void scoreAll(const DecodedBlock& block, const Candidate& word, const LetterSet& letters);
    void scanVowelNeighbours(const Candidate& word, int position, bool& readFailed);
    void writeSuggestions();

    vpc::Machine& m_;
    vpc::FarPtr workspace_;
    DosFile data_;
    ExpandedMemory ems_;
    BlockHeap blocks_;   // the blocks placed in conventional memory
    bool running_ = false;

    // ---- the engine's state, start to stop ----
    std::array<EngineCell, kCells> cells_{};
    uint16_t cellTableSeg_ = 0;
    uint16_t smallWordSeg_ = 0;
    uint16_t bufferSeg_ = 0;
    uint32_t largestBlock_ = 0;
    int lastCell_ = -1;
    int32_t budget_ = 0;
    uint32_t remaining_ = 0;
    bool emsPresent_ = false;
    uint16_t emsFrame_ = 0;
    bool emsAllocated_ = false;
    uint16_t emsHandle_ = 0;
    uint32_t emsBudget_ = 0;
    uint32_t emsNext_ = 0;
    bool allPlaced_ = true;
    SuggestionTable table_;
    uint32_t suggestionAddr_ = 0;
    uint16_t suggestionLength_ = 0;
    std::string message_;

    // ---- what the engine reads faster than the PC's memory ----
    SmallWords small_;
    DecodedCells decoded_;      // blocks placed in memory
    DecodedBlock lastRead_;     // the block buffer's block, read from disk
    std::vector<uint8_t> scratch_;
    LetterSet letters_;         // of the word being checked
    std::vector<int16_t> bounds_;   // of the block being scored
};

}  // namespace spell
