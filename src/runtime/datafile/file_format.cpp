// The storage format of a data file: checking, creating and rebuilding;
// see file_format.h.
#include "runtime/datafile/file_format.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <map>
#include <unistd.h>

#include "binding/error_codes.h"
#include "runtime/datafile/key_codec.h"

namespace rt::format {

namespace err = bind::err;

namespace {

struct KeyFunctionData {
    std::vector<KeyLayout> keys;
    uint16_t recordSize = 0;
};

void keyFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* data = static_cast<const KeyFunctionData*>(sqlite3_user_data(ctx));
    if (sqlite3_value_type(argv[0]) != SQLITE_BLOB || sqlite3_value_type(argv[1]) != SQLITE_INTEGER) {
        sqlite3_result_null(ctx);
        return;
    }
    const int n = sqlite3_value_bytes(argv[0]);
    const int64_t key = sqlite3_value_int64(argv[1]);
    if (n != data->recordSize || key < 0 || key >= int64_t(data->keys.size())) {
        sqlite3_result_null(ctx);   // a damaged image has no key value
        return;
    }
    try {
        std::string_view image(static_cast<const char*>(sqlite3_value_blob(argv[0])), size_t(n));
        std::string value = encodeKey(data->keys[size_t(key)], image);
        sqlite3_result_blob64(ctx, value.data(), value.size(), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

std::string indexName(size_t key) { return "key" + std::to_string(key + 1); }

// The statement that makes key `key`'s index, in the form the database
// keeps it (`schema` is "" or "fresh.").
std::string indexSql(const std::string& schema, size_t key, const KeyLayout& k) {
    const std::string col = keyColumn(key);
    return k.unique ? "CREATE UNIQUE INDEX " + schema + indexName(key) + " ON records(" + col + ")"
                    : "CREATE INDEX " + schema + indexName(key) + " ON records(" + col + ", recno)";
}

// The statements that make the tables, each in the form the database
// keeps it (`schema` is "" or "fresh."), by table name.
std::vector<std::pair<std::string, std::string>> tableStatements(const std::string& schema, const ResolvedDecl& r) {
    std::string keys;
    for (size_t i = 0; i < r.keys.size(); ++i) keys += keyColumn(i) + " BLOB NOT NULL, ";
    return {
        {"meta", "CREATE TABLE " + schema + "meta(name TEXT PRIMARY KEY, value NOT NULL)"},
        {"records", "CREATE TABLE " + schema + "records(recno INTEGER PRIMARY KEY, rec BLOB NOT NULL, " + keys +
                        "memo BLOB)"},
        {"holds", "CREATE TABLE " + schema + "holds(recno INTEGER PRIMARY KEY, owner TEXT NOT NULL, pid INTEGER NOT NULL,"
                  " since INTEGER NOT NULL)"},
    };
}

std::string tablesSql(const std::string& schema, const ResolvedDecl& r) {
    std::string sql;
    for (const auto& table : tableStatements(schema, r)) sql += table.second + ";";
    return sql;
}

// The index the database makes for the meta table's primary key.
constexpr const char* kMetaKeyIndex = "sqlite_autoindex_meta_1";

std::string indexesSql(const std::string& schema, const ResolvedDecl& r) {
    std::string sql;
    for (size_t i = 0; i < r.keys.size(); ++i) sql += indexSql(schema, i, r.keys[i]) + ";";
    return sql;
}

void insertMeta(sqlite::Connection& c, const std::string& schema, const DataFileDecl& d, const ResolvedDecl& r,
                int64_t nextRecno) {
    sqlite::Statement s(c, "INSERT INTO " + schema + "meta(name, value) VALUES ('format', ?1), ('file', ?2),"
                        " ('prefix', ?3), ('record_size', ?4), ('memo_size', ?5), ('layout', ?6), ('keys', ?7),"
                        " ('next_recno', ?8), ('unclosed', 0)");
    s.bindText(1, kFormatName).bindText(2, d.fileName).bindText(3, d.prefix).bind(4, d.record.size);
    s.bind(5, d.memo ? d.memo->size : 0).bindText(6, r.layoutPrint).bindText(7, r.keyPrint).bind(8, nextRecno);
    s.step();
}

[[noreturn]] void systemFailure(const std::string& what) {
    const int code = errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR;
    throw sqlite::Failure{code, what + ": " + std::strerror(errno)};
}

// Removes a database file and the journal files the database keeps next
// to it; a file that is not there is no failure.
void removeWithJournals(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string p = path + suffix;
        if (::unlink(p.c_str()) != 0 && errno != ENOENT) systemFailure("cannot remove " + p);
    }
}

// Removes a half-built file after a failure; the failure being reported
// matters more than one left over, which the next build removes.
void discard(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
}

// Starts the new file `tmp` of a private declaration as an empty file
// only its owner may read and write (the database takes an empty file as
// an empty database and gives its journal files the file's mode).  It is
// made afresh, never through a link left at its name.
void startPrivateFile(const std::string& tmp) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) systemFailure("cannot create " + tmp);
    const bool owned = ::fchmod(fd, 0600) == 0;   // whatever the umask left
    ::close(fd);
    if (!owned) systemFailure("cannot make " + tmp + " private");
}

// A new file is left in its lasting journal mode, with its log folded in
// and removed, before it takes the data file's place.
void finishNewFile(const std::string& tmp) {
    sqlite::Connection c = sqlite::Connection::open(tmp);
    useDurableJournal(c);
    c.close();
}

void syncDirectory(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;   // the rename itself has happened; only its durability is not forced
    ::fsync(fd);
    ::close(fd);
}

// Puts the finished file `tmp` in place of `path`.  The old file's journal
// files go first: they belong to the old file and must never be applied to
// the new one.
void install(const std::string& tmp, const std::string& path) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string p = path + suffix;
        if (::unlink(p.c_str()) != 0 && errno != ENOENT) systemFailure("cannot remove " + p);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) systemFailure("cannot replace " + path);
    syncDirectory(path);
}

