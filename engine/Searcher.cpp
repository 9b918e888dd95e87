// The search filter and the folder walk of the file searcher.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string_view>

#include "ArchiveAttributes.h"
#include "BackupEngine.h"
#include "BackupJob.h"
#include "BackupSelection.h"
#include "CategorySelection.h"
#include "EngineApp.h"
#include "SearchFilter.h"
#include "Settings.h"
#include "ShellHelper.h"

namespace {

// Pre-order successor that leaves out the items below `node`.
const CategoryNode* NextSibling(const CategoryNode* node, const CategoryNode* top) {
  while (node && node != top) {
    if (node->next) return node->next;
    node = node->parent;
  }
  return nullptr;
}

// The extension items below top, leaving out every unselected item together
// with what lies below it.
void GatherExtensions(const CategoryNode* top, std::wstring& joined) {
  const CategoryNode* node = top->firstChild;
  while (node) {
    if (!node->item.selected) {
      node = NextSibling(node, top);
      continue;
    }
    if (node->item.tag == kCategoryTagExtension) joined += std::wstring(node->item.text) + L":";
    node = node->firstChild ? node->firstChild : NextSibling(node, top);
  }
}

bool ContainsUpper(const wchar_t* path, size_t length, const wchar_t* text) {
  std::wstring copy(path, length);
  CharUpperW(copy.data());
  return copy.find(text) != std::wstring::npos;
}

bool IsRecycleBinPath(const wchar_t* path) {
  if (wcslen(path) < 12) return false;
  return ContainsUpper(path, 12, L":\\RECYCLED\\") || ContainsUpper(path, 12, L":\\RECYCLER\\");
}

bool FilterRecycleBins() {
  static std::atomic<int> cached{-1};
  int value = cached.load();
  if (value < 0) {
    value = GetProductSettingInt(L"USER", L"FilterRecycledBin", 1) != 0 ? 1 : 0;
    cached.store(value);
  }
  return value != 0;
}

constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

CSearchFilter::CSearchFilter() : foundCallback(&OnSearchFileFound) {
  const EngineAppContext* app = GetEngineAppContext();
  if (!app || !app->job) return;
  skipBackupTargets = GetProductSettingInt(L"USER", L"SupportBackupedFlag", 1) != 0;
  if (IsCategoryTask(app->job->GetBackupType())) {
    mode = 0;
  } else {
    mode = 1;
    includeSelected = app->selection ? app->selection->filters.includeMode : 1;
  }
  std::wstring joined = L":";
  if (mode == 0) {
    set = app->categories ? app->categories->GetCurrentCategorySet() : nullptr;
    if (!set || set->categories.empty()) return;
    for (const CategoryTree& tree : set->categories) {
      const CategoryNode* top = tree.Top();
      if (top && top->item.selected) GatherExtensions(top, joined);
    }
  } else {
    if (!app->selection || app->selection->filters.chosenListEmpty) return;
    const CategoryTree& tree =
        includeSelected ? app->selection->filters.includeTree : app->selection->filters.excludeTree;
    for (const CategoryNode* node = tree.Top(); node; node = CategoryTree::NextPreOrder(node)) {
      if (node->item.tag == kCategoryTagExtension) joined += std::wstring(node->item.text) + L":";
    }
  }
  CharUpperW(joined.data());
  if (includeSelected) {
    includeText = joined;
    hasInclude = true;
  } else {
    excludeText = joined;
    hasExclude = true;
  }
}

bool CSearchFilter::Matches(const wchar_t* key, bool chosenListEmpty) const {
  if (mode == 0) return hasInclude && includeText.find(key) != std::wstring::npos;
  if (chosenListEmpty) return true;
  if (includeSelected) return hasInclude && includeText.find(key) != std::wstring::npos;
  return !hasExclude || excludeText.find(key) == std::wstring::npos;
}

short PathHasPrefix(const wchar_t* path, const wchar_t* folder) {
  if (!path || !folder) return -1;
  size_t length = wcslen(folder);
  if (length <= wcslen(path) && ContainsUpper(path, length, folder)) return 0;
  return IsRecycleBinPath(path) ? 0 : -1;
}

int IsFolderSearchable(const wchar_t* path) {
  const EngineAppContext* app = GetEngineAppContext();
  size_t length = wcslen(path);
  if (app && app->selection) {
    for (const std::wstring& root : app->selection->excludedRoots) {
      if (root.size() <= length && ContainsUpper(path, root.size(), root.c_str())) return 0;
    }
  }
  if (FilterRecycleBins() && IsRecycleBinPath(path)) return 0;
  return 1;
}

size_t WriteExtensionKey(const wchar_t* path, wchar_t* key) {
  // The extension as _wsplitpath finds it: from the last dot of the last
  // path component.
  const wchar_t* name = path ? path : L"";
  for (const wchar_t* c = name; *c; ++c) {
    if (*c == L'\\' || *c == L'/' || *c == L':') name = c + 1;
  }
  const wchar_t* dot = wcsrchr(name, L'.');
  const wchar_t* extension = dot ? dot + 1 : L"";
  size_t length = std::min(wcslen(extension), kExtensionKeyChars - 3);
  key[0] = L':';
  wmemcpy(key + 1, extension, length);
  key[length + 1] = L':';
  key[length + 2] = 0;
  // Extensions are nearly always ASCII, which upper-cases the same in every
  // table; anything else goes to the system's mapping.
  bool ascii = true;
  for (size_t i = 1; i <= length; ++i) {
    wchar_t c = key[i];
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    if (c >= L'a' && c <= L'z') key[i] = static_cast<wchar_t>(c - L'a' + L'A');
  }
  if (!ascii) CharUpperBuffW(key, static_cast<DWORD>(length + 2));
  return length + 2;
}

wchar_t* MakeExtensionKey(const wchar_t* path) {
  auto* key = new wchar_t[kExtensionKeyChars];
  WriteExtensionKey(path, key);
  return key;
}

ULONGLONG GetFileSize64(const wchar_t* path) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(path, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries) {
  return ListDirectoryEntries(path, entries, INVALID_FILE_ATTRIBUTES, nullptr);
}

int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries, DWORD pathAttributes,
                         bool* holdsMarker) {
  if (holdsMarker) *holdsMarker = false;
  bool skipProtected = InterlockedCompareExchange(&g_bSkipHiddenSystemFiles, 0, 0) != 0;
  if (skipProtected && wcslen(path) > 3) {
    DWORD attributes = pathAttributes != INVALID_FILE_ATTRIBUTES ? pathAttributes : GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kHiddenSystem) == kHiddenSystem) return 0;
  }
  std::wstring base = path;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((base + L"*.*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                 FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return 0;
  const size_t first = entries.size();
  int count = 0;
  do {
    const wchar_t* name = data.cFileName;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) continue;
    if (holdsMarker && _wcsicmp(name, kBackupMarkerName) == 0) {
      // A backup target: what was listed of it is of no use.
      for (size_t i = first; i < entries.size(); ++i) FreeFoundFileRecord(entries[i].record);
      entries.resize(first);
      *holdsMarker = true;
      FindClose(find);
      return 0;
    }
    bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder) {
      // A junction or link may point back up the tree or at another drive.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    } else if (skipProtected && (data.dwFileAttributes & kHiddenSystem) == kHiddenSystem) {
      continue;
    }
    const size_t nameLength = wcslen(name);
    const size_t length = base.size() + nameLength + (folder ? 1 : 0);
    if (length >= static_cast<size_t>(kFoundPathChars)) continue;
    // The record's buffer is written in place: one copy of the path per entry.
    FoundFileRecord* record = NewFoundFileRecord(nullptr, folder ? kFoundFolder : kFoundFile);
    wmemcpy(record->path, base.data(), base.size());
    wmemcpy(record->path + base.size(), name, nameLength);
    if (folder) record->path[length - 1] = L'\\';
    record->path[length] = 0;
    ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entries.push_back({record, data.dwFileAttributes, size});
    ++count;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return count;
}

