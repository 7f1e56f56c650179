// Opening, reading and writing a data file in one process: error codes of
// opening, keys and record numbers, the memo, sequential reading in both
// orders and what rewrites and deletes do to it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "binding/error_codes.h"
#include "datafile_fixture.h"

namespace rt {
namespace {

namespace err = bind::err;
using DataFileOps = testing::DataFileTest;
using testing::kTopicMemo;
using testing::kTopicRecord;

TEST_F(DataFileOps, OpeningReportsWhyItFailed) {
    auto created = make(testing::topicDecl());
    ASSERT_EQ(created->create(), 0);
    ::mkdir(pathOf("FOLDER.DAT").c_str(), 0755);

    struct Case { const char* what; std::string dosName; bool onDemand; int expect; };
    const Case cases[] = {
        {"exists", "VELDEMO.DAT", true, err::Ok},
        {"missing file", "NOTHERE.DAT", true, err::NoSuchFile},
        {"missing directory", "NODIR/VELDEMO.DAT", true, err::PathNotFound},
        {"a directory", "FOLDER.DAT", true, err::AccessDenied},
    };
    for (const Case& c : cases) {
        DataFileDecl d = testing::topicDecl();
        d.fileName = c.dosName;
        auto f = make(d);
        EXPECT_EQ(f->open(OpenMode::Shared), c.expect) << c.what;
        EXPECT_EQ(f->isOpen(), c.expect == 0) << c.what;
        // An operation on the closed file opens it on demand, with the same outcome.
        f->close();
        EXPECT_EQ(f->getRecord(1), c.expect == 0 ? err::RecordNotFound : c.expect) << c.what;
    }

    auto f = make(testing::topicDecl());
    EXPECT_EQ(f->open(OpenMode::Exclusive), 0);
    EXPECT_EQ(f->open(OpenMode::Exclusive), err::FileAlreadyOpen);
    EXPECT_EQ(f->create(), err::FileAlreadyOpen);
    EXPECT_EQ(f->close(), 0);
    EXPECT_EQ(f->close(), 0);   // closing a closed file is no error

    ctx.openOnDemand = false;
    EXPECT_EQ(f->next(), err::FileNotOpen);
    EXPECT_EQ(f->add(), err::FileNotOpen);
    EXPECT_EQ(f->errorText(), "File Not Open");
    EXPECT_FALSE(f->isOpen());
}

TEST_F(DataFileOps, ReadsByKeyAndRecordNumberWithStableNumbers) {
    auto f = fresh(testing::topicDecl());
    const size_t kname = *f->key("SH:KNAME");
    for (const char* n : {"PRODUCTS", "SUPPORT", "WINDOWS"}) ASSERT_EQ(addTopic(*f, n), 0);
    EXPECT_EQ(f->pointer(), 3);
    EXPECT_EQ(f->records(), 3);

    setName("SUPPORT");
    ASSERT_EQ(f->get(kname), 0);
    EXPECT_EQ(f->pointer(), 2);
    setName("WINDOWS");   // blank padded to 25 as stored
    ASSERT_EQ(f->get(kname), 0);
    EXPECT_EQ(f->pointer(), 3);
    setName("WINDOW");
    EXPECT_EQ(f->get(kname), err::RecordNotFound);
    EXPECT_EQ(name(), "WINDOW");   // a failed read leaves the buffer alone
    EXPECT_EQ(f->pointer(), 3);

    // Deleted numbers are never given again, not even the last one, nor after reopening.
    ASSERT_EQ(f->getRecord(3), 0);
    ASSERT_EQ(f->remove(), 0);
    EXPECT_EQ(f->pointer(), 0);
    ASSERT_EQ(f->getRecord(2), 0);
    ASSERT_EQ(f->remove(), 0);
    ASSERT_EQ(addTopic(*f, "ABOUT"), 0);
    EXPECT_EQ(f->pointer(), 4);
    ASSERT_EQ(f->close(), 0);
    ASSERT_EQ(f->open(OpenMode::Shared), 0);
    ASSERT_EQ(addTopic(*f, "LATER"), 0);
    EXPECT_EQ(f->pointer(), 5);

    struct Case { int64_t recno; int expect; const char* name; };
    const Case cases[] = {
        {1, err::Ok, "PRODUCTS"}, {2, err::RecordNotFound, nullptr}, {3, err::RecordNotFound, nullptr},
        {4, err::Ok, "ABOUT"},    {5, err::Ok, "LATER"},            {6, err::RecordNotFound, nullptr},
        {-1, err::RecordNotFound, nullptr},
    };
    for (const Case& c : cases) {
        setName("unchanged");
        EXPECT_EQ(f->getRecord(c.recno), c.expect) << c.recno;
        EXPECT_EQ(name(), c.name ? c.name : "unchanged") << c.recno;
    }
    EXPECT_EQ(f->records(), 3);

    // Rewriting or deleting needs a current record.
    ASSERT_EQ(f->getRecord(0), 0);
    EXPECT_EQ(f->rewrite(), err::RecordNotAvailable);
    EXPECT_EQ(f->remove(), err::RecordNotAvailable);
}

TEST_F(DataFileOps, RecordZeroClearsTheBufferAndTheMemo) {
    DataFileDecl d = testing::topicDecl();
    // A richer record: a group over a string and a long, a real, a byte.
    d.record = bind::VarRef::group(kTopicRecord, 48);
    d.fields = {{"SH:NAME", bind::Kind::String, 0, 25},   {"SH:PAIR", bind::Kind::Group, 25, 10},
                {"SH:CODE", bind::Kind::String, 25, 6},   {"SH:COUNT", bind::Kind::Long, 31, 0},
                {"SH:PRICE", bind::Kind::Real, 35, 0},    {"SH:FLAG", bind::Kind::Byte, 43, 0}};
    auto f = fresh(d);
    mem.fill(kTopicRecord, 0xAA, 48);
    fillMemo(3);
    ASSERT_EQ(f->add(), 0);

    ASSERT_EQ(f->getRecord(0), 0);
    EXPECT_EQ(f->pointer(), 0);
    std::string expect = std::string(31, ' ') + std::string(13, '\0') + std::string(4, '\0');
    std::string got(48, '?');
    mem.read(kTopicRecord, got.data(), got.size());
    EXPECT_EQ(got, expect);   // strings (and the group's string) blank, numbers and the unused tail 0
    for (uint32_t i = 0; i < testing::kMemoSize; i += 997) EXPECT_EQ(mem.read8(kTopicMemo + i), ' ');

    ASSERT_EQ(f->getRecord(1), 0);   // the stored record is untouched
    EXPECT_EQ(mem.read8(kTopicRecord + 47), 0xAA);
    EXPECT_TRUE(memoIs(3));
}

TEST_F(DataFileOps, MemoOfFullSizeRoundTripsAndTravelsWithItsRecord) {
    auto f = fresh(testing::topicDecl());
    fillMemo(1);
    ASSERT_EQ(addTopic(*f, "ONE"), 0);
    fillMemo(2);
    ASSERT_EQ(addTopic(*f, "TWO"), 0);
    ASSERT_EQ(f->close(), 0);

    ASSERT_EQ(f->open(OpenMode::Shared), 0);
    ASSERT_EQ(f->getRecord(1), 0);
    EXPECT_TRUE(memoIs(1));
    setName("TWO");
    ASSERT_EQ(f->get(*f->key("SH:KNAME")), 0);
    EXPECT_TRUE(memoIs(2));
    fillMemo(9);
    ASSERT_EQ(f->rewrite(), 0);
    fillMemo(0);
    ASSERT_EQ(f->getRecord(2), 0);
    EXPECT_TRUE(memoIs(9));
    ASSERT_EQ(f->getRecord(1), 0);
    EXPECT_TRUE(memoIs(1));
}

TEST_F(DataFileOps, UniqueKeyViolationChangesNothing) {
    auto f = fresh(testing::wordDecl());
    const size_t target = *f->key("Q_E:KREPTARGET");
    ASSERT_EQ(addWord(*f, "teh", 0, "the"), 0);
    ASSERT_EQ(addWord(*f, "recieve", 1, "receive"), 0);

    EXPECT_EQ(addWord(*f, "teh", 1, "ten"), err::DuplicateKey);
    EXPECT_EQ(f->errorText(), "Creates Duplicate Key");
    EXPECT_EQ(f->records(), 2);
    EXPECT_EQ(f->pointer(), 2);

    ASSERT_EQ(f->getRecord(2), 0);
    setWord("teh", "x", 1);
    EXPECT_EQ(f->rewrite(), err::DuplicateKey);
    setWord("recieve", "", 0);
    ASSERT_EQ(f->get(target), 0);
    EXPECT_EQ(f->pointer(), 2);   // still under its old key, unchanged
    EXPECT_EQ(bind::Var(mem, *f->field("Q_E:REPLACEMENT")).clipped(), "receive");
    EXPECT_EQ(temp(), 1);

    // The next number was not used up by the failed add.
    ASSERT_EQ(addWord(*f, "wrod", 0), 0);
    EXPECT_EQ(f->pointer(), 3);
}

TEST_F(DataFileOps, KeysWithoutCaseFindAndOrderRegardlessOfCase) {
    DataFileDecl d = testing::topicDecl();
    d.keys[0].ignoreCase = true;
    d.keys[0].duplicates = true;
    auto f = fresh(d);
    const size_t k = 0;
    for (const char* n : {"beta", "ALPHA", "Gamma", "alpha"}) ASSERT_EQ(addTopic(*f, n), 0);

    setName("GAMMA");
    ASSERT_EQ(f->get(k), 0);
    EXPECT_EQ(name(), "Gamma");
    setName("Alpha");
    ASSERT_EQ(f->get(k), 0);
    EXPECT_EQ(name(), "ALPHA");   // of two equal values, the first added

    ASSERT_EQ(f->startKeyOrder(k), 0);
    std::vector<std::string> seen;
    while (f->next() == 0) seen.push_back(name());
    EXPECT_EQ(seen, (std::vector<std::string>{"ALPHA", "alpha", "beta", "Gamma"}));
}

TEST_F(DataFileOps, FilesWithoutKeysWorkInRecordOrder) {
    DataFileDecl d = testing::topicDecl();
    d.keys.clear();
    d.memo.reset();
    auto f = fresh(d);
    for (const char* n : {"C", "A", "B"}) ASSERT_EQ(addTopic(*f, n), 0);
    std::vector<std::string> seen;
    ASSERT_EQ(f->startRecordOrder(), 0);
    while (f->next() == 0) seen.push_back(name());
    EXPECT_EQ(seen, (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(f->error(), err::EndOfFile);
    EXPECT_EQ(f->get(0), err::InvalidRecord);   // there is no key 1
}

// Sequential reading, step by step: each step is an operation and the
// record it should leave in the buffer ("" when it fails with `code`).
struct Step {
    enum Op { Start, StartRecords, At, AtRecord, End, Next, Prev, Skip, Delete, Rewrite } op;
    std::string arg;
    std::string expect;
    int code = 0;
    int64_t n = 0;
};

class Walk : public testing::DataFileTest {
protected:
    void run(DataFile& f, const std::vector<Step>& steps) {
        const size_t k = 0;
        int i = 0;
        for (const Step& s : steps) {
            ++i;
            int code = 0;
            switch (s.op) {
                case Step::Start: code = f.startKeyOrder(k); break;
                case Step::StartRecords: code = f.startRecordOrder(); break;
                case Step::At: setName(s.arg); code = f.positionKey(k); break;
                case Step::AtRecord: code = f.positionRecord(s.n); break;
                case Step::End: code = f.positionKeyEnd(k); break;
                case Step::Next: setName("-"); code = f.next(); break;
                case Step::Prev: setName("-"); code = f.previous(); break;
                case Step::Skip: code = f.skip(s.n); break;
                case Step::Delete: code = f.remove(); break;
                case Step::Rewrite: setName(s.arg); code = f.rewrite(); break;
            }
            EXPECT_EQ(code, s.code) << "step " << i;
            if (s.op == Step::Next || s.op == Step::Prev) {
                EXPECT_EQ(name(), s.code ? "-" : s.expect) << "step " << i;
            }
        }
    }
};

TEST_F(Walk, KeyOrderFromStartValueAndEnd) {
    DataFileDecl d = testing::topicDecl();
    d.memo.reset();
    auto f = fresh(d);
    for (const char* n : {"D", "B", "F", "A", "E", "C"}) ASSERT_EQ(addTopic(*f, n), 0);
    const int eof = err::EndOfFile;
    run(*f, {
        {Step::Start, "", ""}, {Step::Next, "", "A"}, {Step::Next, "", "B"}, {Step::Prev, "", "A"},
        {Step::Prev, "", "", eof}, {Step::Next, "", "A"},                       // after the start: the first again
        {Step::Start, "", ""}, {Step::Prev, "", "F"},                           // fresh start: previous reads the last
        {Step::At, "C", ""}, {Step::Next, "", "C"},                             // at a value: first >= it
        {Step::At, "CC", ""}, {Step::Next, "", "D"}, {Step::At, "CC", ""}, {Step::Prev, "", "C"},
        {Step::At, "C", ""}, {Step::Prev, "", "C"},                             // last <= it
        {Step::At, "Z", ""}, {Step::Next, "", "", eof}, {Step::Prev, "", "F"},  // past the end, then back
        {Step::End, "", ""}, {Step::Next, "", "", eof}, {Step::Prev, "", "F"}, {Step::Prev, "", "E"},
        {Step::At, "", ""}, {Step::Prev, "", "", eof},
        // skip: over records without reading; running off either end stops there.
        {Step::Start, "", ""}, {Step::Skip, "", "", 0, 3}, {Step::Next, "", "D"},
        {Step::Skip, "", "", 0, -2}, {Step::Next, "", "C"},
        {Step::Skip, "", "", 0, -10}, {Step::Next, "", "A"},
        {Step::Skip, "", "", 0, 10}, {Step::Next, "", "", eof}, {Step::Prev, "", "F"},
    });
}

TEST_F(Walk, RecordOrderFromStartAndNumber) {
    DataFileDecl d = testing::topicDecl();
    d.memo.reset();
    auto f = fresh(d);
    for (const char* n : {"D", "B", "F", "A"}) ASSERT_EQ(addTopic(*f, n), 0);
    ASSERT_EQ(f->getRecord(2), 0);
    ASSERT_EQ(f->remove(), 0);
    const int eof = err::EndOfFile;
    run(*f, {
        {Step::StartRecords, "", ""}, {Step::Next, "", "D"}, {Step::Next, "", "F"}, {Step::Next, "", "A"},
        {Step::Next, "", "", eof}, {Step::Prev, "", "A"},
        {Step::AtRecord, "", "", 0, 2}, {Step::Next, "", "F"},                   // number 2 is gone: the next one
        {Step::AtRecord, "", "", 0, 2}, {Step::Prev, "", "D"},
        {Step::AtRecord, "", "", 0, 3}, {Step::Prev, "", "F"},
        // The ends of the number range, and skips as long as can be.
        {Step::AtRecord, "", "", 0, INT64_MIN}, {Step::Next, "", "D"},
        {Step::AtRecord, "", "", 0, INT64_MIN}, {Step::Prev, "", "", eof},
        {Step::AtRecord, "", "", 0, INT64_MAX}, {Step::Prev, "", "A"},
        {Step::AtRecord, "", "", 0, INT64_MAX}, {Step::Next, "", "", eof},
        {Step::StartRecords, "", ""}, {Step::Skip, "", "", 0, INT64_MIN}, {Step::Next, "", "D"},
        {Step::StartRecords, "", ""}, {Step::Skip, "", "", 0, INT64_MAX}, {Step::Prev, "", "A"},
    });
}

TEST_F(Walk, RewriteAndDeleteContinueFromTheOldPlace) {
    DataFileDecl d = testing::topicDecl();
    d.memo.reset();
    d.keys[0].duplicates = true;
    auto f = fresh(d);
    for (const char* n : {"A", "B", "C", "D", "E"}) ASSERT_EQ(addTopic(*f, n), 0);
    ASSERT_EQ(addTopic(*f, "C"), 0);   // a duplicate, after the first C by record number
    run(*f, {
        {Step::Start, "", ""}, {Step::Next, "", "A"}, {Step::Next, "", "B"},
        {Step::Rewrite, "Z", ""},                       // B moves to the end ...
        {Step::Next, "", "C"}, {Step::Next, "", "C"},   // ... reading goes on after B's old place
        {Step::Delete, "", ""},
        {Step::Prev, "", "C"},                          // the first C, before the deleted one's place
        {Step::Rewrite, "0", ""}, {Step::Prev, "", "A"},
        {Step::End, "", ""}, {Step::Prev, "", "Z"}, {Step::Delete, "", ""},
        {Step::Prev, "", "E"}, {Step::Next, "", "", err::EndOfFile},
    });
    EXPECT_EQ(f->records(), 4);
}

TEST_F(DataFileOps, PurgingTemporaryWordsFromTheEndOfADuplicateKey) {
    auto f = fresh(testing::wordDecl());
    const size_t ktemp = *f->key("Q_E:KTEMP");
    struct W { const char* word; int temp; };
    const W words[] = {{"aaa", 1}, {"bbb", 0}, {"ccc", 1}, {"ddd", -1}, {"eee", 0}, {"fff", 1}};
    for (const W& w : words) ASSERT_EQ(addWord(*f, w.word, w.temp), 0);

    // Backwards from the key's end, deleting while the flag is positive.
    ASSERT_EQ(f->positionKeyEnd(ktemp), 0);
    std::vector<std::string> deleted;
    while (f->previous() == 0 && temp() > 0) {
        deleted.push_back(word());
        ASSERT_EQ(f->remove(), 0);
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"fff", "ccc", "aaa"}));   // the same value: last added first
    EXPECT_EQ(word(), "eee");   // the loop stopped at the first permanent word
    EXPECT_EQ(f->records(), 3);

    // Numbers order below zero and above.
    ASSERT_EQ(f->startKeyOrder(ktemp), 0);
    ASSERT_EQ(f->next(), 0);
    EXPECT_EQ(word(), "ddd");
}

TEST_F(DataFileOps, KeyCacheRequestsAreAccepted) {
    auto f = fresh(testing::wordDecl());
    EXPECT_EQ(f->cacheKey(1, 0.25), 0);
    EXPECT_EQ(f->cacheKey(2, 0.25), err::InvalidRecord);
}

TEST_F(DataFileOps, CreateReplacesAFileNobodyHasOpen) {
    auto f = fresh(testing::topicDecl());
    ASSERT_EQ(addTopic(*f, "OLD"), 0);
    auto other = make(testing::topicDecl());
    EXPECT_EQ(other->create(), err::AccessDenied);   // open here
    ASSERT_EQ(f->close(), 0);
    ASSERT_EQ(other->create(), 0);
    ASSERT_EQ(other->open(OpenMode::Exclusive), 0);
    EXPECT_EQ(other->records(), 0);
    ASSERT_EQ(addTopic(*other, "NEW"), 0);
    EXPECT_EQ(other->pointer(), 1);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST_F(DataFileOps, TheContextHearsEveryOperationsResult) {
    std::vector<int> heard;
    ctx.onResult = [&](int code, std::string_view) { heard.push_back(code); };
    auto f = make(testing::topicDecl());
    ASSERT_EQ(f->create(), 0);
    ASSERT_EQ(f->open(OpenMode::Exclusive), 0);
    heard.clear();
    EXPECT_EQ(f->get(0, Hold::No), err::RecordNotFound);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), err::RecordNotFound);
    EXPECT_EQ(f->getRecord(0, Hold::No), 0);
    EXPECT_EQ(heard.back(), 0);
}

}  // namespace
}  // namespace rt
