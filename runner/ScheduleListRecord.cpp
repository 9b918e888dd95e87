// The run's end in the schedule list, which the schedule list page shows.
#include "ScheduleFile.h"
#include "ScheduleRun.h"

int RecordScheduleRun(const wchar_t* key, int result) {
  if (!key || !key[0]) return 0;
  CScheduleFile list;
  if (!list.Open()) return 0;
  xmlNodePtr node = nullptr;
  ScheduleRecord record;
  if (!list.FindNode(key, node) || !list.ReadNode(node, record)) return 0;
  GetLocalTime(&record.lastRun);
  record.lastResult = result;
  // In place: a run does not move its schedule to the end of the list.
  if (!list.UpdateNode(node, record)) return 0;
  return list.Save();
}
