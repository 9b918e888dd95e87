#include "SelectionCollector.h"
#include "Files.h"
#include "Owners.h"
#include "Paths.h"
#include "Settings.h"
#include "BackupTargetRule.h"

#include <shlwapi.h>

namespace {

// A file-system path that names no folder: a file record that became a tree
// item never holds anything to walk.
bool IsFileSystemFile(const std::wstring& path)
{
  if (path.find(L'\\') == std::wstring::npos || path.find(L"::") != std::wstring::npos)
    return false;
  bool bareServer =
      path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path.find(L'\\', 2) == std::wstring::npos;
  if (bareServer)
    return false;
  // As spelled: "report." beside a folder "report" is a file.
  const DWORD attributes = GetFileAttributesW(VerbatimPathForm(path).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A path on a disk or share (not a shell item such as "::{...}").
bool IsFileSystemFolderPath(const std::wstring& path)
{
  return path.find(L'\\') != std::wstring::npos && path.find(L"::") == std::wstring::npos;
}

uint32_t FoundKindOf(FolderPassOver why)
{
  switch (why) {
    case FolderPassOver::kUnlisted:
      return kFoundUnlistedFolder;
    case FolderPassOver::kProtected:
      return kFoundProtectedFolder;
    case FolderPassOver::kEarlierBackup:
      return kFoundEarlierBackup;
    case FolderPassOver::kEarlierBackupBelow:
      return kFoundEarlierBackupBelow;
    case FolderPassOver::kLinkBelow:
      return kFoundLinkBelow;
  }
  return kFoundUnlistedFolder;
}

bool IsFolderLink(const std::wstring& path)
{
  const DWORD attributes = GetFileAttributesW(VerbatimPathForm(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool HoldsMarker(const std::wstring& path)
{
  std::wstring marker = path;
  EnsureTrailingBackslash(marker, 1);
  marker += kBackupMarkerName;
  const DWORD attributes = GetFileAttributesW(VerbatimPathForm(marker).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int CSelectionCollector::CollectFiles(FoundFileLists& foundLists)
{
  m_filter.CopyLimitsFrom(m_tree);
  m_filter.LoadFilterLists(m_tree.filterLists);
  m_skipMarked = BackupTargetsAreMarked();

  std::vector<FoundFileRecord*> collected;
  collected.reserve(200);
  m_filling = &collected;
  WalkCheckedItems(m_tree.GetRoot());
  m_filling = nullptr;
  foundLists.emplace_back(collected.begin(), collected.end());
  return 1;
}

int CSelectionCollector::WalkCheckedItems(HTREEITEM start)
{
  HTREEITEM item = start;
  while (item) {
    FileSelectionItem* record = m_tree.GetRecord(item);
    int descend = 0;
    if (record && !IsFileSystemFile(record->path) && record->checkState != FCS_UNCHECKED) {
      int result = CollectTreeItem(item);
      if (result == 0)
        return 0;
      descend = result == 1;
    }
    HTREEITEM child = descend ? m_tree.GetChild(item) : nullptr;
    if (child) {
      item = child;
      continue;
    }
    // Move on: the next sibling, else climb; never past the start item.
    for (;;) {
      if (item == start)
        return 1;
      if (HTREEITEM next = m_tree.GetNextSiblingItem(item)) {
        item = next;
        break;
      }
      item = m_tree.GetParentItem(item);
      if (!item || item == start)
        return 1;
    }
  }
  return 1;
}

int CSelectionCollector::CollectTreeItem(HTREEITEM item)
{
  FileSelectionItem* record = m_tree.GetRecord(item);
  if (!record || record->desktopArea)
    return 2;  // the computer's appearance of the same folder is collected
  // The rule of the walk on disk, whatever the tree has shown of it: links
  // and earlier backups below a checked folder are passed over and named; a
  // checked earlier backup itself is not copied.
  if (record->checkState == FCS_CHECKED && IsFileSystemFolderPath(record->path)) {
    HTREEITEM parent = m_tree.GetParentItem(item);
    FileSelectionItem* above = parent ? m_tree.GetRecord(parent) : nullptr;
    const bool belowChecked = above && above->checkState == FCS_CHECKED && IsFileSystemFolderPath(above->path);
    if (m_skipMarked && HoldsMarker(record->path))
      return AppendFolderRecord(record->path, belowChecked ? kFoundEarlierBackupBelow : kFoundEarlierBackup) ? 2 : 0;
    if (belowChecked && IsFolderLink(record->path))
      return AppendFolderRecord(record->path, kFoundLinkBelow) ? 2 : 0;
  }
  if (record->checkState == FCS_NONE && !m_tree.GetChild(item)) {
    bool anyChecked = false;
    for (FileSelectionItem* file : record->files)
      anyChecked = anyChecked || file->checkState == FCS_CHECKED;
    if (!anyChecked)
      return 2;
  }
  return CollectCheckedItem(item) ? 1 : 0;
}

int CSelectionCollector::CollectCheckedItem(HTREEITEM item)
{
  FileSelectionItem* record = m_tree.GetRecord(item);
  if (!record)
    return 1;
  switch (record->checkState.load()) {
    case FCS_CHECKED:
      if (record->files.empty() && !m_tree.GetChild(item))
        return CollectUnexpandedFolder(item);
      return CollectFileRecords(record);
    case FCS_MIXED_UNCHECKED:
    case FCS_MIXED_CHECKED:
      return CollectFileRecords(record);
    default:
      return 1;
  }
}

int CSelectionCollector::CollectUnexpandedFolder(HTREEITEM item)
{
  FileSelectionItem* record = m_tree.GetRecord(item);
  if (!record)
    return 1;
  if (!CollectFileRecords(record))
    return 0;
  return CollectFolderOnDisk(record->path);
}

int CSelectionCollector::CollectFileRecords(FileSelectionItem* folder)
{
  for (FileSelectionItem* file : folder->files) {
    if (file->checkState != FCS_CHECKED)
      continue;
    WIN32_FIND_DATAW entry;
    CFindHandle find(FindFirstFileW(VerbatimPathForm(file->path).c_str(), &entry));
    bool present = find.IsOpen();
    if (present)
      if (!file->sizeKnown && file->size == 0 && present)
        file->size = EntryFileSize(entry);
    if (!m_filter.PassesSizeLimits(file->size))
      continue;
    DWORD attributes = present ? entry.dwFileAttributes : 0;
    if (PassesCollectFilters(file->path.c_str(), attributes) && !AppendFoundFile(file->path.c_str()))
      return 0;
  }
  return 1;
}

int CSelectionCollector::CollectFolderOnDisk(const std::wstring& path)
{
  const auto visit = [this](const FolderWalkEntry& file) {
    if (!m_filter.PassesSizeLimits(file.size) || !PassesCollectFilters(file.path.c_str(), file.attributes))
      return true;
    return AppendFoundFile(file.path.c_str()) != 0;
  };
  // A folder that could not be read, or the checked folder itself passed over
  // by a rule, is not copied; links and earlier backups below it are passed
  // over by rule: the run names each.
  const auto passedOver = [this](const std::wstring& folder, FolderPassOver why) {
    return AppendFolderRecord(folder, FoundKindOf(why)) != 0;
  };
  return WalkFolderOnDisk(path, visit, passedOver);
}

bool CSelectionCollector::PassesCollectFilters(const wchar_t* path, DWORD attributes) const
{
  return PassesArchiveTest(attributes) && PassesExtensionTest(path);
}

bool CSelectionCollector::PassesArchiveTest(DWORD attributes) const { return m_filter.PassesArchiveTest(attributes); }

bool CSelectionCollector::PassesExtensionTest(const wchar_t* path) const
{
  return m_filter.PassesExtensionFilter(path);
}

int CSelectionCollector::AppendFoundFile(const wchar_t* path)
{
  // A path of any length is collected whole: the copy reaches it through
  // its long form.
  return AppendRecord(path, kFoundFile);
}

int CSelectionCollector::AppendFolderRecord(const std::wstring& folder, uint32_t kind)
{
  std::wstring named = folder;
  EnsureTrailingBackslash(named, 1);
  return AppendRecord(named.c_str(), kind);
}

int CSelectionCollector::AppendRecord(const wchar_t* path, uint32_t kind)
{
  if (!m_filling)
    return 0;
  CFoundFileRecord record(NewFoundFileRecord(path, kind));
  if (!record)
    return 0;
  m_filling->push_back(record.Get());
  record.Detach();  // the list's now
  return 1;
}
