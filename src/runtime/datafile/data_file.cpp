// A data file of the application runtime; see data_file.h.
#include "runtime/datafile/data_file.h"

#include <sys/stat.h>

#include <ctime>
#include <new>

#include "binding/error_codes.h"
#include "runtime/datafile/file_format.h"
#include "runtime/datafile/key_codec.h"

namespace rt {

namespace err = bind::err;

// Runs a data file's operations on an SQLite connection and moves records between its rows and the
// program's buffer in machine memory. Most operations open the file on demand, then run their body
// inside guarded(), which turns exceptions into error codes. They share the connection with its
// open lock, the current record that rewrite() and remove() act on, and the cursor that next() and
// previous() continue from. The last two move separately: get() changes the current record but not
// the cursor, skip() the cursor but not the current record. The first committed write counts this
// opening as a writer, and close() takes that count back.
DataFile::DataFile(vpc::Memory& memory, DataFileDecl decl, DataFileContext& context)
    : m_(memory), decl_(std::move(decl)), res_(ResolvedDecl::resolve(decl_)), ctx_(context), busy_([this] {
          if (ctx_.whileWaiting) ctx_.whileWaiting();
      }) {}

DataFile::~DataFile() { close(); }

std::string DataFile::errorText() const { return bind::errorText(error_); }

// Names compare exactly, case included, and the first match wins. The index counts from 0, while
// messages to the user count keys from 1.
std::optional<size_t> DataFile::key(std::string_view name) const {
    for (size_t i = 0; i < decl_.keys.size(); ++i)
        if (decl_.keys[i].name == name) return i;
    return std::nullopt;
}

std::optional<bind::VarRef> DataFile::field(std::string_view name) const {
    for (const RecordFieldDecl& f : decl_.fields)
        if (f.name == name) return decl_.record.field(f.offset, f.kind, f.bytes());
    return std::nullopt;
}

// ---- errors ----

int DataFile::fail(int code, std::string detail) {
    // The code and detail are stored before the callback runs, because errorText() is derived from
    // error_.
    error_ = code;
    detail_ = std::move(detail);
    if (ctx_.onResult) ctx_.onResult(code, errorText());
    return code;
}

// Runs one operation, turning the database's failures into error codes.
// A failure that closed the connection (a rebuild that failed after
// closing the old file) leaves the file closed.  An operation asked for
// while this file waits for another program (by what the machine runs
// meanwhile) is refused: its connection is inside a statement.
template <class F>
int DataFile::guarded(F&& body) {
    // The database is in the middle of a statement on this file's connection.
    if (busy_.inWhileWaiting())
        return fail(err::RecordNotAvailable, decl_.fileName + " is waiting for another program");
    int code;
    try {
        // When the body throws, its statements and transactions are destroyed by unwinding before
        // a handler below runs, so fail() and its callback run after they are gone.
        code = body();
    } catch (const sqlite::Failure& f) {
        code = fail(sqlite::runtimeCode(f.code), f.message);
    } catch (const std::bad_alloc&) {
        code = fail(err::InsufficientMemory, "out of memory");
    }
    // openFile() fills db_ and lock_ together at its end, so a failed opening does not come
    // through here. The case is rebuildKeys(), whose rebuild closes db_ before connect() can fail.
    if (!db_ && lock_.held()) dropConnection();
    return code;
}

int DataFile::badKey(size_t key) {
    return fail(err::InvalidRecord, "the file has no key number " + std::to_string(key + 1));
}

// An opening made here also resets the cursor and the current record, so a rewrite() that opens
// the file itself then fails for want of a current record.
int DataFile::ensureOpen() {
    if (isOpen()) return err::Ok;
    if (!ctx_.openOnDemand) return fail(err::FileNotOpen, decl_.fileName);
    return open(ctx_.demandMode);
}

// A supplied clock must count in seconds, as the fallback does, because the holds compare it with
// a timeout in seconds.
int64_t DataFile::now() const { return ctx_.clock ? ctx_.clock() : int64_t(std::time(nullptr)); }

// ---- opening and closing ----

int DataFile::resolvePath(bool mustExist) {
    path_ = ctx_.resolve ? ctx_.resolve(decl_.fileName) : decl_.fileName;
    if (path_.empty()) return fail(err::PathNotFound, decl_.fileName);
    const size_t slash = path_.find_last_of('/');
    // "x.dat" gives ".", "/x.dat" gives "/" and "/a/x.dat" gives "/a".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    struct stat st{};
    // The directory is tested first, so that a wrong path and a missing file get different error
    // codes.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(err::PathNotFound, path_);
    // A private file is never reached through a link, whatever it leads to.
    const int found = decl_.privateFile ? ::lstat(path_.c_str(), &st) : ::stat(path_.c_str(), &st);
    if (found != 0) return mustExist ? fail(err::NoSuchFile, path_) : err::Ok;
    // Only lstat() can report a link, so this refuses links for private files alone; stat() has
    // already followed the link of an ordinary file.
    if (S_ISLNK(st.st_mode)) return fail(err::AccessDenied, path_ + " is a symbolic link");
    if (!S_ISREG(st.st_mode)) return fail(err::AccessDenied, path_ + " is not a file");
    return err::Ok;
}

sqlite::Connection DataFile::connect() {
    // (The check above can be raced; the database refuses the link itself.)
    sqlite::Connection c = sqlite::Connection::open(path_, !decl_.privateFile);
    c.setBusyWait(&busy_);
    // SQLite functions belong to one connection, so each new connection needs this again,
    // including the one made after a rebuild.
    format::registerKeyFunction(c, res_, decl_.record.size);
    return c;
}

void DataFile::useJournal(sqlite::Connection& c) {
    // journal_ must be set before lightSync() is called, here and in the transactions of
    // openFile() and close().
    journal_ = format::useDurableJournal(c);
    c.exec("PRAGMA synchronous=FULL");
    holds_.setSync(lightSync());
}

sqlite::Sync DataFile::lightSync() const {
    // With a write-ahead log, fewer syncs can cost the latest commits but leave the database
    // consistent. Without one a power failure could damage the file, so the full sync stays.
    return journal_ == format::Journal::WriteAheadLog ? sqlite::Sync::Light : sqlite::Sync::Full;
}

void DataFile::countWrite() {
    // Call this inside the transaction of the write it counts, and set counted_ only after the
    // commit. If the transaction rolls back, counted_ is still false and the next write counts
    // again.
    if (!counted_) format::countWriter(db_, +1);
}

int DataFile::openFile(OpenMode mode) {
    if (int code = resolvePath(true)) return code;
    // The lock and the connection stay local until everything has succeeded, so an early return
    // leaves the members as they were.
    OpenLock lock;
    if (lock.acquire(path_, mode == OpenMode::Exclusive ? OpenLock::Mode::Exclusive : OpenLock::Mode::Shared))
        return fail(err::AccessDenied, decl_.fileName + " is in use by another program");
    // Sets the deadline that keepWaiting() tests. Without it the join below would meet an old
    // deadline and give up at once.
    busy_.start();
    if (lock.join([this] { return busy_.keepWaiting(); }))
        return fail(err::AccessDenied, decl_.fileName + " is being opened by another program");
    sqlite::Connection c = connect();
    // A start: the first opening while nobody else has the file open.
    // Alone, nobody else opens it until share() below, so whoever the
    // clean-close mark counts has ended without closing it.
    const bool start = lock.alone();
    // Only a start may judge the mark: while other programs have the file open, their writer
    // counts are normal and prove no crash.
    const bool unclean = start && !format::closedCleanly(c);
    format::CheckResult check = format::check(c, decl_, res_, unclean ? format::Depth::Full : format::Depth::Quick);
    if (check.code) return fail(check.code, check.detail);
    // Comes after the check, so a file that is refused does not get its journal changed, and
    // before lightSync() reads journal_.
    useJournal(c);
    if (unclean) {
        sqlite::Transaction t(c, lightSync());   // lost in a crash, it only means another full check
        format::markVerified(c);
        t.commit();
    }
    if (start) holds_.freeUnprovable(c);
    // From here other programs may open the file, so all work that relies on being alone has to
    // stand above this line.
    lock.share();
    db_ = std::move(c);
    lock_ = std::move(lock);
    mode_ = mode;
    counted_ = false;
    cursor_ = Cursor::start(Cursor::kRecordOrder);
    current_ = 0;
    return ok();
}

int DataFile::open(OpenMode mode) {
    // A faulty declaration is refused before the disk is touched.
    if (!res_.problem.empty()) return fail(err::InvalidRecord, res_.problem);
    if (isOpen()) return fail(err::FileAlreadyOpen, decl_.fileName);
    return guarded([&] { return openFile(mode); });
}

void DataFile::dropConnection() {
    // The connection closes before the lock goes, so no other program can take the file as free
    // while this one still has it open. The cursor is left alone, since openFile() resets it.
    db_.close();
    lock_.release();
    current_ = 0;
}

int DataFile::close() {
    if (!isOpen()) return ok();
    int code = guarded([&] {
        // Holds are rows of this file, so they must be given back while the connection still
        // exists.
        holds_.release(db_);
        if (counted_) {
            // This opening closes cleanly: its count leaves the mark.
            sqlite::Transaction t(db_, lightSync());
            format::countWriter(db_, -1);
            t.commit();
            counted_ = false;
        }
        return ok();
    });
    // Runs whatever the code above was. If the transaction failed, the count stays in the mark and
    // the next start checks the file in full.
    dropConnection();
    return code;
}

int DataFile::create() {
    if (!res_.problem.empty()) return fail(err::InvalidRecord, res_.problem);
    if (isOpen()) return fail(err::FileAlreadyOpen, decl_.fileName);
    return guarded([&] {
        // False, because a file that does not exist yet is the normal case here.
        if (int code = resolvePath(false)) return code;
        OpenLock lock;
        // The lock ends with this scope and no connection is kept, so a created file is left
        // closed and needs open() before use.
        if (lock.acquire(path_, OpenLock::Mode::Exclusive))
            return fail(err::AccessDenied, decl_.fileName + " is in use by another program");
        format::createEmpty(path_, decl_, res_);
        return ok();
    });
}

int DataFile::rebuildKeys() {
    if (!res_.problem.empty()) return fail(err::InvalidRecord, res_.problem);
    // The rebuild puts a new file in place of the old one, which another program with the file
    // open would not notice.
    if (isOpen() && mode_ != OpenMode::Exclusive)
        return fail(err::AccessDenied, "rebuilding the keys of " + decl_.fileName + " needs it open exclusively");
    return guarded([&] {
        if (isOpen()) {
            holds_.release(db_);
            format::rebuild(path_, db_, decl_, res_);   // closes db_
            // If this throws, db_ is empty while lock_ is still held, and guarded() then closes
            // the file.
            db_ = connect();
            useJournal(db_);
            counted_ = false;   // the new file's mark counts nobody
            cursor_ = Cursor::start(Cursor::kRecordOrder);
            current_ = 0;
            return ok();
        }
        if (int code = resolvePath(true)) return code;
        OpenLock lock;
        if (lock.acquire(path_, OpenLock::Mode::Exclusive))
            return fail(err::AccessDenied, decl_.fileName + " is in use by another program");
        sqlite::Connection c = connect();
        format::CheckResult check = format::check(c, decl_, res_, format::Depth::Full);
        // Wrong keys are the one finding allowed through, since the rebuild cures them. Any other
        // damage stops here, before the file is replaced.
        if (check.code && check.code != err::KeysMustBeRebuilt) return fail(check.code, check.detail);
        format::rebuild(path_, c, decl_, res_);
        return ok();
    });
}

int DataFile::cacheKey(size_t key, double) {
    if (key >= res_.keys.size()) return badKey(key);
    return ok();
}

// ---- the buffer ----

std::string DataFile::bufferImage() const {
    // A copy, so that the row and the key values derived from it come from the same bytes.
    std::string s(decl_.record.size, '\0');
    m_.read(decl_.record.addr, s.data(), s.size());
    return s;
}

std::string DataFile::bufferMemo() const {
    if (!decl_.memo) return {};
    std::string s(decl_.memo->size, '\0');
    m_.read(decl_.memo->addr, s.data(), s.size());
    return s;
}

void DataFile::toBuffer(std::string_view image, std::string_view memo) {
    // Writes as many bytes as the image has, so the caller must have checked its length against
    // the record's, as load() does.
    m_.write(decl_.record.addr, image.data(), image.size());
    if (!decl_.memo) return;
    // The memo is cut or blank-filled to its declared size: with size 10, a stored "abc" becomes
    // "abc" and seven blanks, and an empty memo becomes all blanks. No part of an earlier record's
    // memo stays behind.
    std::string bytes(memo.substr(0, decl_.memo->size));
    bytes.resize(decl_.memo->size, ' ');
    m_.write(decl_.memo->addr, bytes.data(), bytes.size());
}

void DataFile::clearBuffer() {
    const bind::VarRef& r = decl_.record;
    // Bytes that no field covers end up as 0.
    m_.fill(r.addr, 0, r.size);
    // Enclosing groups first, so that the fields inside them get their own
    // kind's value: groups blank, then numbers 0, then strings blank.
    enum Pass { Groups, Numbers, Strings };
    // Without this order a group declared after its own number field would overwrite the number's
    // zeros with blanks.
    for (Pass pass : {Groups, Numbers, Strings})
        for (const RecordFieldDecl& f : decl_.fields) {
            const Pass mine = f.kind == bind::Kind::Group ? Groups : bind::isNumeric(f.kind) ? Numbers : Strings;
            if (mine == pass) m_.fill(r.addr + f.offset, mine == Numbers ? 0 : ' ', f.bytes());
        }
    if (decl_.memo) m_.fill(decl_.memo->addr, ' ', decl_.memo->size);
}

// ---- reading ----

int DataFile::load(int64_t recno, Hold hold) {
    // The hold is taken before the row is read, so what reaches the buffer cannot be changed by
    // another program in between.
    if (hold == Hold::Yes) {
        if (holds_.take(db_, recno, now(), ctx_.holdTimeoutSeconds))
            return fail(err::RecordNotAvailable, "record " + std::to_string(recno) + " is held by another program");
    }
    sqlite::Statement s(db_, "SELECT rec, memo FROM records WHERE recno = ?1");
    s.bind(1, recno);
    if (!s.step()) {
        holds_.release(db_);
        return fail(err::RecordNotFound, "record " + std::to_string(recno));
    }
    std::string_view image = s.blob(0);
    if (image.size() != decl_.record.size) {
        // A record that cannot be read is not held either: holding it would
        // keep every other program away from it for nothing.
        holds_.release(db_);
        return fail(err::InvalidFileFormat, "record " + std::to_string(recno) + " is damaged");
    }
    // A plain read gives up the hold from an earlier read.
    if (hold == Hold::No) holds_.release(db_);
    // The buffer and the current record change only after all checks have passed, so a failed read
    // leaves both as they were. The views point into the statement's row and must be copied while
    // it lives.
    toBuffer(image, s.blob(1));
    current_ = recno;
    return ok();
}

int DataFile::get(size_t key, Hold hold) {
    if (key >= res_.keys.size()) return badKey(key);
    if (int code = ensureOpen()) return code;
    return guarded([&] {
        // Among duplicate key values the lowest record number is returned.
        sqlite::Statement s(db_, "SELECT recno FROM records WHERE " + format::keyColumn(key) +
                                     " = ?1 ORDER BY recno LIMIT 1");
        // The value searched for comes from the key's fields in the buffer, which the program
        // fills in before the call.
        s.bindBlob(1, encodeKey(res_.keys[key], bufferImage()));
        if (!s.step()) return fail(err::RecordNotFound, "no record has that key value");
        return load(s.integer(0), hold);
    });
}

int DataFile::getRecord(int64_t recno, Hold hold) {
    if (int code = ensureOpen()) return code;
    return guarded([&] {
        // Number 0 stands for no record: the hold goes, the buffer is cleared, and a following
        // rewrite() or remove() is refused.
        if (recno == 0) {
            holds_.release(db_);
            clearBuffer();
            current_ = 0;
            return ok();
        }
        if (recno < 0) return fail(err::RecordNotFound, "record " + std::to_string(recno));
        return load(recno, hold);
    });
}

// The place `skipBefore` records beyond the first one the cursor reads
// next in direction `forward`; none past the end.
std::optional<Place> DataFile::locate(bool forward, int64_t skipBefore) {
    const Cursor::From from = forward ? cursor_.nextFrom : cursor_.prevFrom;
    if (from == Cursor::From::Nowhere) return std::nullopt;
    const Place& p = forward ? cursor_.nextAfter : cursor_.prevBefore;
    const bool byKey = cursor_.order != Cursor::kRecordOrder;
    const std::string col = byKey ? format::keyColumn(size_t(cursor_.order)) : std::string();
    const char* cmp = forward ? " > " : " < ";
    const char* dir = forward ? "" : " DESC";
    std::string sql = "SELECT recno" + (byKey ? ", " + col : std::string()) + " FROM records";
    // Key and number compare as a pair. With records 3 and 7 both at key B, going forward from (B,
    // 3) finds (B, 7) first and then the keys above B.
    if (from == Cursor::From::Place)
        sql += byKey ? " WHERE (" + col + ", recno)" + cmp + "(?1, ?2)" : " WHERE recno" + std::string(cmp) + "?2";
    // Both columns take the same direction, so going backward is the exact reverse of going
    // forward, duplicates included.
    sql += " ORDER BY " + (byKey ? col + dir + ", " : std::string()) + "recno" + dir + " LIMIT 1 OFFSET ?3";
    sqlite::Statement s(db_, sql);
    // The parameters are numbered, so each keeps its index when a form of the query leaves others
    // out.
    if (from == Cursor::From::Place) {
        if (byKey) s.bindBlob(1, p.key);
        s.bind(2, p.recno);
    }
    s.bind(3, skipBefore);
    if (!s.step()) return std::nullopt;
    return Place{byKey ? std::string(s.blob(1)) : std::string(), s.integer(0)};
}

int DataFile::readOn(bool forward, Hold hold) {
    if (int code = ensureOpen()) return code;
    return guarded([&] {
        std::optional<Place> p = locate(forward, 0);
        if (!p) {
            // The end is remembered per direction: after NEXT has run off the end, another NEXT
            // fails again, while PREVIOUS reads the last record.
            cursor_ = forward ? Cursor::afterLast(cursor_.order) : Cursor::beforeFirst(cursor_.order);
            return fail(err::EndOfFile);
        }
        // On failure the cursor stays put, so the next call tries the same record again, for
        // instance one that another program held.
        if (int code = load(p->recno, hold)) return code;
        cursor_ = Cursor::on(cursor_.order, *p);
        return ok();
    });
}

int DataFile::next(Hold hold) { return readOn(true, hold); }
int DataFile::previous(Hold hold) { return readOn(false, hold); }

int DataFile::skip(int64_t count) {
    if (int code = ensureOpen()) return code;
    if (count == 0) return ok();
    return guarded([&] {
        // A count of 3 passes over 2 records and lands on the third; -3 gives -(-3 + 1) = 2 in the
        // other direction. The lowest 64-bit number becomes the highest, where a plain negation
        // would overflow.
        const bool forward = count > 0;
        // Records passed over before the one the cursor lands on (written
        // so that no count overflows).
        const int64_t before = forward ? count - 1 : -(count + 1);
        std::optional<Place> p = locate(forward, before);
        if (p)
            cursor_ = Cursor::on(cursor_.order, *p);
        else
            cursor_ = forward ? Cursor::afterLast(cursor_.order) : Cursor::beforeFirst(cursor_.order);
        // Running off the end is no error here; the next read in that direction reports it.
        return ok();
    });
}

int DataFile::startRecordOrder() {
    if (int code = ensureOpen()) return code;
    cursor_ = Cursor::start(Cursor::kRecordOrder);
    return ok();
}

int DataFile::positionRecord(int64_t recno) {
    if (int code = ensureOpen()) return code;
    // Nothing is read or checked, so the number need not exist: after position 5, with records 3
    // and 8, NEXT reads 8 and PREVIOUS 3.
    cursor_ = Cursor::atRecord(recno);
    return ok();
}

int DataFile::startKeyOrder(size_t key) {
    if (key >= res_.keys.size()) return badKey(key);
    if (int code = ensureOpen()) return code;
    cursor_ = Cursor::start(int(key));
    return ok();
}

int DataFile::positionKey(size_t key) {
    if (key >= res_.keys.size()) return badKey(key);
    if (int code = ensureOpen()) return code;
    // The key value is copied from the buffer now, so later changes to the buffer do not move the
    // cursor.
    cursor_ = Cursor::atValue(int(key), encodeKey(res_.keys[key], bufferImage()));
    return ok();
}

int DataFile::positionKeyEnd(size_t key) {
    if (key >= res_.keys.size()) return badKey(key);
    if (int code = ensureOpen()) return code;
    cursor_ = Cursor::afterLast(int(key));
    return ok();
}

int64_t DataFile::records() {
    // 0 means either an empty file or a failure; the stored error tells them apart.
    if (ensureOpen()) return 0;
    int64_t n = 0;
    guarded([&] {
        n = db_.integer("SELECT count(*) FROM records");
        return ok();
    });
    return n;
}

// ---- writing ----

// Binds a row's image, key values and memo from parameter `first` on.
void DataFile::bindRow(sqlite::Statement& s, int first, const std::string& image, const std::string& memo) {
    s.bindBlob(first, image);
    // The order must match the SQL of add() and rewrite(). With first = 2 and two keys, the image
    // is ?2, the keys are ?3 and ?4, and the memo is ?5.
    for (size_t i = 0; i < res_.keys.size(); ++i) s.bindBlob(first + 1 + int(i), encodeKey(res_.keys[i], image));
    if (decl_.memo) s.bindBlob(first + 1 + int(res_.keys.size()), memo);
}

int DataFile::add() {
    if (int code = ensureOpen()) return code;
    return guarded([&] {
        const std::string image = bufferImage(), memo = bufferMemo();
        std::string cols = "recno, rec", params = "?1, ?2";
        for (size_t i = 0; i < res_.keys.size(); ++i) {
            cols += ", " + format::keyColumn(i);
            params += ", ?" + std::to_string(3 + i);
        }
        cols += ", memo";
        params += decl_.memo ? ", ?" + std::to_string(3 + res_.keys.size()) : ", NULL";

        sqlite::Transaction t(db_);
        // Counted in the same transaction as the record, so the file cannot hold the new record
        // without the mark.
        countWrite();
        // The counter never goes back, so a deleted record's number is never given again.
        const std::optional<int64_t> recno = format::nextRecordNumber(db_);
        if (!recno) return fail(err::InvalidFileFormat, "no record number is left in " + decl_.fileName +
                                                            ": its record counter is damaged");
        sqlite::Statement ins(db_, "INSERT INTO records(" + cols + ") VALUES (" + params + ")");
        ins.bind(1, *recno);
        bindRow(ins, 2, image, memo);
        ins.step();
        // Moves the counter in the same transaction as the insert, so a rollback undoes both
        // together.
        format::setNextRecordNumber(db_, *recno);
        t.commit();
        counted_ = true;
        current_ = *recno;
        return ok();
    });
}

int DataFile::rewrite() {
    if (int code = ensureOpen()) return code;
    if (current_ == 0) return fail(err::RecordNotAvailable, "no current record to rewrite");
    return guarded([&] {
        const std::string image = bufferImage(), memo = bufferMemo();
        std::string sets = "rec = ?2";
        for (size_t i = 0; i < res_.keys.size(); ++i)
            sets += ", " + format::keyColumn(i) + " = ?" + std::to_string(3 + i);
        if (decl_.memo) sets += ", memo = ?" + std::to_string(3 + res_.keys.size());

        sqlite::Transaction t(db_);
        // Checked inside the transaction, so no other program's hold can slip in between the check
        // and the update.
        if (holds_.blocked(db_, current_, now(), ctx_.holdTimeoutSeconds))
            return fail(err::RecordNotAvailable, "record " + std::to_string(current_) + " is held by another program");
        sqlite::Statement up(db_, "UPDATE records SET " + sets + " WHERE recno = ?1");
        up.bind(1, current_);
        bindRow(up, 2, image, memo);
        up.step();
        // changes() reports on the latest statement, so it must be read before dropWithin() and
        // countWrite() run theirs. No row means the record was deleted since it was read.
        if (db_.changes() == 0) return fail(err::RecordNotFound, "record " + std::to_string(current_) + " is gone");
        holds_.dropWithin(db_);
        countWrite();
        t.commit();
        counted_ = true;
        // Follows the commit, whereas dropWithin() worked inside the transaction: if the commit
        // fails, the hold has not been written off.
        holds_.dropped();
        return ok();
    });
}

int DataFile::remove() {
    if (int code = ensureOpen()) return code;
    if (current_ == 0) return fail(err::RecordNotAvailable, "no current record to delete");
    return guarded([&] {
        sqlite::Transaction t(db_);
        if (holds_.blocked(db_, current_, now(), ctx_.holdTimeoutSeconds))
            return fail(err::RecordNotAvailable, "record " + std::to_string(current_) + " is held by another program");
        sqlite::Statement del(db_, "DELETE FROM records WHERE recno = ?1");
        del.bind(1, current_);
        del.step();
        if (db_.changes() == 0) return fail(err::RecordNotFound, "record " + std::to_string(current_) + " is gone");
        // Removes whatever hold row is left for this number, whoever made it, so none outlives its
        // record.
        sqlite::Statement unhold(db_, "DELETE FROM holds WHERE recno = ?1");
        unhold.bind(1, current_);
        unhold.step();
        holds_.dropWithin(db_);
        countWrite();
        t.commit();
        counted_ = true;
        holds_.dropped();
        // The cursor keeps its place, so next() goes on from where the deleted record stood.
        current_ = 0;
        return ok();
    });
}

int DataFile::release() {
    // A closed file has no holds to give back, so it is not opened on demand for this.
    if (!isOpen()) return ok();
    return guarded([&] {
        holds_.release(db_);
        return ok();
    });
}

}  // namespace rt
