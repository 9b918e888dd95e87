/*
 * Feeds fixed calendar times to ComputeNextRun and checks the time it gives for once, daily,
 * weekly and monthly schedules, then tests the date helpers DaysInMonth and
 * AddSecondsToSystemTime. Times are built with At, which fills in the weekday, and
 * ComputeNextRun's results are compared as strings made by Text, so a failed check prints two
 * readable dates. The current time is passed in as an argument and the system clock is not read
 * here, so the results do not depend on the day of the run.
 */
#include "NextRun.h"
#include "TestTimes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A local time built by its calendar date; the day of the week is derived.
SYSTEMTIME At(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
  return testtime::WithWeekday(testtime::At(year, month, day, hour, minute, second, ms));
}

// The weekday is part of the text, so a result with the right date but a stale wDayOfWeek still
// fails. Monday 14 December 2026 at five reads "2026-12-14 05:00:00.000 dow1".
std::string Text(const SYSTEMTIME& t)
{
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow%u", t.wYear, t.wMonth, t.wDay, t.wHour,
           t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
  return buffer;
}

struct NextRunCase {
  const char* what;
  int kind;
  // Counts from 0 for Sunday: from Monday 14 December, weekday 0 leads to the 20th. Weekly rows go
  // by this number and not by the weekday of the start date; the row with 3 starts on a Thursday
  // and still expects a Wednesday.
  int weekday;
  // Daily and weekly rows take just the time of day from it, monthly rows also the day, cut to the
  // length of the month reached. The cut is not carried on: day 31 gives 28 February and then 31
  // March.
  SYSTEMTIME start;
  // A run due exactly now is still the next one; one millisecond later a daily schedule moves on
  // to the following day.
  SYSTEMTIME now;
  SYSTEMTIME expected;
};

// 14 December 2026 is a Monday.
const NextRunCase kCases[] = {
    {"once in the past stays as it is", kScheduleOnce, 0, At(2020, 3, 4, 5, 6, 7, 8), At(2026, 12, 14, 6, 0),
     At(2020, 3, 4, 5, 6, 7, 8)},
    {"once in the future", kScheduleOnce, 0, At(2027, 1, 1, 0, 0), At(2026, 12, 14, 6, 0), At(2027, 1, 1, 0, 0)},
    {"daily before its time", kScheduleDaily, 0, At(2026, 1, 1, 5, 0), At(2026, 12, 14, 4, 59), At(2026, 12, 14, 5, 0)},
    {"daily exactly at its time", kScheduleDaily, 0, At(2026, 1, 1, 5, 0), At(2026, 12, 14, 5, 0),
     At(2026, 12, 14, 5, 0)},
    {"daily a millisecond late", kScheduleDaily, 0, At(2026, 1, 1, 5, 0), At(2026, 12, 14, 5, 0, 0, 1),
     At(2026, 12, 15, 5, 0)},
    {"daily across the year end", kScheduleDaily, 0, At(2026, 1, 1, 5, 0), At(2026, 12, 31, 23, 0),
     At(2027, 1, 1, 5, 0)},
    {"daily ignores a future start date", kScheduleDaily, 0, At(2030, 6, 1, 5, 0), At(2026, 12, 14, 4, 0),
     At(2026, 12, 14, 5, 0)},
    {"weekly on its day after its time", kScheduleWeekly, 1, At(2026, 12, 14, 5, 0), At(2026, 12, 14, 6, 0),
     At(2026, 12, 21, 5, 0)},
    {"weekly on its day before its time", kScheduleWeekly, 1, At(2026, 12, 14, 5, 0), At(2026, 12, 14, 4, 0),
     At(2026, 12, 14, 5, 0)},
    {"weekly from the day before", kScheduleWeekly, 1, At(2026, 12, 14, 5, 0), At(2026, 12, 20, 23, 0),
     At(2026, 12, 21, 5, 0)},
    {"weekly on Sunday from Monday", kScheduleWeekly, 0, At(2026, 12, 14, 5, 0), At(2026, 12, 14, 6, 0),
     At(2026, 12, 20, 5, 0)},
    {"weekly across the month end", kScheduleWeekly, 3, At(2026, 1, 1, 8, 0), At(2026, 12, 31, 9, 0),
     At(2027, 1, 6, 8, 0)},
    {"monthly day 31 in February", kScheduleMonthly, 0, At(2026, 1, 31, 5, 0), At(2027, 2, 15, 0, 0),
     At(2027, 2, 28, 5, 0)},
    {"monthly day 31 after February's last", kScheduleMonthly, 0, At(2026, 1, 31, 5, 0), At(2027, 2, 28, 6, 0),
     At(2027, 3, 31, 5, 0)},
    {"monthly day 31 in a leap February", kScheduleMonthly, 0, At(2026, 1, 31, 5, 0), At(2028, 2, 10, 0, 0),
     At(2028, 2, 29, 5, 0)},
    {"monthly day 29 in 2100 February", kScheduleMonthly, 0, At(2026, 1, 29, 5, 0), At(2100, 2, 1, 0, 0),
     At(2100, 2, 28, 5, 0)},
    {"monthly day 31 into April", kScheduleMonthly, 0, At(2026, 1, 31, 5, 0), At(2027, 3, 31, 6, 0),
     At(2027, 4, 30, 5, 0)},
    {"monthly into the next year", kScheduleMonthly, 0, At(2026, 1, 15, 5, 0), At(2026, 12, 20, 0, 0),
     At(2027, 1, 15, 5, 0)},
    {"monthly later this month", kScheduleMonthly, 0, At(2026, 1, 20, 5, 0), At(2026, 12, 14, 0, 0),
     At(2026, 12, 20, 5, 0)},
};

