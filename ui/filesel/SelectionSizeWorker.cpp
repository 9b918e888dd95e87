// The size worker: sums what the tree has checked, with the backup's filters,
// on the tree's own worker thread, and reports to the page by posted messages.
// Runs on the worker thread except StopSizeWorker, OnRecount and the shell
// registration, which run on the UI thread.
#include "FileSelectionTree.h"

#include <cwctype>

#include "PathUtil.h"

namespace {

const uint64_t kProgressStep = 0x100000;  // post progress at most once per MiB of growth
const DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsHiddenSystem(DWORD attributes)
{
  return (attributes & kHiddenSystem) == kHiddenSystem;
}

// The shell's change-notification entry points, taken by ordinal.
struct ShellNotifyEntry {
  LPCITEMIDLIST pidl;
  BOOL recursive;
};
using RegisterNotifyFn = ULONG(WINAPI*)(HWND, int, LONG, UINT, int, const ShellNotifyEntry*);
using DeregisterNotifyFn = BOOL(WINAPI*)(ULONG);

}  // namespace

bool CFileSelectionTree::PassesSizeLimits(uint64_t size) const
{
  if (minFileSize != kNoSizeLimit && size < minFileSize)
    return false;
  if (maxFileSize != kNoSizeLimit && size > maxFileSize)
    return false;
  return true;
}

bool CFileSelectionTree::PassesExtensionFilter(const wchar_t* path) const
{
  if (!hasFilterList)
    return true;
  wchar_t extension[_MAX_EXT] = {};
  _wsplitpath_s(path, nullptr, 0, nullptr, 0, nullptr, 0, extension, _MAX_EXT);
  if (!extension[0])
    return includeList.empty();
  std::wstring key = extension;
  for (wchar_t& c : key)
    c = towupper(c);
  key += L'.';
  if (!includeList.empty())
    return includeList.find(key) != std::wstring::npos;
  return excludeList.find(key) == std::wstring::npos;
}

bool CFileSelectionTree::PassesArchiveTest(DWORD attributes) const
{
  uint32_t mode = archiveMode;
  if (mode != 1 && mode != 2)
    return true;
  return (attributes & FILE_ATTRIBUTE_ARCHIVE) != 0;
}

bool CFileSelectionTree::StopRequested() const
{
  return WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0;
}

void CFileSelectionTree::PostToParent(UINT message)
{
  if (m_parent)
    PostMessageW(m_parent, message, 0, 0);
}

void CFileSelectionTree::LoadFilterLists()
{
  includeList.clear();
  excludeList.clear();
  if (filterSource) {
    if (filterSource->IncludeMode())
      filterSource->ExtensionList(1, includeList);
    else
      filterSource->ExtensionList(0, excludeList);
  }
  hasFilterList = !includeList.empty() || !excludeList.empty();
  CharUpperBuffW(includeList.data(), static_cast<DWORD>(includeList.size()));
  CharUpperBuffW(excludeList.data(), static_cast<DWORD>(excludeList.size()));
}

uint32_t CFileSelectionTree::Run()
{
  LoadFilterLists();
  selectedBytes = 0;
  selectedFiles = 0;
  largestPartialSum = 0;
  anyFilePassed = 0;
  PostToParent(WM_FILESEL_SIZEPROGRESS);
  uint64_t total = 0;
  SumCheckedSizes(GetRoot(), total);
  selectedBytes = total;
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
    PostToParent(WM_FILESEL_SIZEPROGRESS);
}

