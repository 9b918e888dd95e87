// A program whose entry is only the schedule-only mode, for the tests and the
// demonstration script: it ends with 0 when the mode ran and with 2 when the
// command line does not ask for a scheduled run.
#include <windows.h>

#include "ScheduleApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
  return RunScheduleAppEntry(instance, commandLine) == kScheduledRunEnded ? 0 : 2;
}
