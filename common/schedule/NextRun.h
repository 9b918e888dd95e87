// When a schedule runs next, from the current local time and the schedule's
// start, kind and weekday.
#pragma once

#include <windows.h>

// Schedule kinds of ScheduleRecord::kind.
enum ScheduleKind : int { kScheduleOnce = 0, kScheduleDaily = 1, kScheduleWeekly = 2, kScheduleMonthly = 3 };

// Fills next. Once: start itself. Daily, weekly (weekday 0 Sunday to 6
// Saturday) and monthly (start's day, the month's last day where it is
// shorter): the first run at start's time of day that is not before now.
// Other kinds, and a weekday outside 0 to 6, leave next untouched.
void ComputeNextRun(const SYSTEMTIME& now, const SYSTEMTIME& start, SYSTEMTIME& next, int kind, int weekday);

// Adds seconds through the FILETIME form, so the day of the week follows.
// false (time untouched) when the time cannot be converted.
bool AddSecondsToSystemTime(SYSTEMTIME& time, long long seconds);

// 28 to 31 for months 1 to 12 of year, 0 for any other month.
int DaysInMonth(int month, int year);