int ListDirectory(const wchar_t* path, FoundFileList& entries) {
  std::vector<ListedEntry> listed;
  int count = ListDirectoryEntries(path, listed);
  for (const ListedEntry& entry : listed) entries.push_back(entry.record);
  return count;
}

short OnSearchFileFound(SearchNotice* notice) {
  const EngineAppContext* app = GetEngineAppContext();
  if (app && app->host) app->host->OnEntryFound(notice, 0);
  return 0;
}

namespace {
int SearchFolderListed(CSearchFilter& filter, const wchar_t* folder, DWORD attributes, FoundFileLists& lists);
}  // namespace

int SearchFolder(CSearchFilter& filter, const wchar_t* folder, FoundFileLists& lists) {
  return SearchFolderListed(filter, folder, INVALID_FILE_ATTRIBUTES, lists);
}

namespace {

// SearchFolder of a folder whose attributes its parent's listing gave.
// The marker is looked for in the folder's own listing, which has to be read
// anyway: a folder costs the file system one enumeration.
int SearchFolderListed(CSearchFilter& filter, const wchar_t* folder, DWORD attributes, FoundFileLists& lists) {
  const EngineAppContext* app = GetEngineAppContext();
  if (!app || !app->job || !folder || app->job->IsStopped()) return 0;
  CBackupJob& job = *app->job;
  bool incremental = !job.IsFullBackup();
  bool chosenListEmpty = !app->selection || app->selection->filters.chosenListEmpty;

  std::vector<ListedEntry> entries;
  bool isBackupTarget = false;
  ListDirectoryEntries(folder, entries, attributes, filter.skipBackupTargets ? &isBackupTarget : nullptr);
  if (isBackupTarget) return 0;
  const std::wstring folderText = folder;
  FoundFileList found;
  size_t i = 0;
  for (; i < entries.size() && !job.IsStopped(); ++i) {
    FoundFileRecord* record = entries[i].record;
    if (record->kind == kFoundFolder) {
      bool skip = false;
      if (filter.mode == 0 && filter.set && app->selection) {
        const CBackupSelection& selection = *app->selection;
        skip = (filter.set->programFolderSelected && PathHasPrefix(record->path, selection.programFilesFolder) == 0) ||
               (filter.set->windowsFolderSelected && PathHasPrefix(record->path, selection.windowsFolder) == 0);
        if (!skip && filter.set->libraryFolderSelected) {
          for (const std::wstring& library : selection.libraryFolders)
            skip = skip || PathHasPrefix(record->path, library.c_str()) == 0;
        }
      }
      if (!skip && IsFolderSearchable(record->path))
        SearchFolderListed(filter, record->path, entries[i].attributes, lists);
      FreeFoundFileRecord(record);
      continue;
    }
    wchar_t key[kExtensionKeyChars];
    const size_t keyLength = WriteExtensionKey(record->path, key);
    bool kept = filter.Matches(key, chosenListEmpty);
    if (kept && incremental && IsSourceArchiveBitClear(record->path, entries[i].attributes)) kept = false;
    ULONGLONG size = entries[i].size;  // what FindFirstFileW reports for the path
    if (kept && filter.mode == 1) {
      job.CountFilterFile(size);
    } else if (kept) {
      // In 64 bits: a limit of 4 GiB or more must not wrap to a small one.
      const int limitKB = filter.set ? filter.set->excludeSmallKB : 0;
      const ULONGLONG limit = limitKB > 0 ? static_cast<ULONGLONG>(limitKB) * 1024u : 0;
      if (filter.set && filter.set->excludeSmallSelected && size < limit) {
        kept = false;
      } else {
        std::wstring_view extension(key + 1, keyLength - 2);
        int category = app->categories ? app->categories->CategoryOfExtension(extension) : -1;
        job.CountCategoryFile(category, size);
      }
    }
    if (kept) found.push_back(record);
    SearchNotice notice = {&folderText, 0};
    filter.foundCallback(&notice);
    if (!kept) FreeFoundFileRecord(record);
  }
  for (; i < entries.size(); ++i) FreeFoundFileRecord(entries[i].record);
  if (!found.empty() && !job.IsStopped()) {
    lists.push_back(std::move(found));
  } else {
    for (FoundFileRecord* record : found) FreeFoundFileRecord(record);
  }
  return 1;
}

}  // namespace

int SearchFiles(CSearchFilter& filter, const CategoryDiskEntry& disk, FoundFileLists& lists) {
  fputs("\nBegin searching\n", stdout);
  int result = SearchFolder(filter, disk.root.c_str(), lists);
  const EngineAppContext* app = GetEngineAppContext();
  fputs(app && app->job && app->job->IsStopped() ? "\nStop searching\n" : "\nEnd searching\n", stdout);
  return result;
}
