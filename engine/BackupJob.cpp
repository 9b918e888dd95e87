#include "BackupJob.h"

#include <cstdio>

#include "CategorySelection.h"
#include "EngineApp.h"
#include "Paths.h"
#include "SearchFilter.h"

CBackupJob::CBackupJob() = default;

CBackupJob::~CBackupJob()
{
  // The search thread uses the lists and the statistics: it has to be gone
  // before they are. At exit nobody waits for its results.
  RequestStop();
  Join();
  ClearFoundLists();
}

namespace {

HWND MainWindow()
{
  const ApplicationLinks* app = GetApplicationLinks();
  return app && app->host ? app->host->GetMainWindow() : nullptr;
}

}  // namespace

DWORD CBackupJob::Run()
{
  if (HWND window = MainWindow())
    PostMessageW(window, kSearchStartedMessage, 1, 1);
  // The stop flag was cleared before this thread started: a stop asked since
  // (by the pages, or by the destructor) must hold.
  Search();
  return 0;
}

int CBackupJob::SearchAndWait()
{
  // A thread left from an earlier start that nobody joined is waited for
  // first; then the flag is cleared before the new thread exists.
  Join();
  StartSearch();
  Join();
  if (!IsStopped()) {
    if (HWND window = MainWindow())
      PostMessageW(window, kSearchDoneMessage, 0, 0);
  }
  return 1;
}

int CBackupJob::StartSearch()
{
  if (ThreadHandle())
    return 0;
  m_stop.store(0);
  return Start();
}

void CBackupJob::ClearFoundLists()
{
  FreeFoundLists(m_foundLists);
  m_foundLists.clear();
}

std::wstring MakeDefaultBackupName()
{
  wchar_t text[MAX_PATH] = L"";
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, MAX_PATH);
  // The name becomes the last folder of the target: a date separator that a
  // file name cannot hold ("12/15/2026") is written as "-".
  for (wchar_t* c = text; *c; ++c) {
    if (IsFileNameForbidden(*c))
      *c = L'-';
  }
  return text;
}

void CBackupJob::Reset()
{
  ClearFoundLists();
  m_fullBackup.store(true);
  m_stop.store(1);
  m_comment.clear();
  m_backupName = MakeDefaultBackupName();
}

void CBackupJob::RequestStop()
{
  uint8_t running = 0;
  m_stop.compare_exchange_strong(running, 1);
}

void CBackupJob::ResetCategoryCounters()
{
  m_categoryFiles.clear();
  m_categoryByteCounts.clear();
}

void CBackupJob::AddCategoryCounter()
{
  m_categoryFiles.emplace_back(0);
  m_categoryByteCounts.emplace_back(0);
}

namespace {

// Atomics cannot move: the later counters take the places one down.
template <class Counters>
void RemoveCounterAt(Counters& counters, size_t index)
{
  if (index >= counters.size())
    return;
  for (size_t i = index; i + 1 < counters.size(); ++i)
    counters[i].store(counters[i + 1].load());
  counters.pop_back();
}

}  // namespace

void CBackupJob::RemoveCategoryCounter(size_t index)
{
  RemoveCounterAt(m_categoryFiles, index);
  RemoveCounterAt(m_categoryByteCounts, index);
}

int CBackupJob::CategoryFileCount(size_t index) const
{
  return index < m_categoryFiles.size() ? m_categoryFiles[index].load() : 0;
}

uint64_t CBackupJob::CategoryBytes(size_t index) const
{
  return index < m_categoryByteCounts.size() ? m_categoryByteCounts[index].load() : 0;
}

void CBackupJob::CountFilterFile(uint64_t size)
{
  m_filterBytes += size;
  ++m_fileCount;
}

void CBackupJob::CountCategoryFile(int category, uint64_t size)
{
  if (category >= 0 && static_cast<size_t>(category) < m_categoryFiles.size()) {
    ++m_categoryFiles[category];
    m_categoryByteCounts[category] += size;
  }
  m_categoryBytes += size;
}

void CBackupJob::ResetStatistics()
{
  for (auto& count : m_categoryFiles)
    count.store(0);
  for (auto& bytes : m_categoryByteCounts)
    bytes.store(0);
  m_categoryBytes.store(0);
  m_filterBytes.store(0);
  m_fileCount.store(0);
}

int CBackupJob::SearchSources()
{
  if (GetApplicationLinks())
    m_stop.store(0);
  return Search();
}

int CBackupJob::Search()
{
  // Every total starts from zero whatever the kind of backup, so that no
  // count of an earlier search of another kind is left over.
  ResetStatistics();
  ClearFoundLists();
  const ApplicationLinks* app = GetApplicationLinks();
  if (!app)
    return 1;
  {
    CSearchFilter filter(app);
    int type = GetBackupType();
    if (IsCategoryTask(type) && app->categories) {
      CategorySet* set = app->categories->GetCategorySetOf(type);
      if (set) {
        for (const CategoryDiskEntry& disk : set->disks) {
          if (IsStopped())
            break;
          if (disk.selected)
            SearchFiles(filter, disk, m_foundLists);
        }
      }
    }
    if (!IsStopped() && app->host)
      app->host->OnSearchFinished();
  }
  return 1;
}
