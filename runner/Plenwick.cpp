// The schedule-runner library's exports.
#include <objbase.h>

#include "ScheduleRun.h"

extern "C" int WINAPI SBE_RunSchedule(const wchar_t* commandLine, ScheduleRunCallbacks* block)
{
  // A block from a caller built against another layout is not used.
  if (block && block->size < sizeof(ScheduleRunCallbacks))
    block = nullptr;
  if (block)
    block->result = kScheduleRunFailed;
  ScheduleRunRequest request;
  if (!ParseScheduleRequest(commandLine, request))
    return 0;

  // The callers' threads have COM; a thread of a caller that has not gets it here.
  const HRESULT com = CoInitialize(nullptr);
  CBackupProject project;
  CProjectReader reader;
  int ran = 0;
  if (reader.LoadFile(request.projectFile.c_str(), project, nullptr)) {
    CScheduleRun run(request, project, reader.Document(), block);
    const int result = run.Execute();
    if (block)
      block->result = result;
    ran = 1;
  } else {
    RecordProjectUnread(request);
  }
  if (SUCCEEDED(com))
    CoUninitialize();
  return ran;
}

extern "C" int WINAPI SBE_StopSeen(const wchar_t* stopId) { return RunStopSeen(stopId); }