std::map<std::string, std::string> readMeta(sqlite::Connection& c) {
    std::map<std::string, std::string> meta;
    sqlite::Statement s(c, "SELECT name, CAST(value AS TEXT) FROM meta");
    while (s.step()) meta[s.text(0)] = s.text(1);
    return meta;
}

// Whether every record image and memo can be read, walking the table
// itself rather than any index.
bool recordsReadable(sqlite::Connection& c) {
    try {
        sqlite::Statement s(c, "SELECT recno, rec, memo FROM records NOT INDEXED");
        while (s.step()) {
            (void)s.blob(1);
            (void)s.blob(2);
        }
        return true;
    } catch (const sqlite::Failure&) {
        return false;
    }
}

// The database's own check of its pages: the quick one (every page and
// record readable and in order) or the full one (also every index entry
// against its row).
std::string structureProblem(sqlite::Connection& c, Depth depth) {
    try {
        sqlite::Statement s(c, depth == Depth::Full ? "PRAGMA integrity_check(3)" : "PRAGMA quick_check(3)");
        std::string report;
        while (s.step()) {
            std::string line = s.text(0);
            if (line == "ok") return {};
            if (line.rfind("***", 0) == 0) continue;   // the "in database main" heading
            report += (report.empty() ? "" : "; ") + line;
        }
        return report.empty() ? std::string("no answer") : report;
    } catch (const sqlite::Failure& f) {
        return f.message;
    }
}

// The number of records whose image or memo is not of the declared size.
int64_t damagedImages(sqlite::Connection& c, const DataFileDecl& d) {
    const std::string memo = d.memo ? "typeof(memo) != 'blob' OR length(memo) != ?2" : "memo IS NOT NULL";
    sqlite::Statement s(c, "SELECT count(*) FROM records NOT INDEXED WHERE typeof(rec) != 'blob'"
                           " OR length(rec) != ?1 OR " + memo);
    s.bind(1, d.record.size);
    if (d.memo) s.bind(2, d.memo->size);
    return s.step() ? s.integer(0) : 0;
}

