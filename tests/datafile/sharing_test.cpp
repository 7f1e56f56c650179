// Two programs on one data file: shared and exclusive opening, records
// added by one seen by the other, held records, holds of a program that
// ended, and the hold time-out.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "binding/error_codes.h"
#include "datafile_fixture.h"

namespace rt {
namespace {

namespace err = bind::err;

// Another process working on the topic file on command: each command is
// one character, each answer the operation's error code as one byte.
class OtherProgram {
public:
    explicit OtherProgram(testing::DataFileTest& t) {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            serve(t, down[0], up[1]);
        }
        ::close(down[0]);
        ::close(up[1]);
        to_ = down[1];
        from_ = up[0];
    }
    ~OtherProgram() {
        if (to_ >= 0) ::close(to_);   // the other program ends at the end of its commands
        if (from_ >= 0) ::close(from_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

    // Sends a command and returns its error code (-1 when the other program is gone).
    int ask(char command) {
        unsigned char code = 0;
        if (::write(to_, &command, 1) != 1 || ::read(from_, &code, 1) != 1) return -1;
        return code;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    [[noreturn]] static void serve(testing::DataFileTest& t, int in, int out) {
        DataFile f(t.mem, testing::topicDecl(), t.ctx);
        char c;
        while (::read(in, &c, 1) == 1) {
            int code = 0;
            switch (c) {
                case 's': code = f.open(OpenMode::Shared); break;
                case 'x': code = f.open(OpenMode::Exclusive); break;
                case 'a': code = t.addTopic(f, "CHILD"); break;
                case '1': code = f.getRecord(1, Hold::Yes); break;
                case '2': code = f.getRecord(2, Hold::Yes); break;
                case 'c': code = f.close(); break;
                default: code = 255;
            }
            unsigned char b = uint8_t(code);
            if (::write(out, &b, 1) != 1) break;
        }
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

using Sharing = testing::DataFileTest;

TEST_F(Sharing, TwoProgramsShareAFileAndRespectHolds) {
    {
        auto f = fresh(testing::topicDecl());
        ASSERT_EQ(addTopic(*f, "FIRST"), 0);
        ASSERT_EQ(addTopic(*f, "SECOND"), 0);
    }
    OtherProgram other(*this);
    ASSERT_EQ(other.ask('s'), 0);

    auto f = make(testing::topicDecl());
    ASSERT_EQ(f->open(OpenMode::Shared), 0);
    EXPECT_EQ(make(testing::topicDecl())->open(OpenMode::Exclusive), err::AccessDenied);
    EXPECT_EQ(f->create(), err::FileAlreadyOpen);

    ASSERT_EQ(other.ask('a'), 0);
    EXPECT_EQ(f->records(), 3);
    setName("CHILD");
    ASSERT_EQ(f->get(0), 0);
    EXPECT_EQ(f->pointer(), 3);

    // The other program holds record 1: reading it is allowed, holding or changing it is not.
    ASSERT_EQ(other.ask('1'), 0);
    EXPECT_EQ(f->getRecord(1, Hold::Yes), err::RecordNotAvailable);
    EXPECT_EQ(f->errorText(), "Record Not Available");
    ASSERT_EQ(f->getRecord(1), 0);
    EXPECT_EQ(name(), "FIRST");
    setName("CHANGED");
    EXPECT_EQ(f->rewrite(), err::RecordNotAvailable);
    EXPECT_EQ(f->remove(), err::RecordNotAvailable);
    // Holding record 2 frees record 1.
    ASSERT_EQ(other.ask('2'), 0);
    ASSERT_EQ(f->getRecord(1, Hold::Yes), 0);
    setName("CHANGED");
    ASSERT_EQ(f->rewrite(), 0);
    EXPECT_EQ(other.ask('1'), 0);   // the rewrite freed this program's hold
    EXPECT_EQ(f->getRecord(1, Hold::Yes), err::RecordNotAvailable);

    // The other program ends while holding record 1: its hold dies with it.
    other.kill();
    ASSERT_EQ(f->getRecord(1, Hold::Yes), 0);
    EXPECT_EQ(name(), "CHANGED");
    ASSERT_EQ(f->close(), 0);
}

TEST_F(Sharing, AnExclusiveOpenKeepsOthersOutUntilItsProgramEnds) {
    ASSERT_EQ(make(testing::topicDecl())->create(), 0);
    OtherProgram other(*this);
    ASSERT_EQ(other.ask('x'), 0);
    auto f = make(testing::topicDecl());
    EXPECT_EQ(f->open(OpenMode::Shared), err::AccessDenied);
    EXPECT_EQ(f->open(OpenMode::Exclusive), err::AccessDenied);
    EXPECT_EQ(f->create(), err::AccessDenied);
    EXPECT_EQ(f->rebuildKeys(), err::AccessDenied);
    EXPECT_EQ(f->next(), err::AccessDenied);   // nor on demand
    other.kill();
    EXPECT_EQ(f->open(OpenMode::Exclusive), 0);
}

TEST_F(Sharing, ARecordDeletedByAnotherIsNotFound) {
    {
        auto f = fresh(testing::topicDecl());
        ASSERT_EQ(addTopic(*f, "ONLY"), 0);
    }
    auto a = make(testing::topicDecl());
    auto b = make(testing::topicDecl());
    ASSERT_EQ(a->getRecord(1), 0);   // both open shared on demand
    ASSERT_EQ(b->getRecord(1), 0);
    ASSERT_EQ(b->remove(), 0);
    EXPECT_EQ(a->rewrite(), err::RecordNotFound);
    EXPECT_EQ(a->remove(), err::RecordNotFound);
    EXPECT_EQ(a->records(), 0);
}

TEST_F(Sharing, HoldsOlderThanTheTimeOutAreFreed) {
    int64_t now = 1000;
    ctx.clock = [&now] { return now; };
    {
        auto f = fresh(testing::topicDecl());
        ASSERT_EQ(addTopic(*f, "ONLY"), 0);
    }
    auto a = make(testing::topicDecl());
    auto b = make(testing::topicDecl());
    ASSERT_EQ(a->open(OpenMode::Shared), 0);
    ASSERT_EQ(b->open(OpenMode::Shared), 0);
    ASSERT_EQ(a->getRecord(1, Hold::Yes), 0);

    struct Case { int timeout; int64_t at; int expect; };
    const Case cases[] = {
        {0, 100000, err::RecordNotAvailable},    // no time-out: a hold stands however old
        {120, 1119, err::RecordNotAvailable},
        {120, 1120, err::Ok},                    // held for the time-out: freed
    };
    for (const Case& c : cases) {
        ctx.holdTimeoutSeconds = c.timeout;
        now = c.at;
        EXPECT_EQ(b->getRecord(1, Hold::Yes), c.expect) << c.timeout << " at " << c.at;
    }
    // The first holder lost its hold: its rewrite waits for b's.
    ctx.holdTimeoutSeconds = 0;
    EXPECT_EQ(a->rewrite(), err::RecordNotAvailable);
    ASSERT_EQ(b->release(), 0);
    EXPECT_EQ(a->rewrite(), 0);
}

TEST_F(Sharing, WaitingForAnotherProgramsTransactionKeepsTheMachineGoing) {
    auto f = fresh(testing::topicDecl());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(pathOf("VELDEMO.DAT").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int calls = 0, reentered = -1;
    // The runtime presents the screen and delivers input and ticks here;
    // what runs then (an interrupt handler) cannot use the waiting file.
    // After a few rounds the other program commits.
    ctx.whileWaiting = [&] {
        if (++calls == 1) reentered = f->getRecord(1);
        if (calls == 3) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    };
    EXPECT_EQ(addTopic(*f, "WAITED"), 0);
    EXPECT_GE(calls, 3);
    EXPECT_EQ(reentered, err::RecordNotAvailable);
    sqlite3_close(other);
}

// An owner token as a holder of this machine writes it, for `pid`
// started at `started`; `boot` names the boot it ran in.
std::string ownerToken(const std::string& boot, int64_t pid, const std::string& started) {
    return boot + "/" + std::to_string(pid) + "/" + started + "/1-2";
}

std::string thisBoot() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

TEST_F(Sharing, HoldersThatAreNotProvablyAliveLoseTheirHoldsAtTheNextStart) {
    int64_t now = 1000;
    ctx.clock = [&now] { return now; };
    {
        auto f = fresh(testing::topicDecl());
        for (const char* n : {"ONE", "TWO", "THREE", "FOUR"}) ASSERT_EQ(addTopic(*f, n), 0);
    }
    auto a = make(testing::topicDecl());
    ASSERT_EQ(a->open(OpenMode::Shared), 0);
    const std::string me = std::to_string(::getpid());
    // Rows as damage or other programs left them, while the file is open.
    tamper("VELDEMO.DAT",
           "INSERT INTO holds VALUES (1, '" + me + ":1-2', 4294967295, 1000);"          // no process has that id
           "INSERT INTO holds VALUES (2, '" + ownerToken("another-machine", ::getpid(), "1") + "', " + me + ", 1000);"
           "INSERT INTO holds VALUES (3, '" + ownerToken(thisBoot(), ::getpid(), "1") + "', " + me + ", 1000);"
           "INSERT INTO holds VALUES (4, 'damaged', -5, -9223372036854775808);");
    struct Case { int64_t recno; int timeout; int64_t at; int expect; };
    const Case cases[] = {
        {1, 0, 1000, err::RecordNotAvailable},   // not provably ended: it stands for now
        {2, 0, 1000, err::RecordNotAvailable},
        {3, 0, 1000, err::Ok},                   // this machine's id, given to a later process: ended
        {4, 0, 1000, err::RecordNotAvailable},
        {4, 60, 1000, err::Ok},                  // any hold ends at its time-out, however damaged
        {1, 60, 1059, err::RecordNotAvailable},
        {1, 60, 1060, err::Ok},
    };
    for (const Case& c : cases) {
        ctx.holdTimeoutSeconds = c.timeout;
        now = c.at;
        EXPECT_EQ(a->getRecord(c.recno, Hold::Yes), c.expect) << c.recno << " at " << c.at;
    }
    ctx.holdTimeoutSeconds = 0;
    auto b = make(testing::topicDecl());
    ASSERT_EQ(b->open(OpenMode::Shared), 0);
    EXPECT_EQ(b->getRecord(2, Hold::Yes), err::RecordNotAvailable);   // opened while a has it: no start
    ASSERT_EQ(a->close(), 0);
    ASSERT_EQ(b->close(), 0);
    ASSERT_EQ(b->open(OpenMode::Shared), 0);   // nobody else has it open: a start
    EXPECT_EQ(b->getRecord(2, Hold::Yes), 0);
}

}  // namespace
}  // namespace rt
