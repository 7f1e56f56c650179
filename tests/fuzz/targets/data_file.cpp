// Fuzz target: the data-file check and open.  A damaged file must be
// refused (41, 46 or 47; after 46 a successful rebuild must make it open;
// a damaged record the quick check on opening cannot see is refused with
// 47 when it is read)
// or open and work: every record reads in record order and in each key's
// order, the same records each time and by number; an add of a new record
// keeps every old one and reads back as written; removing it works; and
// the file then opens again.
//
// The first input byte chooses the damage.  Even: the rest is the file's
// bytes.  Odd: the rest is SQL run on a sound file of three records, as a
// person with a database tool would damage it (with no way to reach other
// files: no ATTACH, no VACUUM INTO, no pragmas naming directories).
#include <sqlite3.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "binding/error_codes.h"
#include "platform/core/memory.h"
#include "runtime/datafile/data_file.h"
#include "target.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
namespace err = bind::err;
using rt::DataFile;
using rt::OpenMode;

constexpr uint32_t kRecordAt = 0x1000;
constexpr uint16_t kRecordSize = 52;
constexpr uint32_t kMemoAt = 0x2000;
constexpr uint16_t kMemoSize = 64;
constexpr const char* kFileName = "FUZZ.DAT";

// A name key without case and a numeric key with duplicates, and a memo.
rt::DataFileDecl declaration() {
    rt::DataFileDecl d;
    d.fileName = kFileName;
    d.prefix = "FZ";
    d.record = bind::VarRef::group(kRecordAt, kRecordSize);
    d.fields = {{"FZ:NAME", bind::Kind::String, 0, 25},
                {"FZ:NOTE", bind::Kind::String, 25, 25},
                {"FZ:COUNT", bind::Kind::Short, 50, 0}};
    d.memo = bind::VarRef::group(kMemoAt, kMemoSize);
    d.keys = {{"FZ:KNAME", {"FZ:NAME"}, false, true}, {"FZ:KCOUNT", {"FZ:COUNT", "FZ:NOTE"}, true, false}};
    return d;
}

struct Record {
    int64_t recno = 0;
    std::string image, memo;
    bool operator==(const Record&) const = default;
};

std::string padded(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

Record makeRecord(const std::string& name, const std::string& note, uint16_t count, char memoFill) {
    Record r;
    r.image = padded(name, 25) + padded(note, 25) + std::string{char(count & 0xFF), char(count >> 8)};
    r.memo = std::string(kMemoSize, memoFill);
    return r;
}

void toBuffer(vpc::Memory& m, const Record& r) {
    m.write(kRecordAt, r.image.data(), r.image.size());
    m.write(kMemoAt, r.memo.data(), r.memo.size());
}

Record fromBuffer(const vpc::Memory& m, int64_t recno) {
    Record r;
    r.recno = recno;
    r.image.resize(kRecordSize);
    r.memo.resize(kMemoSize);
    m.read(kRecordAt, r.image.data(), r.image.size());
    m.read(kMemoAt, r.memo.data(), r.memo.size());
    return r;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder for the file, made once per process with the bytes of a sound
// file of three records.
struct Workspace {
    std::string dir, path, sound;
    Workspace() {
        std::string tmpl = (fs::temp_directory_path() / "fuzz-data-file-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
        path = dir + "/" + kFileName;
        vpc::Memory m;
        rt::DataFileContext ctx;
        ctx.resolve = [this](std::string_view name) { return dir + "/" + std::string(name); };
        DataFile f(m, declaration(), ctx);
        f.create();
        f.open(OpenMode::Exclusive);
        for (const Record& r : {makeRecord("alpha", "first", 1, 'a'), makeRecord("Bravo", "second", 2, 'b'),
                                makeRecord("charlie", "third", 1, 'c')}) {
            toBuffer(m, r);
            f.add();
        }
        f.close();
        sound = slurp(path);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The file as `bytes`, with no log of an earlier run beside it.
    void lay(std::string_view bytes) const {
        for (const char* end : {"-wal", "-shm", "-journal"}) ::unlink((path + end).c_str());
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    }
};

const Workspace& workspace() {
    static const Workspace w;
    return w;
}

// ---- damage by SQL ----

int refuseOtherFiles(void*, int action, const char* arg, const char*, const char*, const char*) {
    if (action == SQLITE_ATTACH || action == SQLITE_DETACH) return SQLITE_DENY;
    if (action == SQLITE_PRAGMA && arg &&
        (strcasecmp(arg, "temp_store_directory") == 0 || strcasecmp(arg, "data_store_directory") == 0))
        return SQLITE_DENY;
    return SQLITE_OK;
}

int stopLongWork(void* steps) { return ++*static_cast<int*>(steps) > 20000; }

bool mentionsVacuum(const char* sql) {
    std::string s(sql ? sql : "");
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s.find("vacuum") != std::string::npos;
}

void damageBySql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_set_authorizer(db, refuseOtherFiles, nullptr);
    int steps = 0;
    sqlite3_progress_handler(db, 100, stopLongWork, &steps);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    const char* at = sql.c_str();
    while (at && *at) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, at, -1, &stmt, &tail) != SQLITE_OK || tail == at) {
            sqlite3_finalize(stmt);
            break;
        }
        if (stmt && !mentionsVacuum(sqlite3_sql(stmt)))
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
        sqlite3_finalize(stmt);
        at = tail;
    }
    sqlite3_close(db);
}

