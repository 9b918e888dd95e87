// The search filter and the folder walk of the file searcher.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string_view>

#include "ArchiveAttributes.h"
#include "BackupJob.h"
#include "BackupSelection.h"
#include "BackupTargetRule.h"
#include "CategorySelection.h"
#include "EngineApp.h"
#include "Files.h"
#include "MirrorPaths.h"
#include "Paths.h"
#include "SearchFilter.h"
#include "Settings.h"
#include "ShellHelper.h"

namespace {

// Pre-order successor that leaves out the items below `node`.
const CategoryNode* NextSibling(const CategoryNode* node, const CategoryNode* top)
{
  while (node && node != top) {
    if (node->next)
      return node->next;
    node = node->parent;
  }
  return nullptr;
}

// The extension items below top, leaving out every unselected item together
// with what lies below it.
void GatherExtensions(const CategoryNode* top, std::wstring& joined)
{
  const CategoryNode* node = top->firstChild;
  while (node) {
    if (!node->item.selected) {
      node = NextSibling(node, top);
      continue;
    }
    if (node->item.tag == kCategoryTagExtension)
      joined += std::wstring(node->item.text) + L":";
    node = node->firstChild ? node->firstChild : NextSibling(node, top);
  }
}

// Whether the upper-cased first `length` characters of the path contain the
// text; asked for every folder, so short prefixes are upper-cased on the stack.
bool ContainsUpper(const wchar_t* path, size_t length, const wchar_t* text)
{
  if (length >= static_cast<size_t>(kFoundPathChars)) {
    std::wstring copy(path, length);
    CharUpperW(copy.data());
    return copy.find(text) != std::wstring::npos;
  }
  wchar_t copy[kFoundPathChars];
  wmemcpy(copy, path, length);
  copy[length] = 0;
  if (length)
    CharUpperBuffW(copy, static_cast<DWORD>(length));
  return wcsstr(copy, text) != nullptr;
}

bool IsRecycleBinPath(const wchar_t* path)
{
  if (wcslen(path) < 12)
    return false;
  return ContainsUpper(path, 12, L":\\RECYCLED\\") || ContainsUpper(path, 12, L":\\RECYCLER\\");
}

bool FilterRecycleBins()
{
  static std::atomic<int> cached{-1};
  int value = cached.load();
  if (value < 0) {
    value = IsProductSettingOn(settings::kFilterRecycledBin) ? 1 : 0;
    cached.store(value);
  }
  return value != 0;
}

}  // namespace

