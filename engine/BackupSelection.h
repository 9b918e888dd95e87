// What a backup selects from besides the job: the two category sets, the
// extension filter lists, the system folders and the roots the search never
// enters. One per process, a member of the application object.
// Built and changed on the UI thread; read by the search thread while it runs.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "CategorySet.h"

// The filter file's two extension lists and the choice between them.
struct SelectionFilters {
  CategoryTree includeTree;  // top item "TOP" with the extension items below it
  CategoryTree excludeTree;
  int includeMode = 1;      // 1: only the include list's extensions; 0: all but the exclude list's
  int chosenListEmpty = 1;  // the list chosen by includeMode holds no extension
};

class CBackupSelection {
 public:
  CBackupSelection();
  CBackupSelection(const CBackupSelection&) = delete;
  CBackupSelection& operator=(const CBackupSelection&) = delete;

  CategorySet quickSet;
  CategorySet personalSet;
  // Include mode, chosen-list-empty flag and the include and exclude trees.
  SelectionFilters filters;
  wchar_t programFilesFolder[MAX_PATH] = {};  // upper case, trailing backslash
  wchar_t windowsFolder[MAX_PATH] = {};       // upper case, trailing backslash
  std::vector<std::wstring> libraryFolders;   // nothing fills it
  std::deque<std::wstring> excludedRoots;     // upper case, trailing backslash

  // Adds a root (made upper case with a trailing backslash).
  void AddExcludedRoot(std::wstring root);
};
