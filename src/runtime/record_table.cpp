// In-memory tables of records; see record_table.h.
#include "runtime/record_table.h"

#include <algorithm>

#include "binding/binder.h"
#include "binding/error_codes.h"
#include "binding/far_heap.h"

namespace rt {

RecordTable::RecordTable(vpc::Machine& machine, bind::Binder& errors, bind::VarRef buffer)
    : m_(machine),
      errors_(errors),
      buffer_(buffer),
      perBlock_(std::max<uint32_t>(1, kBlockBytes / std::max<uint16_t>(buffer.size, 1))) {}

RecordTable::~RecordTable() {
    try {
        // The error state keeps what the program's last operation left.
        freeBlocks();
    } catch (...) {
        // The machine is going away with the table.
    }
}

int RecordTable::fail(int code) {
    errors_.setError(code);
    return code;
}

uint32_t RecordTable::entryAddr(uint32_t index) const {
    const uint32_t i = index - 1;
    return (uint32_t(blocks_[i / perBlock_]) << 4) + (i % perBlock_) * buffer_.size;
}

int RecordTable::get(int64_t index) {
    if (index < 1 || index > int64_t(count_)) return fail(bind::err::RecordNotFound);
    std::vector<uint8_t> bytes(buffer_.size);
    m_.memory().read(entryAddr(uint32_t(index)), bytes.data(), bytes.size());
    m_.memory().write(buffer_.addr, bytes.data(), bytes.size());
    current_ = uint32_t(index);
    return fail(bind::err::Ok);
}

int RecordTable::add() {
    if (count_ == blocks_.size() * perBlock_) {
        std::optional<uint16_t> seg = bind::FarHeap(m_).allocate(perBlock_ * buffer_.size);
        if (!seg) return fail(bind::err::InsufficientMemory);
        blocks_.push_back(*seg);
    }
    ++count_;
    std::vector<uint8_t> bytes(buffer_.size);
    m_.memory().read(buffer_.addr, bytes.data(), bytes.size());
    m_.memory().write(entryAddr(count_), bytes.data(), bytes.size());
    return fail(bind::err::Ok);
}

int RecordTable::remove() {
    if (current_ == 0 || current_ > count_) return fail(bind::err::RecordNotAvailable);
    // Entries move up one place; they may cross from one block into the
    // previous one, so each moves on its own.
    std::vector<uint8_t> bytes(buffer_.size);
    for (uint32_t i = current_; i < count_; ++i) {
        m_.memory().read(entryAddr(i + 1), bytes.data(), bytes.size());
        m_.memory().write(entryAddr(i), bytes.data(), bytes.size());
    }
    --count_;
    current_ = 0;
    if (count_ <= (blocks_.size() - 1) * perBlock_) {
        bind::FarHeap(m_).free(blocks_.back());
        blocks_.pop_back();
    }
    return fail(bind::err::Ok);
}

void RecordTable::freeBlocks() {
    // Freed newest first, so DOS can merge them back into one free block.
    while (!blocks_.empty()) {
        bind::FarHeap(m_).free(blocks_.back());
        blocks_.pop_back();
    }
    count_ = 0;
    current_ = 0;
}

int RecordTable::clear() {
    freeBlocks();
    return fail(bind::err::Ok);
}

}  // namespace rt
