// A data file of the application runtime: records of a declared layout,
// kept in a SQLite database (file_format.h), read into and written from
// the record buffer and memo in the virtual PC's memory.
//
// Every operation returns the runtime's error code (binding/error_codes.h;
// 0: done) and leaves it, with a detail for logs, in error() and
// errorDetail(); the runtime copies them to its error code and text.
//
// Reading: by key (the exact key value the buffer's key fields hold), by
// record number (0 clears the buffer and the memo), and sequentially
// (next, previous, skip) in the order last set: record order or a key's
// order, from its start, at a value, at a record number or at its end.
// Reading with Hold::Yes also holds the record (holds.h).  pointer() is
// the current record's number (the last one read or added), records() the
// number of records.
//
// Writing: add (a new record numbered above every number ever used),
// rewrite and remove (the current record).  Each is one transaction with
// full synchronisation: a killed program leaves the file as it was before
// or after the change.  A change that would give a unique key a value
// another record has fails with DuplicateKey and changes nothing.  Holds
// are written without waiting for the disk where the journal allows it.
//
// Opening: exclusive or shared (open_lock.h).  Opening checks the file
// (file_format.h): KeysMustBeRebuilt when the keys do not match the
// records or the declaration's keys, or the file holds what this program
// does not make; the file is then not open, and rebuildKeys() repairs it.
// Opening checks quickly (no pass over every record); the first opening
// while no other program has the file open is a start, which checks fully
// when an opening that wrote has not closed the file since (the
// clean-close mark, file_format.h), and where holds of holders that are
// not provably live processes end.  An operation on a closed file opens it first
// in the context's on-demand mode (or reports FileNotOpen when the
// context does not allow that).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/memory.h"
#include "runtime/datafile/busy_wait.h"
#include "runtime/datafile/cursor.h"
#include "runtime/datafile/declaration.h"
#include "runtime/datafile/file_format.h"
#include "runtime/datafile/holds.h"
#include "runtime/datafile/open_lock.h"
#include "runtime/datafile/sqlite_db.h"

namespace rt {

enum class OpenMode { Exclusive, Shared };
enum class Hold { No, Yes };

// What every data file of one runtime shares.
struct DataFileContext {
    // The host path of a file the program names by its DOS name; without
    // a resolver the name is taken as a path.
    std::function<std::string(std::string_view dosName)> resolve;
    // Seconds since the epoch, the clock holds are compared by (all
    // processes sharing a file must agree); the system clock when empty.
    std::function<int64_t()> clock;
    // A hold older than this is freed by the next program that wants the
    // record; 0: holds stand until freed by their holder or its end.
    int holdTimeoutSeconds = 0;
    // Operations on a closed file open it in `demandMode` first.
    bool openOnDemand = true;
    OpenMode demandMode = OpenMode::Shared;
    // Told every code an operation leaves (the last one it is told is the
    // operation's result), so the runtime's error code follows each file
    // operation without its callers copying it.
    std::function<void(int code, std::string_view text)> onResult;
    // Called every few milliseconds while an operation waits for another
    // program (busy_wait.h): the runtime keeps the machine going there.
    std::function<void()> whileWaiting;
};

class DataFile {
public:
    DataFile(vpc::Memory& memory, DataFileDecl decl, DataFileContext& context);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const DataFileDecl& decl() const { return decl_; }
    bool isOpen() const { return bool(db_); }
    OpenMode mode() const { return mode_; }
    const std::string& hostPath() const { return path_; }
    // How the open file keeps its transactions whole (write-ahead log,
    // or a rollback journal where the file system cannot share the log).
    format::Journal journal() const { return journal_; }

    int error() const { return error_; }
    const std::string& errorDetail() const { return detail_; }
    std::string errorText() const;

    // A key's index by its declared name; a field of the record buffer.
    std::optional<size_t> key(std::string_view name) const;
    std::optional<bind::VarRef> field(std::string_view name) const;

    // ---- the file ----
    int open(OpenMode mode);
    // Makes a new empty file (replacing one of that name that nobody has
    // open); the file stays closed.  FileAlreadyOpen while this one is.
    int create();
    int close();
    // Recomputes every key from the record images into a new file.  Needs
    // the file open exclusively, or closed (it is then opened exclusively
    // for the rebuild and closed again).
    int rebuildKeys();
    // The key-cache request: accepted; the database caches by itself.
    int cacheKey(size_t key, double fraction);

    // ---- the buffer ----
    // Strings and groups blank, numbers 0, the memo blank.
    void clearBuffer();

    // ---- reading ----
    int get(size_t key, Hold hold = Hold::No);
    int getRecord(int64_t recno, Hold hold = Hold::No);
    int next(Hold hold = Hold::No);
    int previous(Hold hold = Hold::No);
    int skip(int64_t count);   // over records without reading them; stops at either end
    int startRecordOrder();
    int positionRecord(int64_t recno);
    int startKeyOrder(size_t key);
    int positionKey(size_t key);      // at the value the buffer's key fields hold
    int positionKeyEnd(size_t key);
    int64_t pointer() const { return current_; }
    int64_t records();

    // ---- writing ----
    int add();
    int rewrite();
    int remove();
    // Frees this file's hold.
    int release();

private:
    template <class F>
    int guarded(F&& body);
    int fail(int code, std::string detail = {});
    int ok() { return fail(0); }
    int ensureOpen();
    int badKey(size_t key);
    int resolvePath(bool mustExist);
    sqlite::Connection connect();
    void useJournal(sqlite::Connection& c);
    // How writes that mean nothing after a crash are synchronised.
    sqlite::Sync lightSync() const;
    // Inside a write transaction: the first write of this opening joins
    // the clean-close mark's count.
    void countWrite();
    int openFile(OpenMode mode);
    void dropConnection();
    int64_t now() const;

    std::string bufferImage() const;
    std::string bufferMemo() const;
    void toBuffer(std::string_view image, std::string_view memo);
    int load(int64_t recno, Hold hold);
    int readOn(bool forward, Hold hold);
    std::optional<Place> locate(bool forward, int64_t skipBefore);
    void bindRow(sqlite::Statement& s, int first, const std::string& image, const std::string& memo);

    vpc::Memory& m_;
    DataFileDecl decl_;
    ResolvedDecl res_;
    DataFileContext& ctx_;

    std::string path_;
    BusyWait busy_;                   // before db_, whose busy handler uses it
    OpenLock lock_;
    sqlite::Connection db_;
    OpenMode mode_ = OpenMode::Exclusive;
    format::Journal journal_ = format::Journal::WriteAheadLog;
    bool counted_ = false;            // this opening has written: the mark counts it
    Holds holds_;
    Cursor cursor_;
    int64_t current_ = 0;

    int error_ = 0;
    std::string detail_;
};

}  // namespace rt
