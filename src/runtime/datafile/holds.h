// Records held by an open data file, so that two programs sharing the
// file do not change one record at once.
//
// A hold is a row of the file's holds table naming the holder: an owner
// token unique to one opening of the file, the holder's process id and
// when the hold was taken (seconds since the epoch, as all processes
// count them).  The token also says which machine's boot the holder ran
// in and when its process started, so that a process id used again by
// another process is not taken for the holder.  An open file holds at
// most one record; reading another record, rewriting, deleting or closing
// frees it.
//
// Another holder's hold stands in the way until its time-out (with a
// hold time-out set), and:
//   - a holder that is provably a process of this machine that has ended
//     (its id is free, or taken by a process started later) loses it at
//     once;
//   - a holder that is not provably a live process of this machine (an
//     id that no process can have, another boot or another machine, a row
//     of an older program) loses it when the file is next opened
//     (freeUnprovable), so a damaged row never blocks a record for ever.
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
    // On opening the file: frees every hold whose holder is not provably
    // a live process of this machine.
    void freeUnprovable(sqlite::Connection& c);

    // How taking and freeing holds is written: a hold means nothing after
    // a crash of the machine, so with a write-ahead log its write need
    // not wait for the disk (Light); with a rollback journal it must.
    void setSync(sqlite::Sync sync) { sync_ = sync; }

    enum class Holder { Alive, Ended, Unknown };
    // What is known of the holder of a row with this owner token and
    // process id.
    Holder holder(const std::string& owner, int64_t pid) const;

private:
    std::string boot_;     // this machine's boot; empty when unknown
    std::string owner_;
    sqlite::Sync sync_ = sqlite::Sync::Full;
    int64_t held_ = 0;
};

}  // namespace rt
