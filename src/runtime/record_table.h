// In-memory tables of records: the runtime's queues of fixed-size
// entries (a browse list's tags, the editor's work table).
//
// A table belongs to one record buffer (a group variable in the virtual
// PC's memory): adding copies the buffer's bytes in as a new last entry,
// reading entry i copies it back into the buffer.  The entries live in
// DOS memory taken through the far heap, in blocks of several records,
// so they count against free memory as the program's other data does and
// a table that outgrows memory reports it instead of growing forever.
//
// Every operation returns the runtime's error code (0: done) and leaves it
// with its text in the runtime's one error state (the binder's error code
// and message text).
#pragma once

#include <cstdint>
#include <vector>

#include "binding/variable.h"
#include "platform/core/machine.h"

namespace bind {
class Binder;
}

namespace rt {

class RecordTable {
public:
    // Bytes of records one block holds at most (one record when larger).
    static constexpr uint32_t kBlockBytes = 4096;

    // `errors` keeps the runtime's error state.
    RecordTable(vpc::Machine& machine, bind::Binder& errors, bind::VarRef buffer);
    ~RecordTable();   // gives its memory back
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    const bind::VarRef& buffer() const { return buffer_; }
    uint32_t count() const { return count_; }
    // The entry last read (1-based), 0 when none is current.
    uint32_t current() const { return current_; }

    // Copies entry `index` (1-based) into the buffer and makes it current;
    // an index outside 1..count is RecordNotFound and changes nothing.
    int get(int64_t index);
    // Appends the buffer's bytes as a new last entry.
    int add();
    // Removes the current entry (the entries after it move up); without a
    // current entry, RecordNotAvailable.  No entry is current afterwards.
    int remove();
    // Empties the table.
    int clear();

private:
    uint32_t entryAddr(uint32_t index) const;   // linear address of entry `index` (1-based)
    // Leaves `code` in the error state and returns it.
    int fail(int code);
    void freeBlocks();

    vpc::Machine& m_;
    bind::Binder& errors_;
    bind::VarRef buffer_;
    uint32_t perBlock_;
    std::vector<uint16_t> blocks_;   // segments of the blocks, in order
    uint32_t count_ = 0;
    uint32_t current_ = 0;
};

}  // namespace rt
