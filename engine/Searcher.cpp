// The search filter and the folder walk of the file searcher.
#include <atomic>
#include <cstdio>
#include <cwchar>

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

bool HasBackupMarker(const wchar_t* folder) {
  std::wstring path = folder;
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  path += kBackupMarkerName;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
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

bool CSearchFilter::Matches(const std::wstring& key, bool chosenListEmpty) const {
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

wchar_t* MakeExtensionKey(const wchar_t* path) {
  wchar_t ext[_MAX_EXT] = L"";
  _wsplitpath(path, nullptr, nullptr, nullptr, ext);
  auto* key = new wchar_t[MAX_PATH + 1];
  std::wstring text = L":" + std::wstring(ext[0] == L'.' ? ext + 1 : ext) + L":";
  CharUpperW(text.data());
  wcsncpy(key, text.c_str(), MAX_PATH);
  key[MAX_PATH] = 0;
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
  bool skipProtected = InterlockedCompareExchange(&g_bSkipHiddenSystemFiles, 0, 0) != 0;
  if (skipProtected && wcslen(path) > 3) {
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kHiddenSystem) == kHiddenSystem) return 0;
  }
  std::wstring base = path;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((base + L"*.*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                 FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    const wchar_t* name = data.cFileName;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) continue;
    std::wstring full = base + name;
    bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder) {
      // A junction or link may point back up the tree or at another drive.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
      full += L'\\';
    } else if (skipProtected && (data.dwFileAttributes & kHiddenSystem) == kHiddenSystem) {
      continue;
    }
    if (full.size() >= static_cast<size_t>(kFoundPathChars)) continue;
    ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entries.push_back({NewFoundFileRecord(full.c_str(), folder ? kFoundFolder : kFoundFile), data.dwFileAttributes,
                       size});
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

int SearchFolder(CSearchFilter& filter, const wchar_t* folder, FoundFileLists& lists) {
  const EngineAppContext* app = GetEngineAppContext();
  if (!app || !app->job || !folder || app->job->IsStopped()) return 0;
  CBackupJob& job = *app->job;
  if (filter.skipBackupTargets && HasBackupMarker(folder)) return 0;
  bool incremental = !job.IsFullBackup();
  bool chosenListEmpty = !app->selection || app->selection->filters.chosenListEmpty;

  const std::wstring folderText = folder;
  std::vector<ListedEntry> entries;
  ListDirectoryEntries(folder, entries);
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
      if (!skip && IsFolderSearchable(record->path)) SearchFolder(filter, record->path, lists);
      FreeFoundFileRecord(record);
      continue;
    }
    wchar_t* key = MakeExtensionKey(record->path);
    std::wstring keyText = key;
    delete[] key;
    bool kept = filter.Matches(keyText, chosenListEmpty);
    if (kept && incremental && IsSourceArchiveBitClear(record->path, entries[i].attributes)) kept = false;
    ULONGLONG size = entries[i].size;  // what FindFirstFileW reports for the path
    if (kept && filter.mode == 1) {
      job.CountFilterFile(size);
    } else if (kept) {
      uint32_t limit = static_cast<uint32_t>(filter.set ? filter.set->excludeSmallKB : 0) * 1024u;
      if (filter.set && filter.set->excludeSmallSelected && size < limit) {
        kept = false;
      } else {
        std::wstring extension = keyText.substr(1, keyText.size() - 2);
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

int SearchFiles(CSearchFilter& filter, const CategoryDiskEntry& disk, FoundFileLists& lists) {
  fputs("\nBegin searching\n", stdout);
  int result = SearchFolder(filter, disk.root.c_str(), lists);
  const EngineAppContext* app = GetEngineAppContext();
  fputs(app && app->job && app->job->IsStopped() ? "\nStop searching\n" : "\nEnd searching\n", stdout);
  return result;
}
