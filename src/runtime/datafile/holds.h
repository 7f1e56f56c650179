// Records held by an open data file, so that two programs sharing the
// file do not change one record at once.
//
// A hold is a row of the file's holds table naming the holder: an owner
// token unique to one opening of the file, the holder's process id and
// when the hold was taken (seconds since the epoch, as all processes
// count them).  An open file holds at most one record; reading another
// record, rewriting, deleting or closing frees it.  A hold of another
// holder stands in the way unless its process has ended or, with a hold
// time-out set, it is older than the time-out: such a hold is freed.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/datafile/sqlite_db.h"

namespace rt {

class Holds {
public:
    Holds();

    const std::string& owner() const { return owner_; }
    int64_t held() const { return held_; }

    // Holds `recno`, freeing this file's previous hold.  Returns 0 or
    // RecordNotAvailable (another holder has it).
    int take(sqlite::Connection& c, int64_t recno, int64_t now, int timeoutSeconds);
    // Frees this file's hold, if it has one.
    void release(sqlite::Connection& c);
    // Inside a write transaction: whether another holder's hold on
    // `recno` stands in the way (a stale one is freed).
    bool blocked(sqlite::Connection& c, int64_t recno, int64_t now, int timeoutSeconds);
    // Inside a write transaction that rewrites or deletes: this file's
    // hold is given up with the change.
    void dropWithin(sqlite::Connection& c);
    // After that transaction committed.
    void dropped() { held_ = 0; }

private:
    std::string owner_;
    int64_t held_ = 0;
};

}  // namespace rt
