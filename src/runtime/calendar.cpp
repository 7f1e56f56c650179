// Day numbers; see calendar.h.
//
// The conversion counts days from 1 March of year 0 of the proleptic
// Gregorian calendar, in 400-year eras of 146097 days, with the year
// starting in March so that the leap day falls at its end.
#include "runtime/calendar.h"

namespace rt {

namespace {

// Days from 1 March 0000 to (y, m, d).
constexpr int64_t daysFromEpoch(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = y / 400;   // y >= 0 for every year converted here
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

CivilDate dateFromEpoch(int64_t z) {
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe + era * 400 + (month <= 2));
    return {year, month, day};
}

constexpr int64_t kAnchor = daysFromEpoch(kFirstYear, 1, 1) - kFirstDay;   // epoch day of day number 0
constexpr int32_t kLastDay = int32_t(daysFromEpoch(kLastYear, 12, 31) - kAnchor);

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(int year, int month, int day) {
    return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= daysInMonth(year, month);
}

int32_t dayNumber(int year, int month, int day) {
    if (!isValidDate(year, month, day)) return 0;
    return int32_t(daysFromEpoch(year, month, day) - kAnchor);
}

CivilDate dateOf(int32_t n) {
    if (n < 1 || n > kLastDay) return {};
    return dateFromEpoch(kAnchor + n);
}

}  // namespace rt
