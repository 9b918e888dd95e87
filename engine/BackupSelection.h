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
#include "FilterStore.h"

class CBackupSelection {
 public:
  CBackupSelection();
  CBackupSelection(const CBackupSelection&) = delete;
  CBackupSelection& operator=(const CBackupSelection&) = delete;

  CategorySet quickSet;
  CategorySet personalSet;
  // The extension filters of the advanced backup, as LoadFiltersIntoSettings
  // reads them from the filter file.
  FilterLists filters;
  wchar_t programFilesFolder[MAX_PATH] = {};  // upper case, trailing backslash
  wchar_t windowsFolder[MAX_PATH] = {};       // upper case, trailing backslash
  std::vector<std::wstring> libraryFolders;   // nothing fills it
  std::deque<std::wstring> excludedRoots;     // upper case, trailing backslash

  // Adds a root (made upper case with a trailing backslash).
  void AddExcludedRoot(std::wstring root);
};
