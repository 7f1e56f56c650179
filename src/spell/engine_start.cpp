// Starting and stopping the spell engine: memory measured, files read,
// blocks placed; see engine.h.
#include <algorithm>

#include "binding/far_heap.h"
#include "spell/engine.h"
#include "spell/messages.h"

namespace spell {

namespace {

constexpr uint32_t kProbeBlock = 32768;
// A probe must be larger than this. Halving 32,768 reaches 64 and then 32, so 64 bytes is the
// smallest size tried.
constexpr uint32_t kSmallestProbe = 50;
constexpr size_t kMostProbes = 100;
constexpr uint32_t kDosBlockHeader = 16;
constexpr uint32_t kPage = ExpandedMemory::kPageBytes;
constexpr uint32_t kFrameBytes = ExpandedMemory::kFramePages * kPage;

// The budget is this share (in hundredths) of what is free.
constexpr int32_t kShareOfFree = 80;

}  // namespace

SpellEngine::SpellEngine(vpc::Machine& m, vpc::FarPtr workspace)
    : m_(m), workspace_(workspace), data_(m), ems_(m), blocks_(m) {}

SpellEngine::~SpellEngine() {
    try {
        stop();
    } catch (...) {
        // The machine goes with the engine; nothing is left to give back.
    }
}

// load() can fail with some memory, pages or the data file already taken. release() is called
// directly then, since stop() does nothing while running_ is false.
std::string SpellEngine::start(std::string_view basePath, uint32_t suggestions, uint16_t length) {
    if (running_) stop();
    suggestionAddr_ = suggestions;
    suggestionLength_ = length;
    std::string failure = load(basePath);
    if (!failure.empty()) {
        release();
        return failure;
    }
    running_ = true;
    return {};
}

std::string SpellEngine::load(std::string_view basePath) {
    cells_ = {};
    decoded_.clear();
    lastRead_.clear();
    lastCell_ = -1;
    allPlaced_ = true;
    emsPresent_ = emsAllocated_ = false;
    emsBudget_ = emsNext_ = 0;
    table_.clear();
    message_.clear();
    // A longer path would not fit the name it is given, and a NUL would
    // end the name early and name another file: neither names the files.
    if (basePath.size() > size_t(kMaxBasePath) || basePath.find('\0') != std::string_view::npos)
        return message::kOpenData;

    // Measured before anything is taken, since the later steps subtract what they take from this
    // figure.
    measureConventionalMemory();
    if (std::string e = openDataFile(basePath); !e.empty()) return e;
    if (std::string e = readIndex(basePath); !e.empty()) return e;
    remaining_ = 0;
    largestBlock_ = 0;
    for (const EngineCell& c : cells_) {
        // Even 784 blocks of 65,535 bytes sum to about 51 million, well within 32 bits.
        remaining_ += c.size;
        largestBlock_ = std::max<uint32_t>(largestBlock_, c.size);
    }
    if (std::string e = readSmallWords(basePath); !e.empty()) return e;
    if (std::string e = takeBlockBuffer(); !e.empty()) return e;
    findExpandedMemory();
    for (int cell = 0; cell < kCells; ++cell) {
        if (cells_[size_t(cell)].size == 0) {
            // An empty cell counts as in memory, so a check finds its empty decoded block without
            // reading the disk or mapping a page.
            cells_[size_t(cell)].placement = Placement::Conventional;
            writeCell(cell);
            continue;
        }
        if (std::string e = placeBlock(cell); !e.empty()) return e;
    }
    decoded_.index();
    // Blocks left on disk are read through the buffer during checks, so it goes back only when
    // there are none. Zeroing the segment keeps release() from freeing it twice.
    if (allPlaced_) {
        bind::FarHeap(m_).free(bufferSeg_);
        bufferSeg_ = 0;
    }
    lastCell_ = -1;
    return {};
}

// Each granted block is held while the next is tried, so the same memory is not counted twice.
// Three blocks of 32,768 and one of 16,384 sum to 114,752 with their headers; that is 1,147 whole
// hundredths, for a budget of 91,760.
void SpellEngine::measureConventionalMemory() {
    bind::FarHeap heap(m_);
    std::vector<uint16_t> held;
    uint32_t sum = 0;
    uint32_t size = kProbeBlock;
    while (size > kSmallestProbe && held.size() < kMostProbes) {
        if (std::optional<uint16_t> seg = heap.allocate(size)) {
            held.push_back(*seg);
            sum += size + kDosBlockHeader;
        } else {
            size /= 2;
        }
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) heap.free(*it);
    budget_ = int32_t(sum / 100) * kShareOfFree;
}

// Every name is formed in the same workspace, so the result holds only until the next call and is
// opened at once. The longest base path, 63 characters, with its ending and NUL fills the 66 bytes
// exactly; load() has refused longer ones.
vpc::FarPtr SpellEngine::fileName(std::string_view basePath, const char* ending) {
    std::string name(basePath);
    name += ending;
    vpc::Memory& mem = m_.memory();
    mem.write(workspace_.linear(), name.data(), name.size());
    mem.write8(workspace_.linear() + uint32_t(name.size()), 0);
    return workspace_;
}

std::string SpellEngine::openDataFile(std::string_view basePath) {
    if (!data_.open(fileName(basePath, kDataEnding))) return message::kOpenData;
    return {};
}

std::string SpellEngine::readIndex(std::string_view basePath) {
    DosFile index(m_);
    if (!index.open(fileName(basePath, kIndexEnding))) return message::kOpenIndex;
    bind::FarHeap heap(m_);
    const std::optional<uint16_t> buffer = heap.allocate(kReadBufferBytes);
    if (!buffer) {
        index.close();
        return message::kNoReadBuffer;
    }
    const std::optional<uint16_t> table = heap.allocate(kCellTableBytes);
    if (!table) {
        heap.free(*buffer);
        index.close();
        return message::kNoCellTable;
    }
    // Recorded before the reads, so that release() gives the table back if a later step fails. The
    // read buffer is local and is freed here.
    cellTableSeg_ = *table;

    // One read per table, each of exactly its bytes; the table as bytes is
    // what parseIndex reads.
    std::vector<uint8_t> bytes;
    // 3,136, 1,568 and 1,568 bytes; the first is exactly the buffer's size.
    const uint32_t tables[] = {kSizesAt - kOffsetsAt, kBreaksAt - kSizesAt, kIndexBytes - kBreaksAt};
    for (uint32_t want : tables) {
        const uint16_t got = index.read(vpc::FarPtr(*buffer, 0), uint16_t(want));
        const size_t at = bytes.size();
        bytes.resize(at + got);
        m_.memory().read(uint32_t(*buffer) << 4, bytes.data() + at, got);
        // Stopping at a short read keeps the bytes contiguous, so their number tells parseIndex
        // which table was cut. With 3,136 and then 1,000 bytes it sees 4,136 and reports the
        // sizes.
        if (got < want) break;
    }
    heap.free(*buffer);
    index.close();

    IndexShort shortAt = IndexShort::None;
    const CellTable parsed = parseIndex(bytes, shortAt);
    if (shortAt != IndexShort::None) return indexShortMessage(shortAt);
    for (int c = 0; c < kCells; ++c) {
        const CellEntry& e = parsed[size_t(c)];
        // Until a block is placed, its location is the offset in the data file, which readBlock()
        // relies on.
        cells_[size_t(c)] = EngineCell{e.offset, e.size, e.breakOffset, Placement::Disk};
        writeCell(c);
    }
    budget_ -= int32_t(kIndexBytes);
    return {};
}

std::string SpellEngine::readSmallWords(std::string_view basePath) {
    DosFile file(m_);
    if (!file.open(fileName(basePath, kSmallWordsEnding))) return message::kOpenSmallWords;
    const std::optional<uint32_t> length = file.length();
    if (!length) {
        file.close();
        return message::kShortSmallWords;
    }
    if (*length > kMaxSmallWords) {
        file.close();
        return message::kSmallWordsTooLarge;
    }
    // One byte more for the NUL. The limit of 32,000 just checked also lets the length fit the
    // 16-bit count of the read.
    const std::optional<uint16_t> seg = bind::FarHeap(m_).allocate(*length + 1);
    if (!seg) {
        file.close();
        return message::kNoSmallWordMemory;
    }
    smallWordSeg_ = *seg;
    // length() left the position at the end, hence the seek. An empty file passes, as 0 bytes are
    // asked for and 0 come, and leaves a list with no words.
    const bool whole = file.seek(0) && file.read(vpc::FarPtr(*seg, 0), uint16_t(*length)) == *length;
    file.close();
    if (!whole) return message::kShortSmallWords;
    m_.memory().write8((uint32_t(*seg) << 4) + *length, 0);
    std::string text(*length, '\0');
    m_.memory().read(uint32_t(*seg) << 4, text.data(), text.size());
    small_ = SmallWords(text);
    budget_ -= int32_t(*length + 1);
    return {};
}

// Every block passes through this buffer on its way from the file, so it must hold the largest
// one.
std::string SpellEngine::takeBlockBuffer() {
    const std::optional<uint16_t> seg = bind::FarHeap(m_).allocate(largestBlock_);
    if (!seg) return message::kNoBlockBuffer;
    bufferSeg_ = *seg;
    budget_ -= int32_t(largestBlock_);
    return {};
}

// Each early return leaves emsPresent_ false, which is no failure: blocks over the budget then
// stay on disk. Of 10 free pages 8 are used, 131,072 bytes; a single free page rounds down to
// none.
void SpellEngine::findExpandedMemory() {
    if (!ems_.present()) return;
    const std::optional<uint16_t> frame = ems_.frameSegment();
    const std::optional<uint16_t> pages = ems_.freePages();
    if (!frame || !pages) return;
    const uint32_t usable = uint32_t(*pages) * 80 / 100;
    if (usable == 0) return;
    emsPresent_ = true;
    emsFrame_ = *frame;
    emsBudget_ = usable * kPage;
}

// The cell must still be on disk, as its location is used as a file offset. The bytes end up both
// in the PC's block buffer and in scratch_, from which the callers decode or copy them.
std::string SpellEngine::readBlock(int cell) {
    const EngineCell& c = cells_[size_t(cell)];
    if (!data_.seek(c.location)) return message::kSeekData;
    if (data_.read(vpc::FarPtr(bufferSeg_, 0), c.size) < c.size) return message::kShortBlock;
    scratch_.resize(c.size);
    m_.memory().read(uint32_t(bufferSeg_) << 4, scratch_.data(), c.size);
    return {};
}

std::string SpellEngine::placeBlock(int cell) {
    EngineCell& c = cells_[size_t(cell)];
    for (;;) {
        // The size is subtracted even when it does not fit, so once the budget is negative it
        // stays so for all later cells. With 1,000 left, blocks of 600, 700 and 100 bring it to
        // 400, -300 and -400, and the last goes on to expanded memory although 100 would have
        // fitted.
        budget_ -= c.size;
        if (budget_ >= 0) {
            bool placed = false;
            if (std::string e = placeInConventionalMemory(cell, placed); !e.empty()) return e;
            if (placed) return {};
            budget_ = -1;   // the heap has less than the budget said: on to expanded memory
            continue;
        }
        if (!emsPresent_) {
            allPlaced_ = false;
            return {};
        }
        if (!emsAllocated_) {
            // Done at the first block that conventional memory cannot take. remaining_ counts this
            // block and those still to come, so no more is asked for than they need. 20,000 bytes
            // round up to 2 pages, while emsBudget_ stays at 20,000.
            emsBudget_ = std::min(emsBudget_, remaining_);
            const uint32_t pages = (emsBudget_ + kPage - 1) / kPage;
            const std::optional<uint16_t> handle = ems_.allocate(uint16_t(pages));
            if (!handle) return message::kEmsAllocation;
            emsAllocated_ = true;
            emsHandle_ = *handle;
            emsNext_ = 0;
        }
        // Only this block stays on disk; a smaller one later may still fit the allocation.
        if (c.size > emsBudget_) {
            allPlaced_ = false;
            return {};
        }
        // A block is read through the four pages of the frame from its
        // offset; one that would reach past them goes to conventional
        // memory if the heap has room, else stays on disk.
        if (emsNext_ % kPage + c.size > kFrameBytes) {
            // At 16,000 bytes into a page, a block of 50,000 would end at 66,000, past the frame's
            // 65,536. emsNext_ does not move, so a later, smaller block can still start there.
            bool placed = false;
            if (std::string e = placeInConventionalMemory(cell, placed); !e.empty()) return e;
            if (!placed) allPlaced_ = false;
            return {};
        }
        return copyToExpandedMemory(cell);
    }
}

// A failed read is returned as a message and ends the start. A refusal by the heap only leaves
// `placed` false and the cell unchanged, so that its file offset still serves when
// copyToExpandedMemory() reads the block again.
std::string SpellEngine::placeInConventionalMemory(int cell, bool& placed) {
    EngineCell& c = cells_[size_t(cell)];
    if (std::string e = readBlock(cell); !e.empty()) return e;
    const std::optional<uint16_t> seg = blocks_.allocate(c.size);
    placed = bool(seg);
    if (!seg) return {};
    m_.memory().write(uint32_t(*seg) << 4, scratch_.data(), c.size);
    // From here the location is a far address and the file offset is gone, so the block must have
    // been read before.
    c.location = vpc::FarPtr(*seg, 0).packed();
    c.placement = Placement::Conventional;
    writeCell(cell);
    decoded_[cell].decode(scratch_, cell);
    remaining_ -= c.size;
    return {};
}

std::string SpellEngine::copyToExpandedMemory(int cell) {
    EngineCell& c = cells_[size_t(cell)];
    if (std::string e = readBlock(cell); !e.empty()) return e;
    const uint32_t frame = uint32_t(emsFrame_) << 4;
    // Maps one page at a time at the start of the frame and copies up to that page's end. From
    // emsNext_ = 16,000 a block of 1,000 bytes goes as 384 bytes at the end of page 0 and 616 at
    // the start of page 1.
    for (uint32_t done = 0; done < c.size;) {
        const uint32_t at = emsNext_ + done;
        if (!ems_.map(0, uint16_t(at / kPage), emsHandle_)) return message::kEmsWrite;
        const uint32_t n = std::min(c.size - done, kPage - at % kPage);
        m_.memory().write(frame + at % kPage, scratch_.data() + done, n);
        done += n;
    }
    c.location = emsNext_;
    c.placement = Placement::Expanded;
    writeCell(cell);
    decoded_[cell].decode(scratch_, cell);
    // Blocks lie end to end with no alignment, so one may start anywhere in a page.
    emsNext_ += c.size;
    emsBudget_ -= c.size;
    remaining_ -= c.size;
    return {};
}

// Copies a cell to its 9 bytes in the PC's table: 4 + 2 + 2 + 1. It must follow each change of a
// placed cell to keep both tables alike, and needs cellTableSeg_ to be set.
void SpellEngine::writeCell(int cell) {
    const EngineCell& c = cells_[size_t(cell)];
    const uint32_t at = (uint32_t(cellTableSeg_) << 4) + uint32_t(cell) * kCellEntryBytes;
    vpc::Memory& mem = m_.memory();
    mem.write32(at, c.location);
    mem.write16(at + 4, c.size);
    mem.write16(at + 6, c.breakOffset);
    mem.write8(at + 8, uint8_t(c.placement));
}

void SpellEngine::stop() {
    if (!running_) return;
    // Cleared first, so a second stop(), such as the destructor's, returns at once.
    running_ = false;
    release();
}

// Works from whatever stage load() reached: a segment of 0 means not held, and close() ignores a
// file that is not open. The cells are cleared too, since their addresses point into memory being
// given back.
void SpellEngine::release() {
    data_.close();
    blocks_.release();
    cells_ = {};
    bind::FarHeap heap(m_);
    for (uint16_t* seg : {&cellTableSeg_, &smallWordSeg_, &bufferSeg_}) {
        if (*seg) heap.free(*seg);
        *seg = 0;
    }
    // The flag, not the handle's value, tells whether pages are held.
    if (emsAllocated_) ems_.release(emsHandle_);
    emsAllocated_ = false;
    decoded_.clear();
    lastRead_.clear();
    lastCell_ = -1;
    small_ = SmallWords();
}

EngineFigures SpellEngine::figures() const {
    EngineFigures f;
    f.budget = budget_;
    f.remaining = remaining_;
    f.emsPresent = emsPresent_;
    f.emsAllocated = emsAllocated_;
    f.emsBudget = emsBudget_;
    f.emsNext = emsNext_;
    f.emsHandle = emsHandle_;
    f.allPlaced = allPlaced_;
    // Empty cells are marked conventional but hold no block, so they are left out. After a stop
    // the counts are 0, while the budgets keep their last values.
    for (const EngineCell& c : cells_)
        if (c.size != 0) ++f.blocks[size_t(c.placement)];
    return f;
}

}  // namespace spell
