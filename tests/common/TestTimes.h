// A SYSTEMTIME of a given date and time, for the tests of schedules, names
// and times. The fields not given, the day of the week among them, are 0;
// WithWeekday fills the day of the week in from the date.
#pragma once

#include <windows.h>

namespace testtime {

inline SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int milliseconds = 0)
{
  SYSTEMTIME time = {};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  time.wMilliseconds = static_cast<WORD>(milliseconds);
  return time;
}

// The time with the day of the week of its date; a date that does not exist
// is given back as it is.
inline SYSTEMTIME WithWeekday(SYSTEMTIME time)
{
  FILETIME file;
  SYSTEMTIME dated;
  if (SystemTimeToFileTime(&time, &file) && FileTimeToSystemTime(&file, &dated))
    return dated;
  return time;
}

}  // namespace testtime
