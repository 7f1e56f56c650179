// Held records; see holds.h.
#include "runtime/datafile/holds.h"

#include <cerrno>
#include <csignal>
#include <random>
#include <unistd.h>

#include "binding/error_codes.h"

namespace rt {

namespace {

bool processAlive(int64_t pid) {
    if (pid <= 0) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

Holds::Holds() {
    std::random_device rd;
    owner_ = std::to_string(::getpid()) + ":" + std::to_string(rd()) + "-" + std::to_string(rd());
}

bool Holds::blocked(sqlite::Connection& c, int64_t recno, int64_t now, int timeoutSeconds) {
    sqlite::Statement s(c, "SELECT owner, pid, since FROM holds WHERE recno = ?1");
    s.bind(1, recno);
    if (!s.step() || s.text(0) == owner_) return false;
    const bool timedOut = timeoutSeconds > 0 && now - s.integer(2) >= timeoutSeconds;
    if (processAlive(s.integer(1)) && !timedOut) return true;
    sqlite::Statement free(c, "DELETE FROM holds WHERE recno = ?1");
    free.bind(1, recno);
    free.step();
    return false;
}

int Holds::take(sqlite::Connection& c, int64_t recno, int64_t now, int timeoutSeconds) {
    sqlite::Transaction t(c);
    if (blocked(c, recno, now, timeoutSeconds)) return bind::err::RecordNotAvailable;
    dropWithin(c);
    sqlite::Statement s(c, "INSERT OR REPLACE INTO holds(recno, owner, pid, since) VALUES (?1, ?2, ?3, ?4)");
    s.bind(1, recno).bindText(2, owner_).bind(3, ::getpid()).bind(4, now);
    s.step();
    t.commit();
    held_ = recno;
    return bind::err::Ok;
}

void Holds::dropWithin(sqlite::Connection& c) {
    if (held_ == 0) return;
    sqlite::Statement s(c, "DELETE FROM holds WHERE owner = ?1");
    s.bindText(1, owner_);
    s.step();
}

void Holds::release(sqlite::Connection& c) {
    if (held_ == 0) return;
    sqlite::Transaction t(c);
    dropWithin(c);
    t.commit();
    held_ = 0;
}

}  // namespace rt
