// Real and virtual clocks; see clocks.h.
#include "platform/core/clocks.h"

#include <cstdio>
#include <ctime>

namespace vpc {

namespace {

// Does the calendar arithmetic behind the clocks and reads the host's time. The real clock pairs a
// local civil start time with a steady-clock origin, and its later readings are microseconds since
// that origin. Text parsing and time addition share the Gregorian month lengths, leap years
// included.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Requires a month from 1 to 12, since it indexes the table directly; parseCivilTime checks the
// month before calling.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

RealClock::RealClock() {
    // The start time is a whole second, so the clock counts from that
    // second rather than from now: the time of day it gives is the host's
    // to the hundredth.
    const auto wall = std::chrono::system_clock::now();
    const auto steady = std::chrono::steady_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(wall);
    auto intoSecond = wall - std::chrono::system_clock::from_time_t(t);
    // to_time_t may round up, leaving a negative remainder; stepping back one second brings it
    // into range.
    if (intoSecond < intoSecond.zero()) {
        --t;
        intoSecond += std::chrono::seconds(1);
    }
    origin_ = steady - std::chrono::duration_cast<std::chrono::steady_clock::duration>(intoSecond);
    std::tm local{};
    localtime_r(&t, &local);
    start_ = CivilTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec};
}

uint64_t RealClock::nowUs() const {
    auto d = std::chrono::steady_clock::now() - origin_;
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

std::optional<CivilTime> parseCivilTime(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    CivilTime c;
    char tail = 0;
    std::string s(text);
    // Exactly six conversions must succeed: a seventh means a character was left over after the
    // seconds.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &c.year, &c.month, &c.day, &c.hour,
                    &c.minute, &c.second, &tail) != 6)
        return std::nullopt;
    // sscanf accepts fields shorter than their width, so the separators are also checked at their
    // fixed positions.
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
    if (c.year < 1801 || c.year > 9999 || c.month < 1 || c.month > 12) return std::nullopt;
    if (c.day < 1 || c.day > daysInMonth(c.year, c.month)) return std::nullopt;
    if (c.hour > 23 || c.minute > 59 || c.second > 59) return std::nullopt;
    return c;
}

CivilTime addMicroseconds(const CivilTime& start, uint64_t us) {
    CivilTime c = start;
    // Counting from midnight of the start day makes the division yield midnights crossed: 23:59:30
    // plus 45 s is 86415 s, so one day and 00:00:15.
    uint64_t secs = us / 1000000 + uint64_t(c.hour) * 3600 + uint64_t(c.minute) * 60 + uint64_t(c.second);
    uint64_t days = secs / 86400;
    secs %= 86400;
    c.hour = int(secs / 3600);
    c.minute = int(secs / 60 % 60);
    c.second = int(secs % 60);
    while (days > 0) {
        int left = daysInMonth(c.year, c.month) - c.day;
        if (days <= uint64_t(left)) {
            c.day += int(days);
            break;
        }
        // The extra day steps onto the first of the next month: 30 January plus 3 days uses 2 to
        // reach 1 February, then 1 more gives 2 February.
        days -= uint64_t(left) + 1;
        c.day = 1;
        if (++c.month > 12) {
            c.month = 1;
            ++c.year;
        }
    }
    return c;
}

}  // namespace vpc
