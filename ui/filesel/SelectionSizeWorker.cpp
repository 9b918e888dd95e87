// The size worker: sums what the tree has checked, with the backup's filters,
// on the tree's own worker thread, and reports to the page by posted messages.
// Runs on the worker thread except StopSizeWorker, OnRecount and the shell
// registration, which run on the UI thread.
#include "FileSelectionTree.h"
#include "FileBrowserListView.h"
#include "Owners.h"
#include "Paths.h"
#include "Settings.h"

namespace {

const uint64_t kProgressStep = 0x100000;  // post progress at most once per MiB of growth
// and at most once in this time: with files of a MiB or more, one a file
// would fill the window's queue, and a click posted behind thousands of
// progress messages waits for all of them.
const DWORD kProgressIntervalMs = 50;

// The shell's change-notification entry points, taken by ordinal.
struct ShellNotifyEntry {
  LPCITEMIDLIST pidl;
  BOOL recursive;
};
using RegisterNotifyFn = ULONG(WINAPI*)(HWND, int, LONG, UINT, int, const ShellNotifyEntry*);
using DeregisterNotifyFn = BOOL(WINAPI*)(ULONG);

}  // namespace

bool CFileSelectionTree::StopRequested() const { return WaitForSingleObject(m_stopEvent.Get(), 0) == WAIT_OBJECT_0; }

void CFileSelectionTree::PostToParent(UINT message)
{
  if (m_parent)
    PostMessageW(m_parent, message, 0, 0);
}

DWORD CFileSelectionTree::Run()
{
  // The filter lists were taken on the UI thread when the count was asked
  // for (OnRecount): the application's filters belong to that thread.
  selectedBytes = 0;
  selectedFiles = 0;
  largestPartialSum = 0;
  anyFilePassed = 0;
  PostToParent(WM_FILESEL_SIZEPROGRESS);
  m_lastProgressTick = GetTickCount();
  uint64_t total = 0;
  m_skipMarked = BackupTargetsAreMarked();
  const HTREEITEM root = GetRoot();
  SumCheckedSizes(root, StepOfItem(root, SelectionStep(), m_skipMarked), total);
  selectedBytes = total;
  countRunning = 0;
  PostToParent(WM_FILESEL_SIZEDONE);
  return 0;
}

void CFileSelectionTree::RaiseLargestPartialSum(uint64_t accumulator)
{
  uint64_t previous = largestPartialSum;
  if (accumulator <= previous)
    return;
  largestPartialSum = accumulator;
  if (accumulator - previous > kProgressStep)
    PostGrowth();
}

bool CFileSelectionTree::PostGrowth()
{
  const DWORD now = GetTickCount();
  if (now - m_lastProgressTick < kProgressIntervalMs)
    return false;
  m_lastProgressTick = now;
  PostToParent(WM_FILESEL_SIZEPROGRESS);
  return true;
}

// What the backup takes below an item, by the one rule of the tree
// (StepOfItem): the items passed over add nothing, however far they were opened.
int CFileSelectionTree::SumCheckedSizes(HTREEITEM item, const SelectionStep& step, uint64_t& accumulator)
{
  if (!step.descends)
    return 1;
  for (HTREEITEM child = GetChild(item); child; child = GetNextSiblingItem(child)) {
    const SelectionStep childStep = StepOfItem(child, step, m_skipMarked);
    uint64_t sub = 0;
    bool ok = SumCheckedSizes(child, childStep, sub) && SumItemSize(child, childStep, sub);
    if (!ok)
      return 0;
    FileSelectionItem* childRecord = GetRecord(child);
    if (childRecord && childRecord->checkState != FCS_UNCHECKED && !childRecord->desktopArea) {
      childRecord->size = sub;
      childRecord->sizeKnown = 1;
      accumulator += sub;
      // Only the root's own sum is visible to the page while a count runs.
      if (item == GetRoot())
        selectedBytes = accumulator;
      RaiseLargestPartialSum(accumulator);
    }
  }
  return 1;
}

int CFileSelectionTree::SumItemSize(HTREEITEM item, const SelectionStep& step, uint64_t& accumulator)
{
  FileSelectionItem* record = GetRecord(item);
  if (!record)
    return 1;
  if (step.walksOnDisk)
    return SumFolderOnDisk(record->path, accumulator) > 0;
  if (!step.countsRecords)
    return 1;
  return SumItemFiles(FilesOf(record), accumulator) > 0;
}

