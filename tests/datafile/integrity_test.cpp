// Damaged and foreign files: keys that must be rebuilt and the rebuild
// that repairs them, files that are no data file or not this one, and a
// writer killed in the middle of its work.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <vector>

#include "binding/error_codes.h"
#include "datafile_fixture.h"
#include "runtime/datafile/file_format.h"

namespace rt {
namespace {

namespace err = bind::err;
using testing::kMemoSize;
using testing::kTopicMemo;

struct Integrity : testing::DataFileTest {
    // The word list with a few words, closed.
    void makeWords() {
        auto f = fresh(testing::wordDecl());
        const char* words[] = {"delta", "alpha", "echo", "bravo", "charlie"};
        for (int i = 0; i < 5; ++i) ASSERT_EQ(addWord(*f, words[i], i % 2), 0);
        ASSERT_EQ(f->close(), 0);
    }
    // Another program writes to the word list and is killed before it
    // closes the file: it leaves the file uncleanly closed.
    void writeAndDie() {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DataFile f(mem, testing::wordDecl(), ctx);
            if (f.getRecord(1) != 0 || f.rewrite() != 0) ::_exit(1);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed: " << WEXITSTATUS(status);
    }
    // Every word in key order, read through the file.
    std::vector<std::string> wordsInKeyOrder(DataFile& f) {
        std::vector<std::string> seen;
        EXPECT_EQ(f.startKeyOrder(0), 0);
        while (f.next() == 0) seen.push_back(word());
        return seen;
    }
};

const std::vector<std::string> kSorted = {"alpha", "bravo", "charlie", "delta", "echo"};

TEST_F(Integrity, DamagedKeysMustBeRebuiltAndTheRebuildRepairsThem) {
    // Key values are checked against their records after an unclean close
    // only; everything else on every opening.
    struct Case { const char* what; const char* sql; bool unclean = false; };
    const Case cases[] = {
        {"a key value changed", "UPDATE records SET k1 = X'00' WHERE recno = 2", true},
        {"a key value swapped", "UPDATE records SET k2 = (SELECT k2 FROM records WHERE recno = 2) WHERE recno = 1",
         true},
        {"an index dropped", "DROP INDEX key2"},
        {"an index replaced", "DROP INDEX key1; CREATE INDEX key1 ON records(rec)"},
        {"an index added", "CREATE INDEX extra ON records(rec)"},
        {"a key column dropped", "DROP INDEX key2; ALTER TABLE records DROP COLUMN k2"},
        {"the key declaration changed", "UPDATE meta SET value = 'D' || value WHERE name = 'keys'"},
        // Nothing but what this program makes: each of these could change
        // what its writes do (the trigger deletes a record on every add).
        {"a trigger added",
         "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records WHERE recno < new.recno; END"},
        {"a view added", "CREATE VIEW v AS SELECT * FROM records"},
        {"a table added", "CREATE TABLE extra(x)"},
        {"an index on the holds", "CREATE INDEX h ON holds(owner)"},
        {"the holds table altered", "ALTER TABLE holds ADD COLUMN x"},
        {"statistics kept", "ANALYZE"},
    };
    for (const Case& c : cases) {
        makeWords();
        if (c.unclean) writeAndDie();
        tamper("QVDICT.DAT", c.sql);
        auto f = make(testing::wordDecl());
        EXPECT_EQ(f->open(OpenMode::Shared), err::KeysMustBeRebuilt) << c.what;
        EXPECT_EQ(f->errorText(), "Keys Must Be Rebuilt");
        EXPECT_FALSE(f->isOpen()) << c.what;
        EXPECT_EQ(f->next(), err::KeysMustBeRebuilt) << c.what;   // nor does it open on demand

        EXPECT_EQ(f->rebuildKeys(), 0) << c.what << ": " << f->errorDetail();
        ASSERT_EQ(f->open(OpenMode::Shared), 0) << c.what << ": " << f->errorDetail();
        EXPECT_EQ(wordsInKeyOrder(*f), kSorted) << c.what;
        EXPECT_EQ(f->records(), 5);
        ASSERT_EQ(addWord(*f, "foxtrot", 0), 0);
        EXPECT_EQ(f->pointer(), 6) << c.what;   // numbering goes on where it was
        EXPECT_EQ(f->records(), 6) << c.what;
        ASSERT_EQ(f->close(), 0);
    }
}

TEST_F(Integrity, KeysAreVerifiedAtTheFirstOpeningAfterAnUncleanClose) {
    const char* damage = "UPDATE records SET k1 = X'00' WHERE recno = 2";
    // Closed cleanly: opening trusts the keys (no pass over every record).
    makeWords();
    tamper("QVDICT.DAT", damage);
    auto f = make(testing::wordDecl());
    EXPECT_EQ(f->open(OpenMode::Shared), 0);
    ASSERT_EQ(f->close(), 0);

    // A writer killed: the first opening while nobody has the file open
    // checks every key; one opened while another has it open cannot tell
    // the dead writer from a live one and leaves the check to that one.
    makeWords();
    auto other = make(testing::wordDecl());
    ASSERT_EQ(other->open(OpenMode::Shared), 0);
    writeAndDie();
    tamper("QVDICT.DAT", damage);
    EXPECT_EQ(f->open(OpenMode::Shared), 0);
    ASSERT_EQ(f->close(), 0);
    ASSERT_EQ(other->close(), 0);
    EXPECT_EQ(f->open(OpenMode::Shared), err::KeysMustBeRebuilt);
    EXPECT_EQ(f->open(OpenMode::Shared), err::KeysMustBeRebuilt);   // until it is rebuilt
    ASSERT_EQ(f->rebuildKeys(), 0);
    EXPECT_EQ(f->open(OpenMode::Shared), 0);
    ASSERT_EQ(f->close(), 0);

    // A full check that passes clears the mark; a reader never sets it.
    makeWords();
    writeAndDie();
    EXPECT_EQ(f->open(OpenMode::Shared), 0);
    ASSERT_EQ(f->getRecord(1, Hold::Yes), 0);
    ASSERT_EQ(f->close(), 0);
    tamper("QVDICT.DAT", damage);
    EXPECT_EQ(f->open(OpenMode::Shared), 0);
}

TEST_F(Integrity, RebuildingFollowsTheDeclarationAndKeepsNumbersAndMemos) {
    auto f = fresh(testing::topicDecl());
    fillMemo(5);
    for (const char* n : {"b", "A", "c"}) ASSERT_EQ(addTopic(*f, n), 0);
    ASSERT_EQ(f->getRecord(3), 0);
    ASSERT_EQ(f->remove(), 0);
    // Rebuilding a file that is open exclusively keeps it open.
    ASSERT_EQ(f->rebuildKeys(), 0) << f->errorDetail();
    EXPECT_TRUE(f->isOpen());
    ASSERT_EQ(f->close(), 0);

    // The program now declares its key without case: the file's keys must be rebuilt.
    DataFileDecl d = testing::topicDecl();
    d.keys[0].ignoreCase = true;
    auto g = make(d);
    EXPECT_EQ(g->open(OpenMode::Exclusive), err::KeysMustBeRebuilt);
    ASSERT_EQ(g->rebuildKeys(), 0) << g->errorDetail();
    ASSERT_EQ(g->open(OpenMode::Exclusive), 0);
    setName("B");
    ASSERT_EQ(g->get(0), 0);
    EXPECT_EQ(g->pointer(), 1);
    EXPECT_TRUE(memoIs(5));
    ASSERT_EQ(addTopic(*g, "d"), 0);
    EXPECT_EQ(g->pointer(), 4);   // 3 was deleted before the rebuild and stays unused
    // The old declaration no longer matches.
    ASSERT_EQ(g->close(), 0);
    EXPECT_EQ(f->open(OpenMode::Shared), err::KeysMustBeRebuilt);
}

TEST_F(Integrity, ARebuildThatWouldBreakAUniqueKeyChangesNothing) {
    DataFileDecl dups = testing::topicDecl();
    dups.keys[0].duplicates = true;
    auto f = fresh(dups);
    for (const char* n : {"SAME", "SAME", "OTHER"}) ASSERT_EQ(addTopic(*f, n), 0);
    ASSERT_EQ(f->close(), 0);

    auto unique = make(testing::topicDecl());
    EXPECT_EQ(unique->open(OpenMode::Shared), err::KeysMustBeRebuilt);
    EXPECT_EQ(unique->rebuildKeys(), err::DuplicateKey);
    EXPECT_EQ(unique->open(OpenMode::Shared), err::KeysMustBeRebuilt);
    ASSERT_EQ(f->open(OpenMode::Shared), 0);   // the file is as it was
    EXPECT_EQ(f->records(), 3);
    EXPECT_FALSE(std::filesystem::exists(pathOf("VELDEMO.DAT-new")));
}

TEST_F(Integrity, ADamagedCounterNeverGivesAUsedNumber) {
    makeWords();
    tamper("QVDICT.DAT", "UPDATE meta SET value = 'x' WHERE name = 'next_recno'");
    auto f = make(testing::wordDecl());
    ASSERT_EQ(f->open(OpenMode::Exclusive), 0);
    ASSERT_EQ(addWord(*f, "foxtrot", 0), 0);
    EXPECT_EQ(f->pointer(), 6);
    ASSERT_EQ(f->close(), 0);
    tamper("QVDICT.DAT", "DELETE FROM meta WHERE name = 'next_recno'");
    ASSERT_EQ(f->open(OpenMode::Exclusive), 0);
    ASSERT_EQ(addWord(*f, "golf", 0), 0);
    EXPECT_EQ(f->pointer(), 7);
}

TEST_F(Integrity, ACounterAtTheLargestNumberGivesItOnceThenRefusesToAdd) {
    for (const char* counter : {"9223372036854775807", "99999999999999999999999"}) {
        SCOPED_TRACE(counter);
        makeWords();
        tamper("QVDICT.DAT", std::string("UPDATE meta SET value = '") + counter + "' WHERE name = 'next_recno'");
        auto f = make(testing::wordDecl());
        ASSERT_EQ(f->open(OpenMode::Exclusive), 0);
        ASSERT_EQ(addWord(*f, "foxtrot", 0), 0);
        EXPECT_EQ(f->pointer(), INT64_MAX);
        EXPECT_EQ(addWord(*f, "golf", 0), err::InvalidFileFormat) << f->errorDetail();
        EXPECT_EQ(f->records(), 6);   // nothing was added
        ASSERT_EQ(f->getRecord(INT64_MAX), 0);
        EXPECT_EQ(word(), "foxtrot");
        ASSERT_EQ(f->close(), 0);
        EXPECT_EQ(f->rebuildKeys(), 0);
        ASSERT_EQ(f->open(OpenMode::Exclusive), 0);
        EXPECT_EQ(addWord(*f, "golf", 0), err::InvalidFileFormat);   // no number was made up by the rebuild
        ASSERT_EQ(f->close(), 0);
    }
}

TEST_F(Integrity, WithoutAWriteAheadLogTheFileKeepsARollbackJournal) {
    // Memory alone keeps no transaction whole: refused.
    sqlite::Connection memory = sqlite::Connection::create(":memory:");
    EXPECT_THROW(format::useDurableJournal(memory), sqlite::Failure);

    // A file system whose locks cannot share the log's index in memory,
    // as the database's dot-file locking cannot: a file made there, and
    // one brought there from a disk that could.
    sqlite3_vfs* normal = sqlite3_vfs_find(nullptr);
    struct Restore {
        sqlite3_vfs* vfs;
        ~Restore() { sqlite3_vfs_register(vfs, 1); }
    } restore{normal};
    ASSERT_EQ(sqlite3_vfs_register(sqlite3_vfs_find("unix-dotfile"), 1), SQLITE_OK);
    auto made = fresh(testing::topicDecl());
    EXPECT_EQ(made->journal(), format::Journal::Rollback);
    ASSERT_EQ(addTopic(*made, "ONE"), 0);
    ASSERT_EQ(made->close(), 0);

    sqlite3_vfs_register(normal, 1);
    makeWords();
    tamper("QVDICT.DAT", "PRAGMA journal_mode=DELETE");
    ASSERT_EQ(sqlite3_vfs_register(sqlite3_vfs_find("unix-dotfile"), 1), SQLITE_OK);
    auto f = make(testing::wordDecl());
    ASSERT_EQ(f->open(OpenMode::Shared), 0) << f->errorDetail();
    EXPECT_EQ(f->journal(), format::Journal::Rollback);
    EXPECT_FALSE(std::filesystem::exists(pathOf("QVDICT.DAT-wal")));
    ASSERT_EQ(addWord(*f, "foxtrot", 0), 0);
    ASSERT_EQ(f->getRecord(6, Hold::Yes), 0);
    setWord("foxtrot", "fox", 0);
    ASSERT_EQ(f->rewrite(), 0);
    ASSERT_EQ(f->close(), 0);
    ASSERT_EQ(f->open(OpenMode::Shared), 0);
    EXPECT_EQ(wordsInKeyOrder(*f).size(), 6u);
    ASSERT_EQ(f->close(), 0);
    EXPECT_EQ(f->rebuildKeys(), 0) << f->errorDetail();
    ASSERT_EQ(f->open(OpenMode::Shared), 0);
    EXPECT_EQ(f->records(), 6);
}

TEST_F(Integrity, ARecordDamagedWhileOpenIsRefusedAndNotHeld) {
    makeWords();
    auto a = make(testing::wordDecl());
    auto b = make(testing::wordDecl());
    ASSERT_EQ(a->open(OpenMode::Shared), 0);
    ASSERT_EQ(b->open(OpenMode::Shared), 0);
    tamper("QVDICT.DAT", "UPDATE records SET rec = X'00' WHERE recno = 2");
    EXPECT_EQ(a->getRecord(2, Hold::Yes), err::InvalidFileFormat);
    EXPECT_EQ(b->getRecord(2, Hold::Yes), err::InvalidFileFormat);   // not "held by another program"
    EXPECT_EQ(b->getRecord(3, Hold::Yes), 0);                        // the others read as before
}

TEST_F(Integrity, RebuildingNeedsTheFileToItself) {
    makeWords();
    auto shared = make(testing::wordDecl());
    ASSERT_EQ(shared->open(OpenMode::Shared), 0);
    EXPECT_EQ(shared->rebuildKeys(), err::AccessDenied);   // open shared here
    auto other = make(testing::wordDecl());
    EXPECT_EQ(other->rebuildKeys(), err::AccessDenied);   // closed here, open shared elsewhere
    ASSERT_EQ(shared->close(), 0);
    EXPECT_EQ(other->rebuildKeys(), 0);
}

TEST_F(Integrity, FilesThatAreNoDataFileOfThisProgramAreRefused) {
    makeWords();
    const std::string good = pathOf("QVDICT.DAT");
    const auto size = std::filesystem::file_size(good);
    std::string bytes(size, '\0');
    std::ifstream(good, std::ios::binary).read(bytes.data(), std::streamsize(size));

    auto write = [](const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    };
    struct Case { const char* what; std::string content; int expect; };
    std::string headerOnly = bytes.substr(0, 100);
    std::string flipped = bytes;
    for (size_t i = 4096; i < flipped.size(); i += 7) flipped[i] = char(flipped[i] ^ 0x5A);
    const Case cases[] = {
        {"text", "This is not a data file.\r\n", err::InvalidFileFormat},
        {"empty", "", err::InvalidFileFormat},
        {"header only", headerOnly, err::InvalidFileFormat},
        {"pages scrambled", flipped, err::InvalidFileFormat},
    };
    for (const Case& c : cases) {
        write(good, c.content);
        std::filesystem::remove(good + "-wal");
        std::filesystem::remove(good + "-shm");
        auto f = make(testing::wordDecl());
        EXPECT_EQ(f->open(OpenMode::Shared), c.expect) << c.what << ": " << f->errorDetail();
        EXPECT_EQ(f->rebuildKeys(), c.expect) << c.what;
        EXPECT_EQ(std::filesystem::file_size(good), c.content.size()) << c.what << ": the file was left alone";
    }

    // Truncated files: whatever is lost, the answer is a refusal or a
    // rebuild, never records read from garbage.
    for (size_t keep : {size / 2, size - 1024, size_t(4096)}) {
        write(good, bytes.substr(0, keep));
        std::filesystem::remove(good + "-wal");
        std::filesystem::remove(good + "-shm");
        auto f = make(testing::wordDecl());
        int code = f->open(OpenMode::Shared);
        EXPECT_TRUE(code == err::InvalidFileFormat || code == err::KeysMustBeRebuilt) << keep << ": " << code;
        if (code == err::KeysMustBeRebuilt && f->rebuildKeys() == 0) {
            ASSERT_EQ(f->open(OpenMode::Shared), 0);
            for (const std::string& w : wordsInKeyOrder(*f)) EXPECT_NE(std::find(kSorted.begin(), kSorted.end(), w), kSorted.end());
        }
    }

    // A data file of another declaration.
    makeWords();
    DataFileDecl longer = testing::wordDecl();
    longer.record.size = 60;
    auto f = make(longer);
    EXPECT_EQ(f->open(OpenMode::Shared), err::InvalidRecord);
    EXPECT_EQ(f->rebuildKeys(), err::InvalidRecord);
    DataFileDecl moved = testing::wordDecl();
    moved.fields[2].kind = bind::Kind::Byte;   // fits the same record, but is not what the file holds
    EXPECT_EQ(make(moved)->open(OpenMode::Shared), err::InvalidRecord);
}

// Writes records with full memos as fast as it can, adds and rewrites of
// earlier records, and says so through `ready` after `signalAfter` adds;
// runs until killed.
[[noreturn]] void writeUntilKilled(testing::DataFileTest& t, int ready, int signalAfter) {
    DataFile f(t.mem, testing::topicDecl(), t.ctx);
    if (f.open(OpenMode::Exclusive) != 0) ::_exit(2);
    const int64_t base = f.records();
    for (int64_t i = base + 1;; ++i) {
        t.setName("N" + std::to_string(i));
        t.fillMemo(uint8_t(i));
        if (f.add() != 0) ::_exit(3);
        if (i % 3 == 0 && f.getRecord(i / 3) == 0) {
            t.setName("N" + std::to_string(i / 3));   // same key, new memo
            t.fillMemo(uint8_t(i / 3 + 100));
            if (f.rewrite() != 0) ::_exit(4);
        }
        if (i == base + signalAfter) (void)!::write(ready, "r", 1);
    }
}

TEST_F(Integrity, AKilledWriterLeavesEveryRecordWhole) {
    ASSERT_EQ(make(testing::topicDecl())->create(), 0);
    // Each round kills the writer wherever it is; most of its time is spent
    // inside a transaction.
    for (int round = 1; round <= 3; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            writeUntilKilled(*this, ready[1], 8);
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the writer failed";
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);

        auto f = make(testing::topicDecl());
        ASSERT_EQ(f->open(OpenMode::Exclusive), 0) << f->errorDetail();
        const int64_t n = f->records();
        EXPECT_GE(n, 8 * round);
        ASSERT_EQ(f->startRecordOrder(), 0);
        int64_t expectNo = 1;
        while (f->next() == 0) {
            ASSERT_EQ(f->pointer(), expectNo);
            ASSERT_EQ(name(), "N" + std::to_string(expectNo));
            // Every memo is one of the two complete versions its record had.
            const uint8_t first = mem.read8(kTopicMemo);
            ASSERT_TRUE(first == uint8_t(expectNo) || first == uint8_t(expectNo + 100)) << expectNo;
            ASSERT_TRUE(memoIs(first)) << "record " << expectNo << " has a torn memo";
            ++expectNo;
        }
        EXPECT_EQ(expectNo - 1, n);
        setName("N1");
        EXPECT_EQ(f->get(0), 0);
    }
}

}  // namespace
}  // namespace rt
