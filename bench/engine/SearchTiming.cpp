/*
 * Supplies both sides of a search benchmark: a recursive file count that the caller times, and the
 * engine's search, which times itself. The search side builds its job and selection on the stack
 * and registers them application-wide until it returns.
 */
#include "SearchTiming.h"

#include <windows.h>

#include <chrono>

#include "BackupJob.h"
#include "BackupSelection.h"
#include "CategorySelection.h"
#include "EngineApp.h"

namespace benchsearch {

// The plain walk: every entry of every folder, descending into subfolders.
size_t PlainWalk(const std::wstring& folder)
{
  size_t files = 0;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
  // A folder that cannot be listed counts as zero files and the walk goes on.
  if (find == INVALID_HANDLE_VALUE)
    return 0;
  do {
    std::wstring name = data.cFileName;
    // Following these two entries would recurse into the same folder or its parent.
    if (name == L"." || name == L"..")
      continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      files += PlainWalk(folder + L"\\" + name);
    else
      ++files;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return files;
}

// The engine's search of the tree as a quick backup of the extensions DAT and BIN.
double TimeSearch(const std::wstring& source, size_t& found)
{
  CBackupJob job;
  CBackupSelection selection;
  CCategorySelection categories(selection);
  ApplicationLinks links;
  links.job = &job;
  links.selection = &selection;
  links.categories = &categories;
  RegisterApplicationObject(&links);
  job.SetBackupType(kTaskQuick);
  CategoryTree tree;
  CategoryNode* top = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"Data", 0));
  CategoryNode* type = tree.AppendChild(top, MakeCategoryItem(1, kCategoryTagDescription, L"Files", 0));
  tree.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, L"DAT", 0));
  tree.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, L"BIN", 0));
  selection.quickSet.categories.push_back(tree);
  selection.quickSet.disks.push_back({1, source});
  job.AddCategoryCounter();
  categories.RebuildSelection();
  // The clock starts after the selection is built and stops before the files are counted, so
  // neither is timed.
  auto start = std::chrono::steady_clock::now();
  job.SearchSources();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  found = CountFoundFiles(job.FoundLists());
  // The registered links point to locals of this call, so they are withdrawn before those are
  // destroyed.
  RegisterApplicationObject(nullptr);
  return seconds;
}

}  // namespace benchsearch
