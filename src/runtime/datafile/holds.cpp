// Held records; see holds.h.
#include "runtime/datafile/holds.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "binding/error_codes.h"

namespace rt {

namespace {

// The kernel's name for this boot of the machine.
std::string bootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

bool validPid(int64_t pid) { return pid > 0 && pid <= std::numeric_limits<pid_t>::max(); }

// When process `pid` started (clock ticks since boot), if it exists and
// may be looked at.
std::optional<std::string> startTime(int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    // The command name may hold blanks and parentheses: fields are
    // counted from the last ')', which ends it (field 2).
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22) return field;
    return std::nullopt;
}

// An owner token: boot, process id, its start time and a random part
// that tells two openings of one process apart, separated by '/'.
struct Token {
    std::string boot;
    int64_t pid = 0;
    std::string started;
};

std::optional<Token> parseToken(const std::string& owner) {
    std::vector<std::string> parts;
    std::stringstream in(owner);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    if (parts.size() != 4 || parts[0].empty() || parts[2].empty()) return std::nullopt;
    Token t;
    t.boot = parts[0];
    try {
        size_t used = 0;
        t.pid = std::stoll(parts[1], &used);
        if (used != parts[1].size()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    t.started = parts[2];
    return t;
}

}  // namespace

Holds::Holds() : boot_(bootId()) {
    std::random_device rd;
    const int64_t pid = ::getpid();
    owner_ = boot_ + "/" + std::to_string(pid) + "/" + startTime(pid).value_or("") + "/" + std::to_string(rd()) +
             "-" + std::to_string(rd());
}

Holds::Holder Holds::holder(const std::string& owner, int64_t pid) const {
    std::optional<Token> t = parseToken(owner);
    if (boot_.empty() || !t || t->boot != boot_ || t->pid != pid || !validPid(pid)) return Holder::Unknown;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return Holder::Ended;
    std::optional<std::string> started = startTime(pid);
    if (!started) return Holder::Unknown;
    return *started == t->started ? Holder::Alive : Holder::Ended;   // else: the id was given to a later process
}

bool Holds::blocked(sqlite::Connection& c, int64_t recno, int64_t now, int timeoutSeconds) {
    sqlite::Statement s(c, "SELECT owner, pid, since FROM holds WHERE recno = ?1");
    s.bind(1, recno);
    if (!s.step() || s.text(0) == owner_) return false;
    // Compared so that no value a damaged row holds can overflow.
    const bool timedOut = timeoutSeconds > 0 && s.integer(2) <= now - timeoutSeconds;
    if (holder(s.text(0), s.integer(1)) != Holder::Ended && !timedOut) return true;
    sqlite::Statement free(c, "DELETE FROM holds WHERE recno = ?1");
    free.bind(1, recno);
    free.step();
    return false;
}

int Holds::take(sqlite::Connection& c, int64_t recno, int64_t now, int timeoutSeconds) {
    sqlite::Transaction t(c, sync_);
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
    sqlite::Transaction t(c, sync_);
    dropWithin(c);
    t.commit();
    held_ = 0;
}

void Holds::freeUnprovable(sqlite::Connection& c) {
    auto stale = [&] {
        std::vector<int64_t> recnos;
        sqlite::Statement s(c, "SELECT recno, owner, pid FROM holds");
        while (s.step())
            if (holder(s.text(1), s.integer(2)) != Holder::Alive) recnos.push_back(s.integer(0));
        return recnos;
    };
    // Looked at first without the write lock: mostly there is nothing to free.
    if (stale().empty()) return;
    sqlite::Transaction t(c, sync_);
    sqlite::Statement free(c, "DELETE FROM holds WHERE recno = ?1");
    for (int64_t recno : stale()) {   // again inside: a hold may have changed hands meanwhile
        free.bind(1, recno);
        free.step();
        free.reset();
    }
    t.commit();
}

}  // namespace rt
