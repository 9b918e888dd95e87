// The program's entry into the schedule-only run mode.
#pragma once

#include <windows.h>

// The two answers of RunScheduleAppEntry: the scheduled run has ended (the
// program then ends with 0), or the program starts normally.
constexpr int kScheduledRunEnded = 0;
constexpr int kNoScheduledRun = 1;

// Called first thing by the program's entry with its instance and command
// line: kScheduledRunEnded when the command line asked for a scheduled run
// and that run has ended; kNoScheduledRun when the program starts normally.
int RunScheduleAppEntry(HINSTANCE instance, const wchar_t* commandLine);
