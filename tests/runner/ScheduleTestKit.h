// Helpers of the schedule tests: stored projects as the schedule pages write
// them (a category copy and a category project, or a content project), their
// entries in the user's schedule list, and the command line of a run.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ScheduleFile.h"
#include "uPlenwick.h"

namespace schedtest {

// How long a test waits for a started run's process to end.
constexpr DWORD kProcessEndMs = 120000;
// Lines of a run's log: a run that completed, and a start that was refused
// while the project's run still held it.
constexpr wchar_t kCompleted[] = L"Result:   The backup is complete.\r\n";
constexpr wchar_t kRefusal[] = L"This backup was started while it was still running.";

struct StoredProject {
  std::wstring projectFile;
  std::wstring categoryFile;  // empty for a content project
  std::wstring prjId;         // the running event's name
  std::wstring stopId;        // the stop event's name
  std::wstring key;           // the schedule's key
};

// A quick project that backs up the extensions given (upper case) from the
// drive `disk`, written into folder; full (0) or incremental (2).
StoredProject WriteCategoryProject(const std::wstring& folder, const std::wstring& name, wchar_t disk,
                                   const std::vector<std::wstring>& extensions, int backupType = 0);
// An advanced project whose Content element is `contentXml`.
StoredProject WriteContentProject(const std::wstring& folder, const std::wstring& name, const std::string& contentXml);

// The block a test hands the library: its status callback and context, a
// plain wait and a message callback that answers 1.
ScheduleRunCallbacks CallerBlock(ScheduleStatusCallback status, void* context);

// A new braced GUID text.
std::wstring NewGuidText();

// The switches of a scheduled run, as its starters write them.
std::wstring CommandLineFor(const StoredProject& project, const std::wstring& folder);
// The same without a folder: the run goes to the project's destination.
std::wstring CommandLineWithoutFolder(const StoredProject& project);

// The user's schedule list: removed, one schedule added, one read back.
void RemoveScheduleList();
void AddSchedule(const StoredProject& project);
bool ReadSchedule(const std::wstring& key, ScheduleRecord& record);
// The keys of the list in list order.
std::vector<std::wstring> ScheduleKeys();

// count photos f0.jpg, f1.jpg, ... in folder, of 20000 bytes and up: what a
// category project of "JPG" on the folder's drive backs up.
void WritePhotos(const std::wstring& folder, int count);
// A file of `size` bytes that is quick to make and long to copy (sparse): the
// selection of a run that is to be stopped while it copies.
bool WriteSparseFile(const std::wstring& path, LONGLONG size);

// The log of a schedule's last run as wide text (the file is UTF-16); empty
// when there is none.
std::wstring LogText(const std::wstring& key);

// A manual-reset named event held by the test (as the schedule list holds it).
class NamedEvent {
 public:
  explicit NamedEvent(const std::wstring& name);
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;
  HANDLE Get() const { return m_handle; }
  bool IsSet() const { return WaitForSingleObject(m_handle, 0) == WAIT_OBJECT_0; }

 private:
  HANDLE m_handle;
};

// Holds a project's run lock on a thread of its own, as a run of another
// start holds it, until the holder goes.
class RunLockHolder {
 public:
  explicit RunLockHolder(const std::wstring& stopId);
  ~RunLockHolder();
  RunLockHolder(const RunLockHolder&) = delete;
  RunLockHolder& operator=(const RunLockHolder&) = delete;
  bool Had() const { return m_had; }

 private:
  HANDLE m_held, m_release;
  bool m_had = false;
  std::thread m_thread;
};

// COM for the test's thread (the project documents need it).
class ScopedCom {
 public:
  ScopedCom();
  ~ScopedCom();
};

// The user's backup history ("MyBackup"), which successful runs add to: what
// a case added is removed when the guard goes, so that no later case (the
// main window's "No backup yet") sees it.
class HistoryGuard {
 public:
  HistoryGuard();
  ~HistoryGuard();
  HistoryGuard(const HistoryGuard&) = delete;
  HistoryGuard& operator=(const HistoryGuard&) = delete;

 private:
  std::wstring m_folder;
  std::vector<std::wstring> m_before;
};

// An empty user schedule list, and fresh folders for a case: sources on W:
// (searched whole, so emptied first), stored projects beside them,
// destinations on D:. The list is removed again at the end.
class ScheduleCase : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ScopedCom m_com;
  HistoryGuard m_history;
  std::wstring m_source, m_stores, m_destination;
};

// A schedule case with the library loaded by name as its callers load it.
class LibraryCase : public ScheduleCase {
 protected:
  void SetUp() override;
  void TearDown() override;

  HMODULE m_library = nullptr;
  PFN_SBE_RunSchedule m_run = nullptr;
};

}  // namespace schedtest
