#include "SelectionCollector.h"
#include "Files.h"
#include "Owners.h"
#include "Paths.h"
#include "Settings.h"
#include "BackupTargetRule.h"

#include <shlwapi.h>

namespace {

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
  return CollectTreeItem(start, m_tree.StepOfItem(start, SelectionStep(), m_skipMarked));
}

int CSelectionCollector::CollectTreeItem(HTREEITEM item, const SelectionStep& step)
{
  // The tree's one rule, whatever the tree has shown: links and earlier
  // backups below a folder checked as a whole are passed over and named; a
  // checked earlier backup itself is named as not read.
  if (step.named) {
    FileSelectionItem* record = m_tree.GetRecord(item);
    if (record && !AppendFolderRecord(record->path, FoundKindOf(step.why)))
      return 0;
  }
  if (!CollectCheckedItem(item, step))
    return 0;
  if (!step.descends)
    return 1;
  // Depth first, in the tree's order.
  for (HTREEITEM child = m_tree.GetChild(item); child; child = m_tree.GetNextSiblingItem(child)) {
    if (!CollectTreeItem(child, m_tree.StepOfItem(child, step, m_skipMarked)))
      return 0;
  }
  return 1;
}

int CSelectionCollector::CollectCheckedItem(HTREEITEM item, const SelectionStep& step)
{
  FileSelectionItem* record = m_tree.GetRecord(item);
  if (!record)
    return 1;
  if (step.walksOnDisk)
    return CollectUnexpandedFolder(item);
  return step.countsRecords ? CollectFileRecords(record) : 1;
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
