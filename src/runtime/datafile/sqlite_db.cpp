// The SQLite layer of the data files; see sqlite_db.h.
#include "runtime/datafile/sqlite_db.h"

#include <sqlite3.h>

#include "binding/error_codes.h"

namespace rt::sqlite {

namespace err = bind::err;

int runtimeCode(int sqliteCode) {
    // Tested on the full extended code, because the mask below folds both into SQLITE_IOERR, which
    // is reported as a write fault: SQLITE_IOERR_READ is 266, and 266 & 0xFF is 10.
    if (sqliteCode == SQLITE_IOERR_READ || sqliteCode == SQLITE_IOERR_SHORT_READ) return err::ReadFault;
    // The low byte is the primary code, so every kind of constraint failure becomes DuplicateKey:
    // SQLITE_CONSTRAINT_UNIQUE, 2067, gives 19.
    switch (sqliteCode & 0xFF) {
        case SQLITE_OK: return err::Ok;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return err::RecordNotAvailable;
        case SQLITE_CONSTRAINT: return err::DuplicateKey;
        case SQLITE_FULL: return err::DiskFull;
        case SQLITE_NOMEM: return err::InsufficientMemory;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN: return err::AccessDenied;
        case SQLITE_IOERR: return err::WriteFault;
        default: return err::InvalidFileFormat;   // corrupt, not a database, missing tables ...
    }
}

Connection Connection::openWith(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before rc is looked at: SQLite usually hands out a handle even when opening fails, and
    // it must still be closed.
    Connection c(db);
    if (rc != SQLITE_OK) {
        // The message is copied while the handle that owns it is still open; the throw then closes
        // it. Without a handle the text comes from the code alone.
        Failure f{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        throw f;
    }
    sqlite3_extended_result_codes(db, 1);
    // A writer of another process holds the lock only for one short
    // transaction; wait for it rather than fail at once.
    sqlite3_busy_timeout(db, 5000);
    return c;
}

Connection Connection::open(const std::string& path, bool followLinks) {
    return openWith(path, SQLITE_OPEN_READWRITE | (followLinks ? 0 : SQLITE_OPEN_NOFOLLOW));
}

Connection Connection::create(const std::string& path) {
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Connection::~Connection() { close(); }

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

void Connection::close() {
    // The v2 close accepts statements not yet finalized: SQLite frees the connection once the last
    // of them is gone.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::fail(int code) const { throw Failure{code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)}; }

void Connection::exec(const std::string& sql) {
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
}

// No row and a NULL both give 0, so a caller cannot tell them from a stored 0.
int64_t Connection::integer(const std::string& sql) {
    Statement s(*this, sql);
    return s.step() ? s.integer(0) : 0;
}

std::string Connection::text(const std::string& sql) {
    Statement s(*this, sql);
    return s.step() ? s.text(0) : std::string();
}

int64_t Connection::changes() const { return sqlite3_changes64(db_); }

void Connection::setBusyWait(BusyWait* wait) {
    // A connection has one busy handler, so this replaces the time-out set in openWith.
    sqlite3_busy_handler(
        db_,
        [](void* w, int tries) {
            auto* busy = static_cast<BusyWait*>(w);
            // SQLite counts the earlier calls for the same lock, so 0 marks the start of a new
            // wait. Returning 0 below ends the wait, and the statement fails with SQLITE_BUSY.
            if (tries == 0) busy->start();
            return busy->keepWaiting() ? 1 : 0;
        },
        wait);
}

Statement::Statement(const Connection& c, const std::string& sql) : c_(c) {
    // Compiles just the first statement of `sql`. On failure SQLite leaves st_ null, so nothing
    // leaks although a throwing constructor skips the destructor.
    int rc = sqlite3_prepare_v2(c.get(), sql.c_str(), int(sql.size()), &st_, nullptr);
    if (rc != SQLITE_OK) c.fail(rc);
}

Statement::~Statement() { sqlite3_finalize(st_); }

// Parameters count from 1. After a step the statement must be reset before it is bound again, or
// SQLite refuses with a misuse error.
Statement& Statement::bind(int index, int64_t value) {
    int rc = sqlite3_bind_int64(st_, index, value);
    if (rc != SQLITE_OK) c_.fail(rc);
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    // A zero-length blob still binds as a blob, never as NULL.
    static const char kEmpty = 0;
    int rc = sqlite3_bind_blob64(st_, index, bytes.empty() ? &kEmpty : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) c_.fail(rc);
    return *this;
}

Statement& Statement::bindText(int index, std::string_view text) {
    int rc = sqlite3_bind_text64(st_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) c_.fail(rc);
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    c_.fail(rc);
}

// The result is ignored because it repeats the error of the last step, which step() has already
// thrown.
void Statement::reset() { sqlite3_reset(st_); }

bool Statement::isNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }

int64_t Statement::integer(int column) const { return sqlite3_column_int64(st_, column); }

std::string_view Statement::blob(int column) const {
    const void* p = sqlite3_column_blob(st_, column);
    int n = sqlite3_column_bytes(st_, column);
    // NULL and a zero-length blob both come out empty; isNull tells them apart.
    return p ? std::string_view(static_cast<const char*>(p), size_t(n)) : std::string_view();
}

std::string Statement::text(int column) const {
    // Fetched before the length: this call may convert the value to text, and the byte count must
    // be that of the converted form.
    const unsigned char* p = sqlite3_column_text(st_, column);
    int n = sqlite3_column_bytes(st_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), size_t(n)) : std::string();
}

Transaction::Transaction(Connection& c, Sync sync) : c_(c), sync_(sync) {
    // Must come before BEGIN, since SQLite does not change this setting inside a transaction.
    if (sync_ == Sync::Light) c_.exec("PRAGMA synchronous=NORMAL");
    try {
        c_.exec("BEGIN IMMEDIATE");
    } catch (...) {
        // The destructor does not run when the constructor throws, so the setting is put back
        // here.
        end();
        throw;
    }
}

Transaction::~Transaction() {
    // Calls SQLite directly and ignores the result, because a destructor must not throw. The
    // rollback comes before end() so that the setting can be changed again.
    if (!done_ && c_) sqlite3_exec(c_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    end();
}

void Transaction::commit() {
    // If this throws, done_ stays false and the destructor rolls back.
    c_.exec("COMMIT");
    done_ = true;
}

void Transaction::end() {
    if (sync_ == Sync::Light && c_) sqlite3_exec(c_.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // Makes a second call do nothing.
    sync_ = Sync::Full;
}

}  // namespace rt::sqlite