CSearchFilter::CSearchFilter(const ApplicationLinks* links) : app(links), foundCallback(&OnSearchFileFound)
{
  if (!app || !app->job)
    return;
  skipBackupTargets = BackupTargetsAreMarked();
  if (IsCategoryTask(app->job->GetBackupType())) {
    mode = 0;
  } else {
    mode = 1;
    includeSelected = app->selection ? app->selection->filters.includeMode : 1;
  }
  std::wstring joined = L":";
  if (mode == 0) {
    set = app->categories ? app->categories->GetCategorySetOf(app->job->GetBackupType()) : nullptr;
    if (!set || set->categories.empty())
      return;
    for (const CategoryTree& tree : set->categories) {
      const CategoryNode* top = tree.Top();
      if (top && top->item.selected)
        GatherExtensions(top, joined);
    }
  } else {
    if (!app->selection || app->selection->filters.chosenListEmpty)
      return;
    const CategoryTree& tree =
        includeSelected ? app->selection->filters.includeTree : app->selection->filters.excludeTree;
    for (const CategoryNode* node = tree.Top(); node; node = CategoryTree::NextPreOrder(node)) {
      if (node->item.tag == kCategoryTagExtension)
        joined += std::wstring(node->item.text) + L":";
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

bool CSearchFilter::Matches(const wchar_t* key, bool chosenListEmpty) const
{
  if (mode == 0)
    return hasInclude && includeText.find(key) != std::wstring::npos;
  if (chosenListEmpty)
    return true;
  if (includeSelected)
    return hasInclude && includeText.find(key) != std::wstring::npos;
  return !hasExclude || excludeText.find(key) == std::wstring::npos;
}

short PathHasPrefix(const wchar_t* path, const wchar_t* folder)
{
  if (!path || !folder)
    return -1;
  size_t length = wcslen(folder);
  if (length <= wcslen(path) && ContainsUpper(path, length, folder))
    return 0;
  return IsRecycleBinPath(path) ? 0 : -1;
}

int IsFolderSearchable(const ApplicationLinks* app, const wchar_t* path)
{
  size_t length = wcslen(path);
  if (app && app->selection) {
    for (const std::wstring& root : app->selection->excludedRoots) {
      if (root.size() <= length && ContainsUpper(path, root.size(), root.c_str()))
        return 0;
    }
  }
  if (FilterRecycleBins() && IsRecycleBinPath(path))
    return 0;
  return 1;
}

size_t WriteExtensionKey(const wchar_t* path, wchar_t* key)
{
  // The extension as _wsplitpath finds it: from the last dot of the last
  // path component.
  const wchar_t* name = path ? path : L"";
  for (const wchar_t* c = name; *c; ++c) {
    if (*c == L'\\' || *c == L'/' || *c == L':')
      name = c + 1;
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
    if (c >= L'a' && c <= L'z')
      key[i] = static_cast<wchar_t>(c - L'a' + L'A');
  }
  if (!ascii)
    CharUpperBuffW(key, static_cast<DWORD>(length + 2));
  return length + 2;
}

wchar_t* MakeExtensionKey(const wchar_t* path)
{
  auto* key = new wchar_t[kExtensionKeyChars];
  WriteExtensionKey(path, key);
  return key;
}

namespace {

// One folder's listing without a record per entry: the names side by side in
// one buffer, so that a search allocates only the records of the files it keeps.
class FolderListing {
 public:
  struct Entry {
    size_t name;  // offset of the name (NUL-terminated) in the names buffer
    size_t nameLength;
    DWORD attributes;
    ULONGLONG size;
    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  };

  // The entries as ListDirectoryEntries describes them; false when the folder
  // is a backup target (checkMarker) and lists nothing.
  // links, when given, receives the path of every folder link passed over.
  bool Read(const wchar_t* path, DWORD pathAttributes, bool checkMarker, std::vector<std::wstring>* links = nullptr);
  // After Read: whether the folder was passed over as a hidden system folder,
  // or could not be listed at all (an empty folder can).
  bool PassedOverAsProtected() const { return m_protected; }
  bool Unlisted() const { return m_unlisted; }

  size_t Count() const { return m_entries.size(); }
  const Entry& At(size_t i) const { return m_entries[i]; }
  const wchar_t* Name(size_t i) const { return m_names.data() + m_entries[i].name; }
  // The entry's full path (a folder's with a trailing backslash), however
  // long: a file whose path the copy cannot take is still found, so that it
  // is reported as not copied. The caller's string keeps its room from entry
  // to entry.
  void WritePath(size_t i, std::wstring& path) const
  {
    const Entry& entry = m_entries[i];
    path.assign(m_base);
    path.append(Name(i), entry.nameLength);
    if (entry.IsFolder())
      path += L'\\';
  }

 private:
  std::wstring m_base;
  bool m_protected = false;
  bool m_unlisted = false;
  std::vector<wchar_t> m_names;
  std::vector<Entry> m_entries;
};

bool FolderListing::Read(const wchar_t* path, DWORD pathAttributes, bool checkMarker, std::vector<std::wstring>* links)
{
  const bool skipProtected = g_bSkipHiddenSystemFiles.load() != 0;
  if (skipProtected && wcslen(path) > 3) {
    DWORD attributes =
        pathAttributes != INVALID_FILE_ATTRIBUTES ? pathAttributes : GetFileAttributesW(LongPathForm(path).c_str());
    if (IsHiddenSystemFile(attributes)) {
      m_protected = true;
      return true;
    }
  }
  m_base = WithTrailingBackslash(path);
  WIN32_FIND_DATAW data;
  // A folder whose path is too long for the plain form is listed through the
  // long form: what is in it is part of the selection all the same.
  CFindHandle find(FindFirstFileExW(LongPathForm(m_base + L"*.*").c_str(), FindExInfoBasic, &data,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find.IsOpen()) {
    // Only a root lists no "." at all: no entry found is an empty folder.
    const DWORD error = GetLastError();
    m_unlisted = error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES;
    return true;
  }
  do {
    const wchar_t* name = data.cFileName;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
      continue;
    if (checkMarker && _wcsicmp(name, kBackupMarkerName) == 0) {
      // A backup target: what was listed of it is of no use.
      m_entries.clear();
      m_names.clear();
      return false;
    }
    const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder) {
      // A junction or link may point back up the tree or at another drive.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (links)
          links->push_back(m_base + name);
        continue;
      }
    } else if (skipProtected && IsHiddenSystemFile(data.dwFileAttributes)) {
      continue;
    }
    const size_t nameLength = wcslen(name);
    const size_t offset = m_names.size();
    m_names.insert(m_names.end(), name, name + nameLength + 1);
    const ULONGLONG size = EntryFileSize(data);
    m_entries.push_back({offset, nameLength, data.dwFileAttributes, size});
  } while (FindNextFileW(find.Get(), &data));
  return true;
}

}  // namespace

int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries)
{
  return ListDirectoryEntries(path, entries, INVALID_FILE_ATTRIBUTES, nullptr);
}

int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries, DWORD pathAttributes,
                         bool* holdsMarker)
{
  return ListDirectoryEntries(path, entries, pathAttributes, holdsMarker, nullptr);
}

int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries, DWORD pathAttributes,
                         bool* holdsMarker, FolderListingOutcome* outcome)
{
  return ListDirectoryEntries(path, entries, pathAttributes, holdsMarker, outcome, nullptr);
}

