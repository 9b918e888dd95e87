// The application's one backup job: the kind of backup being prepared, full
// or incremental, the files found for it with their counts and sizes per
// category, and the search that fills the lists.
//
// Threads: the UI thread sets the type, resets the job, starts the search and
// reads the statistics afterwards; the search thread (Run) writes the lists
// and the statistics while it runs and reaches the main frame through the
// application's search host. Stop, type and the statistics are atomics.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <string>

#include "CategorySet.h"
#include "FoundFiles.h"
#include "WorkerThread.h"

class CSearchFilter;
struct ReportOutcome;

// Posted to the main window by the search: WM_APP+2 (wParam 1, lParam 1) when
// the search thread starts, so that the page empties its scan view; WM_APP+1
// (0, 0) when a search ended without anyone asking it to stop. The main frame
// asks for a stop as soon as it hears that a search has finished, so WM_APP+1
// reaches it only from a search that ended some other way.
constexpr UINT kSearchDoneMessage = WM_APP + 1;
constexpr UINT kSearchStartedMessage = WM_APP + 2;

class CBackupJob : public CWorkerThread, public CategoryCounterSink {
 public:
  CBackupJob();
  // Asks a running search to stop and joins it before the lists go.
  ~CBackupJob() override;
  CBackupJob(const CBackupJob&) = delete;
  CBackupJob& operator=(const CBackupJob&) = delete;

  int GetBackupType() const { return m_backupType.load(); }
  void SetBackupType(int type) { m_backupType.store(static_cast<uint16_t>(type)); }
  bool IsFullBackup() const { return m_fullBackup.load(); }
  void SetFullBackup(bool full) { m_fullBackup.store(full); }
  bool IsStopped() const { return m_stop.load() != 0; }

  // Frees the found files, full backup and stop set, comment and name gone,
  // then the name of today's date in the user's short-date form.
  void Reset();
  // UI thread: runs the search on the job's search thread and waits for it
  // while dispatching the thread's messages (the pages keep painting, their
  // stop buttons work and the messages the search sends them are answered);
  // then posts kSearchDoneMessage to the main window when the stop flag is
  // clear. Returns 1.
  int SearchAndWait();
  // Clears the stop flag and starts the search thread (without waiting):
  // a stop asked at any moment after this call holds. 0 while a thread exists.
  int StartSearch();
  // Sets the stop flag when it is clear (any thread; the search ends at its next entry).
  void RequestStop();
  // The search itself, on the calling thread: clears the stop flag, then
  // searches; returns 1.
  int SearchSources();

  // Statistics.
  uint64_t CategoryByteTotal() const { return m_categoryBytes.load(); }
  uint64_t FilterByteTotal() const { return m_filterBytes.load(); }
  int FileCount() const { return m_fileCount.load(); }
  size_t CategoryCount() const { return m_categoryFiles.size(); }
  int CategoryFileCount(size_t index) const;
  uint64_t CategoryBytes(size_t index) const;
  // Search thread: one matched file.
  void CountFilterFile(uint64_t size);
  void CountCategoryFile(int category, uint64_t size);

  // CategoryCounterSink: the category-set reader keeps one counter pair per category.
  void ResetCategoryCounters() override;
  void AddCategoryCounter() override;
  // UI thread, while no search runs: drops the counters of a deleted
  // category, so that the others stay at their categories' places.
  void RemoveCategoryCounter(size_t index);

  FoundFileLists& FoundLists() { return m_foundLists; }
  std::wstring& BackupName() { return m_backupName; }
  std::wstring& Comment() { return m_comment; }

  // Writes the found files into "FileList.txt" and opens it; the outcome, when
  // asked for, says whether it was written and opened.
  void ShowFileListReport(ReportOutcome* outcome = nullptr);

 protected:
  // The search thread: announces the start to the main window, then searches.
  DWORD Run() override;

 private:
  void ClearFoundLists();
  void ResetStatistics();
  // The search with the stop flag as it stands.
  int Search();

  std::atomic<uint16_t> m_backupType{1};
  std::deque<std::atomic<int32_t>> m_categoryFiles;
  std::deque<std::atomic<uint64_t>> m_categoryByteCounts;
  std::atomic<uint64_t> m_categoryBytes{0};
  std::atomic<int32_t> m_fileCount{0};
  std::atomic<uint64_t> m_filterBytes{0};
  std::atomic<bool> m_fullBackup{true};
  std::atomic<uint8_t> m_stop{1};
  std::wstring m_backupName;
  std::wstring m_comment;
  FoundFileLists m_foundLists;
};

// Today's date in the user's short-date form: the default backup name.
std::wstring MakeDefaultBackupName();
