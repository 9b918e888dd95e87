// The records of the user's schedule list as stored now, for the tests that
// check what the schedule pages wrote.
#pragma once

#include "ScheduleFile.h"

#include <vector>

// Every stored record in the list's order; none when the list cannot be opened.
inline std::vector<ScheduleRecord> StoredSchedules()
{
  CScheduleFile list;
  std::vector<ScheduleRecord> records;
  if (!list.Open())
    return records;
  records.resize(static_cast<size_t>(list.LoadRecords(nullptr, 0)));
  list.LoadRecords(records.data(), static_cast<int>(records.size()));
  return records;
}
