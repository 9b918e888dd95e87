/*
 * Works out a schedule's next run: a recurring kind takes today's date with the start's time of
 * day and moves one period on when that is already past. Comparisons and steps of days go through
 * the FILETIME count, which carries over month ends; the monthly step works on the calendar
 * fields, since months differ in length. A run due exactly now is not past.
 */
#include "NextRun.h"

#include <algorithm>

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kSecondsPerWeek = 7 * kSecondsPerDay;

bool ToFileTime(const SYSTEMTIME& time, ULARGE_INTEGER& value)
{
  FILETIME ft;
  if (!SystemTimeToFileTime(&time, &ft))
    return false;
  value.LowPart = ft.dwLowDateTime;
  value.HighPart = ft.dwHighDateTime;
  return true;
}

// The date of day with the time of day of start.
SYSTEMTIME AtTimeOf(const SYSTEMTIME& day, const SYSTEMTIME& start)
{
  SYSTEMTIME result = day;
  result.wHour = start.wHour;
  result.wMinute = start.wMinute;
  result.wSecond = start.wSecond;
  result.wMilliseconds = start.wMilliseconds;
  return result;
}

// 1 when candidate >= now, 0 when before, -1 when either cannot be compared.
int NotBefore(const SYSTEMTIME& candidate, const SYSTEMTIME& now)
{
  ULARGE_INTEGER a, b;
  if (!ToFileTime(candidate, a) || !ToFileTime(now, b))
    return -1;
  return a.QuadPart >= b.QuadPart ? 1 : 0;
}

// A day of month that exists in that month (day 0 is read as 1).
WORD ClampDay(int day, int month, int year)
{
  // Day 30 in February 2024 gives min(30, 29) = 29. A month outside 1 to 12 has 0 days and gives
  // 1.
  return static_cast<WORD>(std::max(1, std::min(day, DaysInMonth(month, year))));
}

}  // namespace

int DaysInMonth(int month, int year)
{
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    default:
      return 0;
  }
}

bool AddSecondsToSystemTime(SYSTEMTIME& time, long long seconds)
{
  ULARGE_INTEGER value;
  if (!ToFileTime(time, value))
    return false;
  // FILETIME counts 100-ns units, 10,000,000 to the second. Negative seconds work as well: the
  // unsigned addition wraps around and so subtracts.
  value.QuadPart += static_cast<unsigned long long>(seconds * 10000000LL);
  FILETIME ft;
  ft.dwLowDateTime = value.LowPart;
  ft.dwHighDateTime = value.HighPart;
  SYSTEMTIME result;
  if (!FileTimeToSystemTime(&ft, &result))
    return false;
  time = result;
  return true;
}

void ComputeNextRun(const SYSTEMTIME& now, const SYSTEMTIME& start, SYSTEMTIME& next, int kind, int weekday)
{
  switch (kind) {
    case kScheduleOnce:
      next = start;
      return;
    case kScheduleDaily: {
      SYSTEMTIME candidate = AtTimeOf(now, start);
      // Only a definite 0 moves the run to tomorrow; -1, for a time that cannot be converted,
      // leaves today's candidate.
      if (NotBefore(candidate, now) == 0)
        AddSecondsToSystemTime(candidate, kSecondsPerDay);
      next = candidate;
      return;
    }
    case kScheduleWeekly: {
      if (weekday < 0 || weekday > 6)
        return;
      // On a Friday (5), weekday 1 gives -4, then 3 days ahead. The same weekday gives 0, and the
      // comparison below chooses between today and a week later.
      int days = weekday - static_cast<int>(now.wDayOfWeek);
      if (days < 0)
        days += 7;
      SYSTEMTIME candidate = AtTimeOf(now, start);
      if (days > 0 && !AddSecondsToSystemTime(candidate, days * kSecondsPerDay)) {
        next = candidate;
        return;
      }
      if (NotBefore(candidate, now) == 0)
        AddSecondsToSystemTime(candidate, kSecondsPerWeek);
      next = candidate;
      return;
    }
    case kScheduleMonthly: {
      SYSTEMTIME candidate = AtTimeOf(now, start);
      candidate.wDay = ClampDay(start.wDay, now.wMonth, now.wYear);
      if (NotBefore(candidate, now) == 0) {
        // With start day 31 and now 31 January 2023, past the start's time, the month becomes 2
        // and the day 28. The clamp starts from start's own day, so a short month does not shorten
        // later ones. From December, month 13 becomes January of the next year.
        int month = now.wMonth + 1;
        int year = now.wYear;
        if (month > 12) {
          month = 1;
          ++year;
        }
        candidate.wYear = static_cast<WORD>(year);
        candidate.wMonth = static_cast<WORD>(month);
        candidate.wDay = ClampDay(start.wDay, month, year);
      }
      // The day of the week of the date built, as the other kinds give it.
      AddSecondsToSystemTime(candidate, 0);
      next = candidate;
      return;
    }
    default:
      return;
  }
}
