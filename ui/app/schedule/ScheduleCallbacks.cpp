// The callbacks the schedule-only mode hands to the schedule-runner library.
// They run on the worker thread, inside the library's call.
#include "ScheduleRunWnd.h"

int WINAPI ScheduleShouldContinue(const wchar_t*, int, void* context)
{
  if (!context)
    return 1;
  // The library's run asks only once it holds the project itself.
  static_cast<CScheduleRunWnd*>(context)->LeaveProjectToRun();
  // Never waited for: a failed look counts as no stop.
  return static_cast<CScheduleRunWnd*>(context)->StopAsked() ? 0 : 1;
}

int WINAPI ScheduleWait(HANDLE handle, DWORD milliseconds, int pump)
{
  if (pump)
    return WaitPumpingMessages(handle, milliseconds);
  if (!handle)
    return 1;
  // A time-out or a failed wait is no success: the library would go on as if
  // what it waited for had happened.
  return WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0 ? 1 : 0;
}

int WINAPI ScheduleAnswerMessage(UINT, DWORD, void*) { return 1; }
