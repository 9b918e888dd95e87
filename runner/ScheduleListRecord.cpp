// The run's end in the schedule list, which the schedule list page shows.
#include "ScheduleFile.h"
#include "ScheduleRun.h"

int RecordScheduleRun(const wchar_t* key, int result, DWORD waitMs)
{
  if (!key || !key[0])
    return 0;
  CScheduleFile list;
  const int opened = list.Open(waitMs);
  if (opened < 0)
    return -1;
  if (!opened)
    return 0;
  xmlNodePtr node = nullptr;
  ScheduleRecord record;
  if (!list.FindNode(key, node) || !list.ReadNode(node, record))
    return 0;
  GetLocalTime(&record.lastRun);
  record.lastResult = result;
  // In place: a run does not move its schedule to the end of the list.
  if (!list.UpdateNode(node, record))
    return 0;
  return list.Save();
}