// ---- the checks ----

std::string failed(DataFile& f, const std::string& what, int code) {
    return what + " gives " + std::to_string(code) + " (" + f.errorDetail() + ")";
}

// A record whose image the quick check on opening cannot see is found
// when it is read: the read refuses it with 47, which is the file's own
// report of damage, not a finding.
struct DamageFoundOnRead {};

// Every record in record order, or in key `key`'s order; `expected` is
// the number there should be.
std::variant<std::vector<Record>, std::string, DamageFoundOnRead> readAll(DataFile& f, vpc::Memory& m,
                                                                          std::optional<size_t> key, int64_t expected) {
    const std::string order = key ? "key " + std::to_string(*key + 1) + " order" : "record order";
    int code = key ? f.startKeyOrder(*key) : f.startRecordOrder();
    if (code) return failed(f, "starting " + order, code);
    std::vector<Record> out;
    while ((code = f.next()) == 0) {
        out.push_back(fromBuffer(m, f.pointer()));
        if (int64_t(out.size()) > expected) return order + " reads more than the " + std::to_string(expected) + " records";
    }
    if (code == err::InvalidFileFormat) return DamageFoundOnRead{};
    if (code != err::EndOfFile) return failed(f, "reading in " + order + " after " + std::to_string(out.size()), code);
    if (int64_t(out.size()) != expected)
        return order + " reads " + std::to_string(out.size()) + " of " + std::to_string(expected) + " records";
    if (key) std::sort(out.begin(), out.end(), [](const Record& a, const Record& b) { return a.recno < b.recno; });
    return out;
}

// A record whose name no record has, in either case.
Record newRecord(const std::vector<Record>& records) {
    for (int i = 0;; ++i) {
        Record r = makeRecord("NEW RECORD " + std::to_string(i), "note", 7, 'n');
        std::string upper = r.image.substr(0, 25);
        for (char& c : upper) c = char(std::toupper(uint8_t(c)));
        bool taken = std::any_of(records.begin(), records.end(), [&](const Record& o) {
            std::string n = o.image.substr(0, 25);
            for (char& c : n) c = char(std::toupper(uint8_t(c)));
            return n == upper;
        });
        if (!taken) return r;
    }
}