int ListDirectoryEntries(const wchar_t* path, std::vector<ListedEntry>& entries, DWORD pathAttributes,
                         bool* holdsMarker, FolderListingOutcome* outcome, std::vector<std::wstring>* folderLinks)
{
  FolderListing listing;
  const bool listed = listing.Read(path, pathAttributes, holdsMarker != nullptr, folderLinks);
  if (holdsMarker)
    *holdsMarker = !listed;
  if (outcome)
    *outcome = !listed                           ? FolderListingOutcome::kBackupTarget
               : listing.Unlisted()              ? FolderListingOutcome::kUnlisted
               : listing.PassedOverAsProtected() ? FolderListingOutcome::kProtected
                                                 : FolderListingOutcome::kListed;
  std::wstring entryPath;
  for (size_t i = 0; i < listing.Count(); ++i) {
    const FolderListing::Entry& entry = listing.At(i);
    listing.WritePath(i, entryPath);
    CFoundFileRecord record(NewFoundFileRecord(entryPath.c_str(), entry.IsFolder() ? kFoundFolder : kFoundFile));
    entries.push_back({record.Get(), entry.attributes, entry.size});
    record.Detach();  // the caller's now
  }
  return static_cast<int>(listing.Count());
}

int ListDirectory(const wchar_t* path, FoundFileList& entries)
{
  std::vector<ListedEntry> listed;
  int count = ListDirectoryEntries(path, listed);
  for (const ListedEntry& entry : listed)
    entries.push_back(entry.record);
  return count;
}

short OnSearchFileFound(SearchNotice* notice)
{
  const ApplicationLinks* app = GetApplicationLinks();
  if (app && app->host)
    app->host->OnEntryFound(notice, 0);
  return 0;
}

namespace {
int SearchFolderListed(CSearchFilter& filter, const wchar_t* folder, DWORD attributes, FoundFileLists& lists);
}  // namespace

int SearchFolder(CSearchFilter& filter, const wchar_t* folder, FoundFileLists& lists)
{
  return SearchFolderListed(filter, folder, INVALID_FILE_ATTRIBUTES, lists);
}

namespace {

// SearchFolder of a folder whose attributes its parent's listing gave.
// The marker is looked for in the folder's own listing, which has to be read
// anyway: a folder costs the file system one enumeration.
int SearchFolderListed(CSearchFilter& filter, const wchar_t* folder, DWORD attributes, FoundFileLists& lists)
{
  const ApplicationLinks* app = filter.app;
  if (!app || !app->job || !folder || app->job->IsStopped())
    return 0;
  CBackupJob& job = *app->job;
  bool incremental = !job.IsFullBackup();
  bool chosenListEmpty = !app->selection || app->selection->filters.chosenListEmpty;

  FolderListing listing;
  if (!listing.Read(folder, attributes, filter.skipBackupTargets))
    return 0;
  const std::wstring folderText = folder;
  FoundFileList found;
  std::wstring pathText;
  for (size_t i = 0; i < listing.Count() && !job.IsStopped(); ++i) {
    const FolderListing::Entry& entry = listing.At(i);
    listing.WritePath(i, pathText);
    const wchar_t* path = pathText.c_str();
    if (entry.IsFolder()) {
      bool skip = false;
      if (filter.mode == 0 && filter.set && app->selection) {
        const CBackupSelection& selection = *app->selection;
        skip = (filter.set->programFolderSelected && PathHasPrefix(path, selection.programFilesFolder) == 0) ||
               (filter.set->windowsFolderSelected && PathHasPrefix(path, selection.windowsFolder) == 0);
        if (!skip && filter.set->libraryFolderSelected) {
          for (const std::wstring& library : selection.libraryFolders)
            skip = skip || PathHasPrefix(path, library.c_str()) == 0;
        }
      }
      if (!skip && IsFolderSearchable(app, path))
        SearchFolderListed(filter, path, entry.attributes, lists);
      continue;
    }
    wchar_t key[kExtensionKeyChars];
    const size_t keyLength = WriteExtensionKey(listing.Name(i), key);
    bool kept = filter.Matches(key, chosenListEmpty);
    if (kept && incremental && IsSourceArchiveBitClear(path, entry.attributes))
      kept = false;
    const ULONGLONG size = entry.size;  // what FindFirstFileW reports for the path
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
    // Only a kept file gets a record of its own.
    if (kept)
      found.push_back(NewFoundFileRecord(path, kFoundFile));
    SearchNotice notice = {&folderText, 0};
    filter.foundCallback(&notice);
  }
  if (!found.empty() && !job.IsStopped()) {
    lists.push_back(std::move(found));
  } else {
    for (FoundFileRecord* record : found)
      FreeFoundFileRecord(record);
  }
  return 1;
}

}  // namespace

int SearchFiles(CSearchFilter& filter, const CategoryDiskEntry& disk, FoundFileLists& lists)
{
  fputs("\nBegin searching\n", stdout);
  int result = SearchFolder(filter, disk.root.c_str(), lists);
  const ApplicationLinks* app = filter.app;
  fputs(app && app->job && app->job->IsStopped() ? "\nStop searching\n" : "\nEnd searching\n", stdout);
  return result;
}
