/*
 * Keeps one list file for one operation: Open makes it and reads the list, Close saves and
 * destroys it, which lets go of the list mutex. Between them the object stays held even when
 * reading failed.
 */
#include "ScheduleManager.h"

#include <new>

int CScheduleManager::Open()
{
  if (!m_file) {
    m_file.reset(new (std::nothrow) CScheduleFile());
    if (!m_file)
      return 0;
  }
  return m_file->Open();
}

int CScheduleManager::AddSchedule(ScheduleRecord& record) { return m_file ? m_file->AddSchedule(record) : 0; }

int CScheduleManager::Close()
{
  if (!m_file)
    return 0;
  const int saved = m_file->Save();
  m_file.reset();
  return saved;
}

int CScheduleManager::GetNextRunTime(const ScheduleRecord& record, SYSTEMTIME& next)
{
  if (!m_file)
    return 0;
  NextRunFromNow(record, next);
  return 1;
}

void NextRunFromNow(const ScheduleRecord& record, SYSTEMTIME& next)
{
  SYSTEMTIME now;
  GetLocalTime(&now);
  ComputeNextRun(now, record.start, next, record.kind, record.weekday);
}