// Whether the database's schema holds exactly the tables and indexes this
// program makes, each as it makes it.  Anything else (a trigger, a view,
// another table or index, a table altered) could change what the
// program's writes do, so the file is not opened with it; a rebuild,
// which copies the records into a new file, leaves it behind.
CheckResult schemaProblem(sqlite::Connection& c, const ResolvedDecl& r) {
    struct Object {
        std::string type, sql;   // sql empty: the database makes it
        bool seen = false;
    };
    std::map<std::string, Object> ours;
    for (const auto& [name, sql] : tableStatements("", r)) ours[name] = {"table", sql};
    ours[kMetaKeyIndex] = {"index", ""};
    for (size_t i = 0; i < r.keys.size(); ++i) ours[indexName(i)] = {"index", indexSql("", i, r.keys[i])};

    sqlite::Statement s(c, "SELECT type, name, coalesce(sql, '') FROM sqlite_master");
    while (s.step()) {
        const std::string type = s.text(0), name = s.text(1), sql = s.text(2);
        auto it = ours.find(name);
        if (it == ours.end() || it->second.seen) {
            if (type == "index" && name.rfind("key", 0) == 0)
                return {err::KeysMustBeRebuilt, "the file has an index " + name + " that no key declares"};
            return {err::KeysMustBeRebuilt, "the file holds a " + type + " " + name + " that is not this program's"};
        }
        it->second.seen = true;
        if (it->second.type != type || it->second.sql != sql) {
            if (type == "index") return {err::KeysMustBeRebuilt, "the index " + name + " is damaged"};
            return {err::KeysMustBeRebuilt, "the " + type + " " + name + " is not as this program makes it"};
        }
    }
    for (const auto& [name, object] : ours)
        if (!object.seen) return {err::KeysMustBeRebuilt, "the " + object.type + " " + name + " is missing"};
    return {};
}

// Whether every record's key values are what its image gives.
CheckResult keyValuesProblem(sqlite::Connection& c, const ResolvedDecl& r) {
    if (r.keys.empty()) return {};
    std::string differ;
    for (size_t i = 0; i < r.keys.size(); ++i)
        differ += (i ? " OR " : "") + keyColumn(i) + " IS NOT dfkey(rec, " + std::to_string(i) + ")";
    if (c.integer("SELECT count(*) FROM records NOT INDEXED WHERE " + differ) != 0)
        return {err::KeysMustBeRebuilt, "key values do not match their records"};
    return {};
}

std::vector<std::string> columns(sqlite::Connection& c, const std::string& table) {
    std::vector<std::string> names;
    sqlite::Statement s(c, "PRAGMA table_info(" + table + ")");
    while (s.step()) names.push_back(s.text(1));
    return names;
}

}  // namespace

std::string keyColumn(size_t key) { return "k" + std::to_string(key + 1); }

Journal useDurableJournal(sqlite::Connection& c) {
    if (c.text("PRAGMA journal_mode") == "wal" || c.text("PRAGMA journal_mode=WAL") == "wal")
        return Journal::WriteAheadLog;
    // The file system cannot share the log's index (or another program
    // has the file open with a rollback journal): the rollback journal,
    // stated rather than assumed, since the other modes would not keep a
    // transaction whole.
    const std::string mode = c.text("PRAGMA journal_mode=DELETE");
    if (mode == "delete") return Journal::Rollback;
    throw sqlite::Failure{SQLITE_IOERR, "the file cannot keep a journal (its mode stays " + mode + ")"};
}

std::optional<int64_t> nextRecordNumber(sqlite::Connection& c, const std::string& schema) {
    // A counter that is no number counts as none; one past the 64-bit
    // range reads as the largest number.
    const int64_t counter =
        c.integer("SELECT coalesce((SELECT CAST(value AS INTEGER) FROM " + schema + "meta WHERE name = 'next_recno'), 1)");
    const int64_t highest = c.integer("SELECT coalesce(max(recno), 0) FROM " + schema + "records");
    if (highest == std::numeric_limits<int64_t>::max()) return std::nullopt;
    return std::max({counter, highest + 1, int64_t(1)});
}

void setNextRecordNumber(sqlite::Connection& c, int64_t used) {
    sqlite::Statement s(c, "INSERT OR REPLACE INTO meta(name, value) VALUES ('next_recno', ?1)");
    s.bind(1, used < std::numeric_limits<int64_t>::max() ? used + 1 : used);
    s.step();
}

void registerKeyFunction(sqlite::Connection& c, const ResolvedDecl& decl, uint16_t recordSize) {
    auto* data = new KeyFunctionData{decl.keys, recordSize};
    int rc = sqlite3_create_function_v2(
        c.get(), "dfkey", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, data, keyFunction, nullptr, nullptr,
        [](void* p) { delete static_cast<KeyFunctionData*>(p); });
    if (rc != SQLITE_OK) c.fail(rc);   // SQLite has called the destructor already
}

bool closedCleanly(sqlite::Connection& c) {
    try {
        return c.text("SELECT CAST(value AS TEXT) FROM meta WHERE name = 'unclosed'") == "0";
    } catch (const sqlite::Failure&) {
        return false;   // no data file at all: the check will say so
    }
}