TEST(ComputeNextRun, TableOfSchedules)
{
  for (const NextRunCase& c : kCases) {
    SYSTEMTIME next = {};
    ComputeNextRun(c.now, c.start, next, c.kind, c.weekday);
    EXPECT_EQ(Text(next), Text(c.expected)) << c.what;
  }
}

TEST(ComputeNextRun, UnknownKindsAndWeekdaysLeaveTheResultUntouched)
{
  // A date that no schedule could give from 2026, so a write to the result would show.
  const SYSTEMTIME marker = At(1999, 9, 9, 9, 9);
  const SYSTEMTIME now = At(2026, 12, 14, 6, 0);
  // Weekdays run from 0 to 6, so 7 and -1 lie just outside on both sides.
  const struct {
    int kind;
    int weekday;
  } cases[] = {{4, 0}, {-1, 0}, {kScheduleWeekly, 7}, {kScheduleWeekly, -1}};
  for (const auto& c : cases) {
    SYSTEMTIME next = marker;
    ComputeNextRun(now, now, next, c.kind, c.weekday);
    EXPECT_EQ(Text(next), Text(marker)) << c.kind << " " << c.weekday;
  }
}

TEST(ComputeNextRun, DamagedStartTimeIsClampedIntoTheMonth)
{
  // A stored start with day 0 or a day past any month's end still gives a
  // real date.
  SYSTEMTIME start = At(2026, 1, 1, 5, 0);
  // Day 0 is taken as the 1st. By 14 December that is past, so the next run falls in January.
  start.wDay = 0;
  SYSTEMTIME next = {};
  ComputeNextRun(At(2026, 12, 14, 6, 0), start, next, kScheduleMonthly, 0);
  EXPECT_EQ(Text(next), Text(At(2027, 1, 1, 5, 0)));
  start.wDay = 40;
  ComputeNextRun(At(2026, 11, 1, 0, 0), start, next, kScheduleMonthly, 0);
  EXPECT_EQ(Text(next), Text(At(2026, 11, 30, 5, 0)));
}

TEST(DaysInMonth, CenturiesAndInvalidMonths)
{
  // 1900 is divisible by 100 but not by 400 and so is no leap year, while 2000 is. A month outside
  // 1 to 12 has 0 days.
  const struct {
    int month, year, days;
  } cases[] = {{2, 1900, 28}, {2, 2000, 29},  {2, 2024, 29}, {2, 2027, 28}, {1, 2026, 31},
               {4, 2026, 30}, {12, 2026, 31}, {13, 2026, 0}, {0, 2026, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(AddSecondsToSystemTime, RecomputesTheDayOfTheWeek)
{
  SYSTEMTIME t = At(2026, 12, 31, 23, 59, 59);
  ASSERT_TRUE(AddSecondsToSystemTime(t, 1));
  EXPECT_EQ(Text(t), Text(At(2027, 1, 1, 0, 0)));
  EXPECT_EQ(t.wDayOfWeek, 5);  // a Friday
  SYSTEMTIME bad = {};
  bad.wMonth = 13;
  EXPECT_FALSE(AddSecondsToSystemTime(bad, 1));
}

}  // namespace