// The file is open: it must work.
Finding works(DataFile& f, vpc::Memory& m) {
    const int64_t n = f.records();
    auto all = readAll(f, m, std::nullopt, n);
    if (std::holds_alternative<DamageFoundOnRead>(all)) return std::nullopt;
    if (auto* why = std::get_if<std::string>(&all)) return *why;
    const std::vector<Record> records = std::get<std::vector<Record>>(all);
    for (size_t i = 1; i < records.size(); ++i)
        if (records[i].recno <= records[i - 1].recno) return "record order is not by record number";
    for (size_t k = 0; k < f.decl().keys.size(); ++k) {
        auto byKey = readAll(f, m, k, n);
        if (std::holds_alternative<DamageFoundOnRead>(byKey)) return std::nullopt;
        if (auto* why = std::get_if<std::string>(&byKey)) return *why;
        if (std::get<std::vector<Record>>(byKey) != records)
            return "key " + std::to_string(k + 1) + " order reads other records than record order";
    }
    for (const Record& r : records) {
        if (int code = f.getRecord(r.recno)) return failed(f, "reading record " + std::to_string(r.recno), code);
        if (!(fromBuffer(m, r.recno) == r)) return "record " + std::to_string(r.recno) + " reads differently by number";
    }

    Record added = newRecord(records);
    toBuffer(m, added);
    if (int code = f.add()) {
        // Once the largest record number is used, no number is left.
        const bool numbersUsedUp = !records.empty() && records.back().recno == INT64_MAX;
        if (numbersUsedUp && code == err::InvalidFileFormat) return std::nullopt;
        return failed(f, "adding a record to " + std::to_string(n), code);
    }
    added.recno = f.pointer();
    if (!records.empty() && added.recno <= records.back().recno)
        return "the added record got number " + std::to_string(added.recno) + ", not above " +
               std::to_string(records.back().recno);
    std::vector<Record> expected = records;
    expected.push_back(added);
    auto after = readAll(f, m, std::nullopt, n + 1);
    if (std::holds_alternative<DamageFoundOnRead>(after)) return "after an add, a record that read before reads as damaged";
    if (auto* why = std::get_if<std::string>(&after)) return "after an add, " + *why;
    if (std::get<std::vector<Record>>(after) != expected) return "after an add, the records are not the old ones and the new one";

    if (int code = f.getRecord(added.recno)) return failed(f, "reading the added record", code);
    int code = f.remove();
    if (code == 0 && f.records() != n) return "after removing the added record, records() is " + std::to_string(f.records());
    // A hold row that the damage left on the new number may stand.
    if (code && code != err::RecordNotAvailable) return failed(f, "removing the added record", code);
    if ((code = f.close())) return failed(f, "closing", code);
    if ((code = f.open(OpenMode::Shared))) return failed(f, "opening again after the add", code);
    return std::nullopt;
}

}  // namespace

Finding dataFile(std::string_view input) {
    if (input.empty()) return std::nullopt;
    const Workspace& w = workspace();
    const bool bySql = uint8_t(input[0]) & 1;
    const std::string body(input.substr(1));
    if (bySql) {
        w.lay(w.sound);
        damageBySql(w.path, body);
    } else {
        w.lay(body);
    }

    vpc::Memory m;
    rt::DataFileContext ctx;
    ctx.resolve = [&w](std::string_view name) { return w.dir + "/" + std::string(name); };
    DataFile f(m, declaration(), ctx);
    int code = f.open(OpenMode::Exclusive);
    if (code == err::KeysMustBeRebuilt) {
        int rebuilt = f.rebuildKeys();
        if (rebuilt == 0) {
            if ((code = f.open(OpenMode::Exclusive))) return failed(f, "opening after a rebuild", code);
        } else if (rebuilt != err::DuplicateKey && rebuilt != err::InvalidRecord && rebuilt != err::InvalidFileFormat) {
            return failed(f, "rebuilding the keys", rebuilt);
        }
    }
    if (code == 0) return works(f, m);
    if (code != err::InvalidRecord && code != err::KeysMustBeRebuilt && code != err::InvalidFileFormat)
        return failed(f, "opening", code);
    return std::nullopt;
}

}  // namespace fuzz
