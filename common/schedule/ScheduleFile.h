// The schedule list "BackupSchedule.xml", shared with the monitor program: one
// packed text per schedule, read, edited and saved under the schedule-list
// mutex. A CScheduleFile is made for one operation on the UI thread and
// destroyed after it; it holds the mutex from Open until it is destroyed, so
// that no other process saves between this one's reading and saving.
#pragma once

#include "WorkerThread.h"

#include <libxml/tree.h>

#include "Owners.h"

#include <windows.h>

#include <string>
#include <vector>

constexpr wchar_t kScheduleListMutexName[] = L"{1533E6FB-4D9B-48d7-8342-85209E8C9724}";
constexpr int kScheduleProjectPathChars = 520;
constexpr int kScheduleKeyChars = 260;

struct ScheduleRecord {
  int kind;  // ScheduleKind (NextRun.h)
  SYSTEMTIME start;
  int weekday;  // 0 Sunday to 6 Saturday
  wchar_t projectPath[kScheduleProjectPathChars];
  SYSTEMTIME lastRun;  // written by the schedule runner; read back only
  int enabled;
  wchar_t key[kScheduleKeyChars];  // braced GUID text, unique in the list
  int lastResult;
  std::wstring packedText;

  ScheduleRecord();
};

// Sets the record's packed text from its fields.
void PackScheduleRecord(ScheduleRecord& record);
// Fills the record's fields from a packed text (the packed text is kept too).
void ParseScheduleRecord(const wchar_t* text, ScheduleRecord& record);

// The list file in "Backup Schedule" of the maker's folder in the user's
// application data (the folder is made). 1, or 0 when it cannot be built.
int GetScheduleFilePath(wchar_t* buffer, int capacity);
// The folder of per-schedule run reports, "LOG" beside the list, with no
// trailing backslash. 0 when the path cannot be built.
int GetScheduleLogFolder(wchar_t* buffer);
// The run report of a schedule: its key with ".txt" in the LOG folder. 0 for a
// key that is not a plain file name (a path, a drive, "..").
int GetScheduleLogFilePath(const wchar_t* key, std::wstring& path);
// Puts the schedule folder (the list and its LOG folder) at the given folder,
// without a trailing backslash (tests); null or empty restores the maker's
// folder in the user's application data. Before a second thread reads it.
void SetScheduleFolder(const wchar_t* folder);

class CScheduleFile {
 public:
  CScheduleFile();
  ~CScheduleFile();
  CScheduleFile(const CScheduleFile&) = delete;
  CScheduleFile& operator=(const CScheduleFile&) = delete;

  // Takes the schedule-list mutex (kept until destruction) and reads the list;
  // a missing file is an empty list. 1 when a root element exists afterwards;
  // 0 also for a list that stands but cannot be read now (another program
  // holds it, a lock, a read error): nothing is open then, and Save writes
  // nothing.
  int Open();
  // The same with a bounded wait for the mutex: -1 when it was not had
  // within waitMs milliseconds (nothing read).
  int Open(DWORD waitMs);
  // The kept records (whose project file exists), in list order; with a null
  // array their number.
  int LoadRecords(ScheduleRecord* records, int maximum);
  // Every record, in list order and without packed texts, whether its
  // project file exists or not: for a caller that tests the project files
  // itself, as LoadRecords does (FileExists), while it reads them.
  std::vector<ScheduleRecord> AllRecords() const;
  int GetScheduleByName(const wchar_t* key, ScheduleRecord& record);
  // The first Schedule element whose record has the key (any letter case).
  bool FindNode(const wchar_t* key, xmlNodePtr& node);
  // Replaces the schedule with the record's key, or adds it, at the end.
  int AddSchedule(ScheduleRecord& record);
  int DeleteSchedule(const ScheduleRecord& record);
  // The record of a Schedule element (false when it has no packed text),
  // and the element given the record's packed text where it stands.
  bool ReadNode(xmlNodePtr node, ScheduleRecord& record) const;
  int UpdateNode(xmlNodePtr node, ScheduleRecord& record);
  // Writes the list whole and then tells both windows. 1 only when the file
  // was written. A list read from a damaged file keeps a copy of that file
  // ("BackupSchedule.xml.bad", or "BackupSchedule.xml.<n>.bad" when earlier
  // copies stand) before it is replaced.
  int Save();

  // Whether Open found a file it could only partly read.
  bool WasDamaged() const { return m_damaged; }
  const std::wstring& Path() const { return m_path; }

 private:
  bool Lock(DWORD waitMs = INFINITE);
  void Unlock();
  void CreateRoot();
  void FreeDocument();

  std::wstring m_path;
  CXmlDoc m_document;
  xmlNodePtr m_root = nullptr;
  CNamedMutex m_mutex{kScheduleListMutexName};
  bool m_locked = false;
  bool m_damaged = false;
};