int CFileSelectionTree::SumCheckedSizes(HTREEITEM item, uint64_t& accumulator)
{
  FileSelectionItem* record = GetRecord(item);
  if (!record || record->checkState == FCS_UNCHECKED || record->desktopArea)
    return 1;
  for (HTREEITEM child = GetChild(item); child; child = GetNextSiblingItem(child)) {
    uint64_t sub = 0;
    bool ok = SumCheckedSizes(child, sub) && SumItemSize(child, sub);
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

int CFileSelectionTree::SumItemSize(HTREEITEM item, uint64_t& accumulator)
{
  FileSelectionItem* record = GetRecord(item);
  if (!record)
    return 1;
  FileCheckState state = record->checkState;
  if (record->desktopArea || (state != FCS_CHECKED && !IsMixedState(state)))
    return 1;
  if (state == FCS_CHECKED && record->files.empty() && !GetChild(item))
    return SumFolderOnDisk(record->path, accumulator) > 0;
  return SumItemFiles(record, accumulator) > 0;
}

void CFileSelectionTree::CountPassingFile(uint64_t size, uint64_t& accumulator, uint64_t& lastPosted)
{
  ++selectedFiles;
  accumulator += size;
  if (accumulator - lastPosted > kProgressStep) {
    PostToParent(WM_FILESEL_SIZEPROGRESS);
    lastPosted = accumulator;
  }
}

int CFileSelectionTree::SumItemFiles(FileSelectionItem* folder, uint64_t& accumulator)
{
  uint64_t lastPosted = accumulator;
  for (FileSelectionItem* file : folder->files) {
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
          DWORD attributes = GetFileAttributesW(file->path.c_str());
          if (attributes != INVALID_FILE_ATTRIBUTES && PassesArchiveTest(attributes))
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
  if (g_bSkipHiddenSystemFiles && path.size() > 3) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && IsHiddenSystem(attributes))
      return 1;
  }
  uint64_t lastPosted = accumulator;
  std::wstring folder = path;
  EnsureTrailingBackslash(folder, 1);
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE)
    return 1;
  int result = 1;
  do {
    if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0)
      continue;
    const std::wstring child = folder + entry.cFileName;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A junction or mount point leads elsewhere, perhaps back up this tree.
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        continue;
      if (!SumFolderOnDisk(child, accumulator)) {
        result = 0;
        break;
      }
      continue;
    }
    if (!(g_bSkipHiddenSystemFiles && IsHiddenSystem(entry.dwFileAttributes))) {
      uint64_t size = (uint64_t(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
      if (PassesSizeLimits(size) && PassesExtensionFilter(child.c_str())) {
        anyFilePassed = 1;
        if (PassesArchiveTest(entry.dwFileAttributes))
          CountPassingFile(size, accumulator, lastPosted);
      }
    }
    if (StopRequested()) {
      result = 0;
      break;
    }
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return result;
}

LRESULT CFileSelectionTree::OnRecount(WPARAM restart)
{
  // Messages already queued (clicks in flight) are served before the count starts.
  WaitWhileDispatching(GetThreadHandle(), 0);
  if (restart) {
    StopSizeWorker();
    Start();
  }
  return 0;
}

int CFileSelectionTree::StopSizeWorker()
{
  if (m_stopEvent)
    SetEvent(m_stopEvent);
  // The worker's sent tree messages must keep being answered while it ends.
  WaitWhileDispatching(GetThreadHandle(), INFINITE);
  HANDLE thread = TakeThreadHandle();
  if (thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  if (m_stopEvent)
    ResetEvent(m_stopEvent);
  return 1;
}

int CFileSelectionTree::RegisterShellNotify()
{
  if (m_notifyId)
    return 1;
  if (!m_shellLibrary) {
    m_shellLibrary = LoadLibraryW(L"Shell32.dll");
    if (!m_shellLibrary)
      return 0;
  }
  m_registerNotify = GetProcAddress(m_shellLibrary, MAKEINTRESOURCEA(2));
  m_deregisterNotify = GetProcAddress(m_shellLibrary, MAKEINTRESOURCEA(4));
  if (!m_registerNotify || !m_deregisterNotify)
    return 0;
  ShellNotifyEntry entry = {nullptr, TRUE};
  auto registerNotify = reinterpret_cast<RegisterNotifyFn>(m_registerNotify);
  m_notifyId = registerNotify(m_hwnd, SHCNRF_InterruptLevel | SHCNRF_ShellLevel, 0x7FFFFFFF,
                              WM_FILESEL_SHELLNOTIFY, 1, &entry);
  return m_notifyId != 0;
}

void CFileSelectionTree::UnregisterShellNotify()
{
  if (m_notifyId && m_deregisterNotify)
    reinterpret_cast<DeregisterNotifyFn>(m_deregisterNotify)(m_notifyId);
  m_notifyId = 0;
}
