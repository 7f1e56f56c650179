// The arithmetic of six-digit date entries (MMDDYY), apart from the
// procedures that read and write them, so it can be checked on its own.
#pragma once

#include <cstdint>

#include "runtime/calendar.h"

namespace framework {

// The four-digit year a two-digit one stands for: the one within 50
// years before and 49 after `thisYear`.
int fullYear(int twoDigits, int thisYear);
// The year of the three around today (last, this, next) whose
// (month, day) lies nearest today; on a tie the later one.
int nearestYear(int month, int day, rt::CivilDate today);
// The day number of an MMDDYY entry (0 when it is no date).
int32_t entryDay(int64_t entry, rt::CivilDate today);
// The MMDDYY entry of a day number (0 for no date).
int64_t dayEntry(int32_t dayNumber);

}  // namespace framework
