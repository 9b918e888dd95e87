// The schedule-runner library "uPlenwick.dll" and the callback block its
// caller hands over. The caller and the library both use this declaration,
// so the calling convention of every function is the same on both sides.
#pragma once
#include <windows.h>

#include <cstdint>

extern "C" {

// Nonzero to go on, 0 to stop. value is a step-specific number.
typedef int(WINAPI* ScheduleStatusCallback)(const wchar_t* text, int value, void* context);
// Waits for the handle; pump nonzero dispatches the calling thread's messages meanwhile.
typedef int(WINAPI* ScheduleWaitCallback)(HANDLE handle, DWORD milliseconds, int pump);
// Asks the user UI text `textNumber` with a style word; returns the answer.
typedef int(WINAPI* ScheduleMessageCallback)(UINT textNumber, DWORD style, void* context);
// Nonzero to go on, 0 to stop.
typedef int(WINAPI* ScheduleProgressCallback)(int phase, const wchar_t* text, int value1, int value2, int value3,
                                              int value4, void* context);

// The block passed to SBE_RunSchedule. On a 32-bit build it is 32 bytes; here
// the handle, function and context fields are pointer-sized and `size` holds
// sizeof(ScheduleRunCallbacks).
struct ScheduleRunCallbacks {
  uint32_t size;
  HWND owner;
  ScheduleStatusCallback status;
  ScheduleWaitCallback wait;
  ScheduleMessageCallback message;
  ScheduleProgressCallback progress;  // may be null
  void* context;                      // last argument of status, message and progress
  int32_t result;                     // 0 when handed over; set by the library
};

// Runs the schedule the command line names to its end: ScheduleOnly the
// project file, PrjGUID the schedule's key in the schedule list, Folder the
// run's target folder (without it, the project's destination and backup
// name). Returns 1 when the run took place (block->result tells how it
// ended), 0 when the command line or the project could not be used (result
// kScheduleRunFailed, nothing copied; a project file that is there but cannot
// be read is recorded as a failed run of the PrjGUID schedule, with its log).
typedef int(WINAPI* PFN_SBE_RunSchedule)(const wchar_t* commandLine, ScheduleRunCallbacks* block);

// What the library's run in this process has seen of the stop event named
// stopId (a project's StopID): 1 set, 0 not, -1 when no run of the library
// watches that event now. While no stop is seen the answer is a flag read, no
// call into the system: a caller's status answer, asked at every file, uses
// it in place of a look at the event.
typedef int(WINAPI* PFN_SBE_StopSeen)(const wchar_t* stopId);

}  // extern "C"

// Results the library leaves in ScheduleRunCallbacks::result and records as a
// schedule's last result. The schedule list shows 0 as succeeded, 1 as failed
// and any other value as stopped; the run-now page reports 1 as a failure.
enum ScheduleRunResult : int32_t {
  kScheduleRunSucceeded = 0,
  kScheduleRunFailed = 1,
  kScheduleRunStopped = 2,
};
