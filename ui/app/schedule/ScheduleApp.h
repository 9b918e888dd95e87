// The program's entry into the schedule-only run mode.
#pragma once

#include <windows.h>

// What RunScheduleAppEntry tells the program's entry to do next. The values
// are the entry's own answers: 0, the exit code of a finished scheduled run.
enum ScheduleEntryResult : int {
  // The command line asked for a scheduled run, which has ended: the program ends with 0.
  kScheduledRunEnded = 0,
  // The command line asked for no scheduled run: the program starts normally.
  kStartProgramNormally = 1,
};

// Called first thing by the program's entry with its instance and command line.
ScheduleEntryResult RunScheduleAppEntry(HINSTANCE instance, const wchar_t* commandLine);