void CFileSelectionTree::CountPassingFile(uint64_t size, uint64_t& accumulator, uint64_t& lastPosted)
{
  ++selectedFiles;
  accumulator += size;
  if (accumulator - lastPosted > kProgressStep && PostGrowth())
    lastPosted = accumulator;
}

std::vector<FileSelectionItem*> CFileSelectionTree::FilesOf(FileSelectionItem* folder) const
{
  std::lock_guard<std::mutex> hold(m_filesLock);
  return std::vector<FileSelectionItem*>(folder->files.begin(), folder->files.end());
}

int CFileSelectionTree::SumItemFiles(const std::vector<FileSelectionItem*>& files, uint64_t& accumulator)
{
  uint64_t lastPosted = accumulator;
  for (FileSelectionItem* file : files) {
    if (file->checkState == FCS_CHECKED) {
      if (!file->sizeKnown) {
        BOOL isFolder = FALSE;
        ULONGLONG size = 0;
        // No entry on disk any more reads as a folder: no size either.
        if (GetItemSize(file->absolutePidl, &isFolder, &size, nullptr) && !isFolder) {
          file->size = size;
          file->sizeKnown = 1;
        }
      }
      // A file whose size cannot be read is left out; the count goes on.
      if (file->sizeKnown) {
        uint64_t size = file->size;
        if (PassesSizeLimits(size) && PassesExtensionFilter(file->path.c_str())) {
          anyFilePassed = 1;
          // The directory entry, as the collector reads it: an entry that is
          // listed as a file but has no attributes of its own (a FIFO) is
          // still taken up by the backup.
          WIN32_FIND_DATAW entry;
          CFindHandle find(FindFirstFileW(VerbatimPathForm(file->path).c_str(), &entry));
          if (find.IsOpen() && PassesArchiveTest(entry.dwFileAttributes))
            CountPassingFile(size, accumulator, lastPosted);
        }
      }
    }
    if (StopRequested())
      return 0;
  }
  return 1;
}

int CFileSelectionTree::SumFolderOnDisk(const std::wstring& path, uint64_t& accumulator)
{
  uint64_t lastPosted = accumulator;
  return WalkFolderOnDisk(path, [&](const FolderWalkEntry& file) {
    if (PassesSizeLimits(file.size) && PassesExtensionFilter(file.path.c_str())) {
      anyFilePassed = 1;
      if (PassesArchiveTest(file.attributes))
        CountPassingFile(file.size, accumulator, lastPosted);
    }
    return !StopRequested();
  });
}

LRESULT CFileSelectionTree::OnRecount(WPARAM restart)
{
  // Messages already queued (clicks in flight) are served before the count starts.
  WaitPumpingMessages(ThreadHandle(), 0);
  if (restart) {
    StopSizeWorker();
    LoadFilterLists(filterLists);
    if (fileList)
      fileList->RefreshRowChecks();
    countRunning = 1;
    if (!Start())
      countRunning = 0;
  }
  return 0;
}

int CFileSelectionTree::StopSizeWorker()
{
  if (m_stopEvent.Get())
    SetEvent(m_stopEvent.Get());
  // The worker's sent tree messages must keep being answered while it ends.
  Join();
  if (m_stopEvent.Get())
    ResetEvent(m_stopEvent.Get());
  return 1;
}

int CFileSelectionTree::RegisterShellNotify()
{
  if (m_notifyId)
    return 1;
  if (!m_shellLibrary) {
    m_shellLibrary.Reset(LoadLibraryW(L"Shell32.dll"));
    if (!m_shellLibrary)
      return 0;
  }
  m_registerNotify = GetProcAddress(m_shellLibrary.Get(), MAKEINTRESOURCEA(2));
  m_deregisterNotify = GetProcAddress(m_shellLibrary.Get(), MAKEINTRESOURCEA(4));
  if (!m_registerNotify || !m_deregisterNotify)
    return 0;
  ShellNotifyEntry entry = {nullptr, TRUE};
  auto registerNotify = reinterpret_cast<RegisterNotifyFn>(m_registerNotify);
  m_notifyId =
      registerNotify(m_hWnd, SHCNRF_InterruptLevel | SHCNRF_ShellLevel, 0x7FFFFFFF, WM_FILESEL_SHELLNOTIFY, 1, &entry);
  return m_notifyId != 0;
}

void CFileSelectionTree::UnregisterShellNotify()
{
  if (m_notifyId && m_deregisterNotify)
    reinterpret_cast<DeregisterNotifyFn>(m_deregisterNotify)(m_notifyId);
  m_notifyId = 0;
}
