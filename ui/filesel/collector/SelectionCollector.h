// Collects the files checked in the file-selection tree into one found-file
// list for the advanced backup. The selection page owns the tree and calls
// CollectFiles from the backup worker while the UI thread waits pumping
// messages, so the tree is read through sent messages and does not change.
// The collector filters with its own copy of the tree's limits and of the
// application's lists: the tree's size worker may still be reading the
// tree's lists when a backup starts.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "FileSelectionTree.h"
#include "FoundFiles.h"

class CSelectionCollector {
 public:
  explicit CSelectionCollector(CFileSelectionTree& tree) : m_tree(tree) {}
  CSelectionCollector(const CSelectionCollector&) = delete;
  CSelectionCollector& operator=(const CSelectionCollector&) = delete;

  // Appends one inner list (also when empty) to the found lists; returns 1.
  int CollectFiles(FoundFileLists& foundLists);

  // The start item and what below it the tree's rule takes (StepOfItem);
  // 0 when an append failed.
  int WalkCheckedItems(HTREEITEM start);
  int CollectTreeItem(HTREEITEM item, const SelectionStep& step);
  int CollectCheckedItem(HTREEITEM item, const SelectionStep& step);
  int CollectUnexpandedFolder(HTREEITEM item);
  int CollectFolderOnDisk(const std::wstring& path);
  int CollectFileRecords(FileSelectionItem* folder);
  bool PassesCollectFilters(const wchar_t* path, DWORD attributes) const;
  bool PassesArchiveTest(DWORD attributes) const;
  bool PassesExtensionTest(const wchar_t* path) const;
  // 1 also for a path too long for a record, which is left out.
  int AppendFoundFile(const wchar_t* path);
  // A record of that kind (FoundFiles.h) at the end of the list; 1 when added.
  int AppendRecord(const wchar_t* path, uint32_t kind);
  // A folder record of that kind, its path ending with "\".
  int AppendFolderRecord(const std::wstring& folder, uint32_t kind);

  // The filter of the collection under way (filled by CollectFiles).
  const CSelectionFilter& Filter() const { return m_filter; }

 private:
  CFileSelectionTree& m_tree;
  CSelectionFilter m_filter;
  std::vector<FoundFileRecord*>* m_filling = nullptr;
  bool m_skipMarked = true;  // [USER] SupportBackupedFlag, read once a collection
};
