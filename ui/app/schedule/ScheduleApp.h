// The program's entry into the schedule-only run mode.
#pragma once

#include <windows.h>

// Called first thing by the program's entry with its instance and command
// line. 0 when the command line asked for a scheduled run and that run has
// ended (the program then ends with 0); 1 when the program starts normally.
int RunScheduleAppEntry(HINSTANCE instance, const wchar_t* commandLine);
