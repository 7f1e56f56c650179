// The storage format of a data file: one SQLite database per file.
//
//   meta(name, value)       format, prefix, layout and key fingerprints,
//                           the next record number
//   records(recno, rec, k1 .. kN, memo)
//                           recno: the record number (never reused);
//                           rec: the record image, exactly as declared;
//                           kI: key I's value (key_codec.h), memo: the
//                           memo's bytes (NULL without a memo)
//   key1 .. keyN            one index per key: on (kI) for a unique key,
//                           on (kI, recno) for a key with duplicates
//   holds(recno, owner, pid, since)
//                           records held by an open file (see holds.h)
//
// The functions here check a file when it is opened and build new files:
// an empty one (create) or one copied from the record images of an old
// one with freshly computed keys (rebuild).  A new file is written under
// a temporary name and renamed over the old one, so a killed process
// leaves either the old file or the new one, never a mixture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/datafile/declaration.h"
#include "runtime/datafile/sqlite_db.h"

namespace rt::format {

inline constexpr const char* kFormatName = "editdem data file 1";

std::string keyColumn(size_t key);      // "k1" for key 0

// How the database keeps a transaction whole until it is written.
enum class Journal {
    WriteAheadLog,   // several programs read while one writes
    Rollback,        // where the file system cannot share the log's index
};
// Puts the file open on `c` in write-ahead-log mode, or where that cannot
// be had, knowingly in rollback-journal mode.  Throws a Failure when
// neither can be set.
Journal useDurableJournal(sqlite::Connection& c);

// Makes dfkey(rec, i) (key i's value of a record image, NULL for an image
// of the wrong size) available to SQL on `c`.
void registerKeyFunction(sqlite::Connection& c, const ResolvedDecl& decl, uint16_t recordSize);

// The number the next added record gets: at least the stored counter's
// value and above every record there is, so that no number is used twice
// even if the counter was damaged; none when the largest number is taken
// (only a damaged counter gets there).  `schema` is "" or "main.".
std::optional<int64_t> nextRecordNumber(sqlite::Connection& c, const std::string& schema = "");
// After record `used` was added: the counter moves past it (and stays at
// the largest number once that is used).
void setNextRecordNumber(sqlite::Connection& c, int64_t used);

struct CheckResult {
    int code = 0;               // 0, InvalidFileFormat, InvalidRecord or KeysMustBeRebuilt
    std::string detail;
};

enum class Depth {
    Quick,   // what any opening checks
    Full,    // after an unclean close, and before a rebuild
};

// Checks an opened file against the declaration: the format, the record
// layout, the database's own structure (its quick check), the tables and
// indexes (nothing in the schema but what this program makes).  The full
// check also runs the database's full check (every index entry against
// its row), the size of every record image and every key value against
// its image: the parts that cost a pass over every record.  Does not
// write to the file.
CheckResult check(sqlite::Connection& c, const DataFileDecl& d, const ResolvedDecl& r, Depth depth);

// The clean-close mark: meta's `unclosed` counts the openings that have
// written to the file and not closed it since (a killed program leaves
// its count behind).  The first opening while nobody else has the file
// open checks it fully when the count is not 0 (or missing, in a file
// from before the mark) and then sets it to 0.
bool closedCleanly(sqlite::Connection& c);
// Inside a write transaction: `change` is +1 for an opening's first write,
// -1 when that opening closes.
void countWriter(sqlite::Connection& c, int change);
void markVerified(sqlite::Connection& c);

// Writes an empty data file at `path`, replacing what was there.  The
// caller holds the exclusive open lock.
void createEmpty(const std::string& path, const DataFileDecl& d, const ResolvedDecl& r);

// Rebuilds the file at `path`, open on `old` (which has the key function
// registered): copies every record image and memo, computes the keys,
// builds the indexes, then closes `old` and puts the new file in place.
// A unique key that the records violate throws a constraint failure and
// leaves the old file untouched.  The caller holds the exclusive lock.
void rebuild(const std::string& path, sqlite::Connection& old, const DataFileDecl& d, const ResolvedDecl& r);

}  // namespace rt::format
