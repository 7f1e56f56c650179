// Where sequential reading stands in a data file: in record order or in
// one key's order, and what NEXT and PREVIOUS read from there.
//
// A place in an order is a pair (key value, record number); record order
// uses the record number alone.  Every record has a distinct place, so
// "the first record after p" is always defined, even among duplicate key
// values (they follow each other by record number).  The cursor keeps
// places, not rows: a rewrite that moves the current record to another
// key value, or a delete, leaves NEXT and PREVIOUS continuing from where
// the record stood.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace rt {

struct Place {
    std::string key;       // empty in record order
    int64_t recno = 0;
};

struct Cursor {
    static constexpr int kRecordOrder = -1;

    // How one direction goes on: from the first (or last) record of the
    // order, from a place (exclusive), or not at all (the end was read).
    enum class From : uint8_t { Edge, Place, Nowhere };

    int order = kRecordOrder;    // a key's index, or kRecordOrder
    From nextFrom = From::Edge;
    Place nextAfter;             // NEXT reads the first record after this place
    From prevFrom = From::Edge;
    Place prevBefore;            // PREVIOUS reads the last record before this place

    // Just set: NEXT reads the first record, PREVIOUS the last.
    static Cursor start(int order) { return Cursor{order, From::Edge, {}, From::Edge, {}}; }
    // On a record just read: NEXT reads the one after it, PREVIOUS the one before.
    static Cursor on(int order, const Place& p) {
        return Cursor{order, From::Place, p, From::Place, p};
    }
    // At a key value: NEXT reads the first record >= it, PREVIOUS the last <= it.
    static Cursor atValue(int order, const std::string& key) {
        return Cursor{order, From::Place, {key, 0}, From::Place, {key, std::numeric_limits<int64_t>::max()}};
    }
    // At a record number in record order: NEXT reads the first record
    // numbered >= it, PREVIOUS the last <= it (at the ends of the number
    // range: from the first or the last record, never past the range).
    static Cursor atRecord(int64_t recno) {
        Cursor c = start(kRecordOrder);
        if (recno > std::numeric_limits<int64_t>::min()) c.nextFrom = From::Place, c.nextAfter = {"", recno - 1};
        if (recno < std::numeric_limits<int64_t>::max()) c.prevFrom = From::Place, c.prevBefore = {"", recno + 1};
        return c;
    }
    // Past the last record: NEXT is at the end, PREVIOUS reads the last.
    static Cursor afterLast(int order) { return Cursor{order, From::Nowhere, {}, From::Edge, {}}; }
    // Before the first record: NEXT reads the first, PREVIOUS is at the end.
    static Cursor beforeFirst(int order) { return Cursor{order, From::Edge, {}, From::Nowhere, {}}; }
};

}  // namespace rt
