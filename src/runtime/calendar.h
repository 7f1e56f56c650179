// Day numbers: the runtime's dates.
//
// A date is held as a count of days on one scale: day 4 is 1 January
// 1801, each later day one more (so days 1-3 are the last three days of
// 1800, and 0 means "no date").  The Gregorian calendar applies
// throughout.  Dates convert from 1 January 1801 to 31 December 9999;
// anything outside that range, or a day the month does not have
// (30 February), is not a date and gives day number 0.
#pragma once

#include <cstdint>

namespace rt {

struct CivilDate {
    int year = 0, month = 0, day = 0;   // all 0: no date
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

inline constexpr int kFirstYear = 1801;
inline constexpr int kLastYear = 9999;
// The day number of 1 January 1801.
inline constexpr int32_t kFirstDay = 4;

bool isLeapYear(int year);
// Days of `month` (1-12) in `year`; 0 for a month that does not exist.
int daysInMonth(int year, int month);
// Whether (year, month, day) is a date the scale holds.
bool isValidDate(int year, int month, int day);

// The day number of a date, 0 when it is not one (see above).
int32_t dayNumber(int year, int month, int day);
inline int32_t dayNumber(const CivilDate& d) { return dayNumber(d.year, d.month, d.day); }

// The date of day number `n`: from day 1 (29 December 1800) to the day of
// 31 December 9999; outside that, no date (all fields 0).
CivilDate dateOf(int32_t n);

}  // namespace rt
