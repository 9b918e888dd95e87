// The run's end in the schedule list, which the schedule list page shows.
#include "ScheduleFile.h"
#include "ScheduleRun.h"

int RecordScheduleRun(const wchar_t* key, int result, DWORD waitMs)
{
  if (!key || !key[0])
    return kRunNoSchedule;
  CScheduleFile list;
  const int opened = list.Open(waitMs);
  if (opened < 0)
    return kRunListBusy;
  // A list that stands but cannot be read now (a folder at its name, a read
  // that failed) is not an empty list: its schedule is there, unrecorded.
  if (!opened)
    return kRunNotRecorded;
  xmlNodePtr node = nullptr;
  ScheduleRecord record;
  if (!list.FindNode(key, node) || !list.ReadNode(node, record))
    return kRunNoSchedule;
  GetLocalTime(&record.lastRun);
  record.lastResult = result;
  // In place: a run does not move its schedule to the end of the list.
  if (!list.UpdateNode(node, record) || !list.Save())
    return kRunNotRecorded;
  return kRunRecorded;
}
