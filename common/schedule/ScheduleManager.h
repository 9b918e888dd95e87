// The schedule list as the project list view uses it: open, add or replace,
// save and close within one operation, and the next run of a schedule from the
// current local time. UI thread only.
#pragma once

#include "NextRun.h"
#include "ScheduleFile.h"

#include <memory>

// The next run of the schedule after the current local time.
void NextRunFromNow(const ScheduleRecord& record, SYSTEMTIME& next);

class CScheduleManager {
 public:
  CScheduleManager() = default;
  ~CScheduleManager() = default;  // does not save
  CScheduleManager(const CScheduleManager&) = delete;
  CScheduleManager& operator=(const CScheduleManager&) = delete;

  int Open();
  int AddSchedule(ScheduleRecord& record);
  // Saves and releases the list; the result of the save, 0 when not open.
  int Close();
  // 0 when the list is not open.
  int GetNextRunTime(const ScheduleRecord& record, SYSTEMTIME& next);

  CScheduleFile* File() const { return m_file.get(); }

 private:
  std::unique_ptr<CScheduleFile> m_file;
};