void countWriter(sqlite::Connection& c, int change) {
    sqlite::Statement s(c, "INSERT OR REPLACE INTO meta(name, value) VALUES ('unclosed', coalesce((SELECT"
                           " CAST(value AS INTEGER) FROM meta WHERE name = 'unclosed'), 1) + ?1)");
    s.bind(1, change);
    s.step();
}

void markVerified(sqlite::Connection& c) {
    c.exec("INSERT OR REPLACE INTO meta(name, value) VALUES ('unclosed', 0)");
}

CheckResult check(sqlite::Connection& c, const DataFileDecl& d, const ResolvedDecl& r, Depth depth) {
    std::map<std::string, std::string> meta;
    try {
        meta = readMeta(c);
    } catch (const sqlite::Failure& f) {
        return {err::InvalidFileFormat, "not a data file: " + f.message};
    }
    if (meta["format"] != kFormatName) return {err::InvalidFileFormat, "not a data file of this program"};
    if (meta["layout"] != r.layoutPrint)
        return {err::InvalidRecord, "the file's record is declared as " + meta["layout"] + ", the program's as " +
                                        r.layoutPrint};

    std::string problem = structureProblem(c, depth);
    if (!problem.empty()) {
        if (recordsReadable(c)) return {err::KeysMustBeRebuilt, "damaged: " + problem};
        return {err::InvalidFileFormat, "damaged records: " + problem};
    }

    std::vector<std::string> cols = columns(c, "records");
    auto has = [&cols](const char* n) { return std::find(cols.begin(), cols.end(), n) != cols.end(); };
    if (!has("recno") || !has("rec") || !has("memo")) return {err::InvalidFileFormat, "the record table is damaged"};
    // (Each record's image is checked again whenever it is read.)
    if (depth == Depth::Full && damagedImages(c, d) != 0) return {err::InvalidFileFormat, "records of the wrong size"};

    if (meta["keys"] != r.keyPrint) return {err::KeysMustBeRebuilt, "the keys are declared differently"};
    if (CheckResult schema = schemaProblem(c, r); schema.code) return schema;
    return depth == Depth::Full ? keyValuesProblem(c, r) : CheckResult{};
}

void createEmpty(const std::string& path, const DataFileDecl& d, const ResolvedDecl& r) {
    const std::string tmp = path + "-new";
    removeWithJournals(tmp);
    try {
        if (d.privateFile) startPrivateFile(tmp);
        sqlite::Connection c = sqlite::Connection::create(tmp);
        c.exec("PRAGMA synchronous=FULL");
        sqlite::Transaction t(c);
        c.exec(tablesSql("", r) + indexesSql("", r));
        insertMeta(c, "", d, r, 1);
        t.commit();
        c.close();
        finishNewFile(tmp);
    } catch (...) {
        discard(tmp);
        throw;
    }
    install(tmp, path);
}

void rebuild(const std::string& path, sqlite::Connection& old, const DataFileDecl& d, const ResolvedDecl& r) {
    const std::string tmp = path + "-new";
    removeWithJournals(tmp);
    if (damagedImages(old, d) != 0) throw sqlite::Failure{SQLITE_CORRUPT, "records of the wrong size"};
    // The old file's connection may not create files; make the new one first.
    if (d.privateFile) startPrivateFile(tmp);
    sqlite::Connection::create(tmp).close();
    {
        sqlite::Statement attach(old, "ATTACH DATABASE ?1 AS fresh");
        attach.bindText(1, tmp);
        attach.step();
    }
    try {
        old.exec("PRAGMA fresh.synchronous=FULL");
        sqlite::Transaction t(old);
        old.exec(tablesSql("fresh.", r));
        insertMeta(old, "fresh.", d, r, nextRecordNumber(old, "main.").value_or(std::numeric_limits<int64_t>::max()));
        std::string cols = "recno, rec, ", values = "recno, rec, ";
        for (size_t i = 0; i < r.keys.size(); ++i) {
            cols += keyColumn(i) + ", ";
            values += "dfkey(rec, " + std::to_string(i) + "), ";
        }
        old.exec("INSERT INTO fresh.records(" + cols + "memo) SELECT " + values + "memo FROM main.records NOT INDEXED");
        old.exec(indexesSql("fresh.", r));   // a unique key the records violate fails here
        t.commit();
    } catch (...) {
        sqlite3_exec(old.get(), "DETACH DATABASE fresh", nullptr, nullptr, nullptr);
        discard(tmp);
        throw;
    }
    old.exec("DETACH DATABASE fresh");
    old.close();
    finishNewFile(tmp);
    install(tmp, path);
}

}  // namespace rt::format
