// Day numbers: the 1801 anchor, leap years of the Gregorian calendar,
// round trips and the dates that are not dates.
#include <gtest/gtest.h>

#include "runtime/calendar.h"

namespace rt {
namespace {

TEST(Calendar, KnownDaysBothWays) {
    struct Case { CivilDate date; int32_t day; };
    const Case cases[] = {
        {{1801, 1, 1}, 4},          {{1801, 2, 28}, 62},        {{1801, 3, 1}, 63},
        {{1804, 2, 29}, 1158},      {{1900, 2, 28}, 36221},     {{1900, 3, 1}, 36222},   // 1900: no leap day
        {{1994, 6, 1}, 70647},      {{2000, 2, 29}, 72746},     {{2000, 3, 1}, 72747},   // 2000: a leap day
        {{2024, 2, 29}, 81512},     {{9999, 12, 31}, 2994626},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dayNumber(c.date), c.day) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(dateOf(c.day), c.date) << c.day;
    }
}

TEST(Calendar, EveryDayRoundTripsAndFollowsTheDayBefore) {
    // Across four centuries (three century years without a leap day).
    CivilDate prev = dateOf(3);
    EXPECT_EQ(prev, (CivilDate{1800, 12, 31}));
    for (int32_t n = 4; n < dayNumber(2201, 1, 1); ++n) {
        const CivilDate d = dateOf(n);
        ASSERT_EQ(dayNumber(d), n);
        const bool nextDay = d.year == prev.year && d.month == prev.month && d.day == prev.day + 1;
        const bool nextMonth = d.day == 1 && prev.day == daysInMonth(prev.year, prev.month) &&
                               ((d.year == prev.year && d.month == prev.month + 1) ||
                                (d.year == prev.year + 1 && d.month == 1 && prev.month == 12));
        ASSERT_TRUE(nextDay || nextMonth) << n;
        prev = d;
    }
}

TEST(Calendar, WhatIsNotADate) {
    struct Case { int y, m, d; };
    const Case notDates[] = {
        {1800, 12, 31}, {1, 1, 1}, {0, 0, 0},         // before 1801
        {1801, 2, 29}, {1900, 2, 29}, {2023, 2, 29},  // no leap day
        {2000, 2, 30}, {2024, 4, 31}, {2024, 1, 32},
        {2024, 0, 1}, {2024, 13, 1}, {2024, 1, 0}, {2024, -1, 5},
        {10000, 1, 1},
    };
    for (const Case& c : notDates) {
        EXPECT_FALSE(isValidDate(c.y, c.m, c.d)) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(dayNumber(c.y, c.m, c.d), 0);
    }
    EXPECT_TRUE(isValidDate(2000, 2, 29));
    // Days 1-3 are the end of 1800; 0 and less, and days after 9999, are none.
    EXPECT_EQ(dateOf(1), (CivilDate{1800, 12, 29}));
    for (int32_t n : {0, -1, -100000, dayNumber(9999, 12, 31) + 1, INT32_MAX}) EXPECT_EQ(dateOf(n), CivilDate{}) << n;
}

}  // namespace
}  // namespace rt
