// What the engine reads of the application object's links (AppBinding.h):
// the main frame's side of a search, and the job's backup type and the
// categories files as the published links give them.
#pragma once

#include <windows.h>

#include <string>

#include "AppBinding.h"

struct SearchNotice;

// The main frame's side of a search (called on the search thread).
class ISearchHost {
 public:
  virtual ~ISearchHost() = default;
  virtual HWND GetMainWindow() = 0;
  virtual void OnEntryFound(SearchNotice* notice, int flags) = 0;
  virtual void OnSearchFinished() = 0;
};

// The job's backup type, 0 without an application object or job.
int GetCurrentBackupType();
// The categories file of the quick or personal set; empty without an
// application object or when there is no such file.
std::wstring GetCurrentCategoriesFilePath(bool personal);
