/*
 * Walks a folder on disk and hands the files it finds to a visitor, and tests single files by
 * size, extension and archive attribute. WalkFolderOnDisk reads the marker setting once and starts
 * WalkFolder, which calls itself for subfolders, while ClassifyFolderEntry decides what is
 * visited, entered or passed over. A visitor that returns false ends the whole walk, and 0 goes
 * back up through every level. The walk does not apply the tests of CSelectionFilter itself. The
 * extension test relies on the lists that LoadFilterLists prepared.
 */
#include "SelectionFilter.h"

#include <cwctype>

#include "Files.h"
#include "FilterStore.h"
#include "Owners.h"
#include "Paths.h"
#include "ShellHelper.h"
#include "Settings.h"
#include "BackupTargetRule.h"

namespace {

// The enumeration of one folder: closes its find handle on every way out.
class FolderWalkState {
 public:
  // The pattern as it is spelled: the plain form would list "Docs" for "Docs.".
  explicit FolderWalkState(const std::wstring& pattern)
      : m_find(FindFirstFileW(VerbatimPathForm(pattern).c_str(), &entry)), m_error(m_find.IsOpen() ? 0 : GetLastError())
  {
  }

  bool Found() const { return m_find.IsOpen(); }
  // Whether the folder could not be listed; only a root lists no "." at all,
  // so no entry found is an empty folder.
  bool Unlisted() const { return !Found() && m_error != ERROR_FILE_NOT_FOUND && m_error != ERROR_NO_MORE_FILES; }
  bool Next() { return FindNextFileW(m_find.Get(), &entry) != FALSE; }

  WIN32_FIND_DATAW entry;

 private:
  // Declared before m_error because members are initialised in this order, and m_error asks m_find
  // whether it opened.
  CFindHandle m_find;
  DWORD m_error;
};

// What one walk holds for all its folders.
struct FolderWalkRules {
  const FolderWalkVisitor& visit;
  // Null when the caller wants no word of what is left out.
  const FolderPassOverVisitor* passedOver;
  bool skipMarked;  // [USER] SupportBackupedFlag, read once a walk
};

// Returns 0 only when a visitor asked to stop; a folder left out or impossible to list still gives
// 1. top is true for the starting folder alone and affects what is reported about it.
int WalkFolder(const std::wstring& path, const FolderWalkRules& rules, bool top)
{
  const FolderWalkVisitor& visit = rules.visit;
  const FolderPassOverVisitor* passedOver = rules.passedOver;
  // An earlier backup is never part of a backup, wherever it lies.
  if (rules.skipMarked && HoldsBackupMarker(path)) {
    if (passedOver && !(*passedOver)(path, top ? FolderPassOver::kEarlierBackup : FolderPassOver::kEarlierBackupBelow))
      return 0;
    return 1;
  }
  // A drive root such as "C:\" has three characters and is exempt, because Windows gives root
  // folders the hidden and system attributes.
  if (g_bSkipHiddenSystemFiles.load() && path.size() > 3) {
    const DWORD attributes = GetFileAttributesW(VerbatimPathForm(path).c_str());
    if (IsHiddenSystemFile(attributes)) {
      if (top && passedOver && !(*passedOver)(path, FolderPassOver::kProtected))
        return 0;
      return 1;
    }
  }
  std::wstring folder = path;
  EnsureTrailingBackslash(folder, 1);
  FolderWalkState walk(folder + L"*.*");
  if (!walk.Found()) {
    if (walk.Unlisted() && passedOver && !(*passedOver)(path, FolderPassOver::kUnlisted))
      return 0;
    return 1;
  }
  // One path buffer for the whole folder: an entry's path is written over the
  // last one, so a walk allocates per folder, not per file.
  std::wstring child;
  // A found name fits in MAX_PATH characters, so for "C:\Docs\" a buffer of 8 + 260 holds every
  // entry without growing.
  child.reserve(folder.size() + MAX_PATH);
  do {
    const WIN32_FIND_DATAW& entry = walk.entry;
    const FolderWalkStep step = ClassifyFolderEntry(entry);
    if (step == FolderWalkStep::kPassOver) {
      // Dot entries and skipped hidden files are passed over silently; only a folder link is
      // reported.
      if (passedOver && IsFolderLinkEntry(entry)) {
        child.assign(folder).append(entry.cFileName);
        if (!(*passedOver)(child, FolderPassOver::kLinkBelow))
          return 0;
      }
      continue;
    }
    child.assign(folder).append(entry.cFileName);
    if (step == FolderWalkStep::kDescend) {
      if (!WalkFolder(child, rules, false))
        return 0;
      continue;
    }
    const uint64_t size = EntryFileSize(entry);
    if (!visit(FolderWalkEntry{child, entry.dwFileAttributes, size}))
      return 0;
  } while (walk.Next());
  return 1;
}

}  // namespace

