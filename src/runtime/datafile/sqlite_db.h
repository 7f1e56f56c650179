// A thin layer over the SQLite C interface for the data files: a
// connection, prepared statements and write transactions that roll back
// unless committed.
//
// A failed call throws sqlite::Failure.  Failures never leave the
// data-file layer: every public operation of DataFile catches them and
// turns them into the runtime's error code (runtimeCode below).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/datafile/busy_wait.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rt::sqlite {

struct Failure {
    int code = 0;            // SQLite's extended result code
    std::string message;
};

// The runtime's error number for a SQLite result code.
int runtimeCode(int sqliteCode);

class Connection {
public:
    Connection() = default;
    // Opens an existing database file (never creates one); with
    // `followLinks` false, a path that is a symbolic link fails to open.
    static Connection open(const std::string& path, bool followLinks = true);
    // Opens or creates a database file.
    static Connection create(const std::string& path);
    ~Connection();
    Connection(Connection&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }
    void close();

    // Runs one or more statements that return no rows.
    void exec(const std::string& sql);
    // The first column of the first row of a query.
    int64_t integer(const std::string& sql);
    std::string text(const std::string& sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t changes() const;
    // How a statement waits for another program's transaction: through
    // `wait` (which must outlive the connection) instead of the database's
    // own five-second sleep.
    void setBusyWait(BusyWait* wait);

    [[noreturn]] void fail(int code) const;

private:
    static Connection openWith(const std::string& path, int flags);
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(const Connection& c, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int64_t value);
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindText(int index, std::string_view text);
    // True while a row is ready; false when the statement has finished.
    bool step();
    // Makes the statement ready to run again (its bindings kept).
    void reset();

    bool isNull(int column) const;
    int64_t integer(int column) const;
    // Valid until the next step.
    std::string_view blob(int column) const;
    std::string text(int column) const;

private:
    const Connection& c_;
    sqlite3_stmt* st_ = nullptr;
};

// How a transaction's commit reaches the disk.
enum class Sync {
    Full,    // the commit waits until the disk has it
    Light,   // the commit is written but not waited for: with a write-ahead
             // log it stays whole, and only a crash of the machine can
             // lose it (for what means nothing after a crash)
};

// BEGIN IMMEDIATE: the write lock is taken at once (waiting for the busy
// time-out), so the work inside never meets another writer halfway.  The
// connection's synchronisation is FULL outside a Light transaction.
class Transaction {
public:
    explicit Transaction(Connection& c, Sync sync = Sync::Full);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    void end();

    Connection& c_;
    Sync sync_;
    bool done_ = false;
};

}  // namespace rt::sqlite