// The marker has to be a file. A folder of that name does not count, nor does a marker whose
// attributes cannot be read.
bool HoldsBackupMarker(const std::wstring& folder)
{
  std::wstring marker = folder;
  EnsureTrailingBackslash(marker, 1);
  marker += kBackupMarkerName;
  const DWORD attributes = GetFileAttributesW(VerbatimPathForm(marker).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolderLinkPath(const std::wstring& path)
{
  const DWORD attributes = GetFileAttributesW(VerbatimPathForm(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Fills one list at most, the include or the exclude list by mode. Null filters leave both empty,
// and every extension passes. The lists are put in upper case because PassesExtensionFilter
// compares upper-case keys.
void CSelectionFilter::LoadFilterLists(const FilterLists* filters)
{
  includeList.clear();
  excludeList.clear();
  if (filters) {
    if (GetIncludeMode(*filters))
      GetFilterExtensionList(*filters, 1, includeList);
    else
      GetFilterExtensionList(*filters, 0, excludeList);
  }
  hasFilterList = !includeList.empty() || !excludeList.empty();
  CharUpperBuffW(includeList.data(), static_cast<DWORD>(includeList.size()));
  CharUpperBuffW(excludeList.data(), static_cast<DWORD>(excludeList.size()));
}

void CSelectionFilter::CopyLimitsFrom(const CSelectionFilter& other)
{
  minFileSize = other.minFileSize;
  maxFileSize = other.maxFileSize;
  archiveMode = other.archiveMode.load();
}

// Both limits are inclusive: with 100 and 200, sizes 100 and 200 pass, 99 and 201 do not.
bool CSelectionFilter::PassesSizeLimits(uint64_t size) const
{
  if (minFileSize != kNoSizeLimit && size < minFileSize)
    return false;
  if (maxFileSize != kNoSizeLimit && size > maxFileSize)
    return false;
  return true;
}

bool CSelectionFilter::PassesExtensionFilter(const wchar_t* path) const
{
  if (!hasFilterList)
    return true;
  wchar_t extension[_MAX_EXT] = {};
  _wsplitpath_s(path, nullptr, 0, nullptr, 0, nullptr, 0, extension, _MAX_EXT);
  // A file without an extension cannot be in an include list, but no exclude list can name it
  // either.
  if (!extension[0])
    return includeList.empty();
  std::wstring key = extension;
  for (wchar_t& c : key)
    c = towupper(c);
  // The closing dot makes the match whole: ".do" becomes ".DO." and is not found in ".DOC.TXT.",
  // while ".DOC." is.
  key += L'.';
  if (!includeList.empty() && includeList.find(key) == std::wstring::npos)
    return false;
  if (!excludeList.empty() && excludeList.find(key) != std::wstring::npos)
    return false;
  return true;
}

bool CSelectionFilter::PassesArchiveTest(DWORD attributes) const
{
  // Read once, so both comparisons see the same value even if another thread changes the mode.
  const uint32_t mode = archiveMode;
  if (mode != 1 && mode != 2)
    return true;
  return (attributes & FILE_ATTRIBUTE_ARCHIVE) != 0;
}

FolderWalkStep ClassifyFolderEntry(const WIN32_FIND_DATAW& entry)
{
  // These come first because they carry the directory attribute, and entering "." would never end.
  if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0)
    return FolderWalkStep::kPassOver;
  if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? FolderWalkStep::kPassOver
                                                                   : FolderWalkStep::kDescend;
  if (g_bSkipHiddenSystemFiles.load() && IsHiddenSystemFile(entry.dwFileAttributes))
    return FolderWalkStep::kPassOver;
  return FolderWalkStep::kVisit;
}

bool IsFolderLinkEntry(const WIN32_FIND_DATAW& entry)
{
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && wcscmp(entry.cFileName, L".") != 0 &&
         wcscmp(entry.cFileName, L"..") != 0;
}

int WalkFolderOnDisk(const std::wstring& path, const FolderWalkVisitor& visit)
{
  return WalkFolder(path, FolderWalkRules{visit, nullptr, BackupTargetsAreMarked()}, true);
}

// A link given as the starting path is still walked, since only entries inside a folder are tested
// for links. A caller that wants it left out has to ask IsFolderLinkPath first.
int WalkFolderOnDisk(const std::wstring& path, const FolderWalkVisitor& visit, const FolderPassOverVisitor& passedOver)
{
  return WalkFolder(path, FolderWalkRules{visit, &passedOver, BackupTargetsAreMarked()}, true);
}
