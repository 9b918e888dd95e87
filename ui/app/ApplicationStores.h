// What the dialogs reach of the application object: its backup selection
// with both category sets, the current category set, and the stores those
// are saved to. Every function does nothing (and answers null or 0) while
// there is no application object. UI thread only.
#pragma once

#include <vector>

#include "BackupSelection.h"
#include "ProfileFile.h"

CBackupSelection* GetApplicationSelection();
// The application's current category set (by the job's backup type), or null.
CategorySet* GetApplicationCurrentCategorySet();
// 1 for the application's personal set.
int IsPersonalCategorySet(const CategorySet* set);

// Both sets to their stores, quick first; 1 only when both were written.
int SaveApplicationCategorySets();
// The drive settings, size limits and include mode of both sets, in one new
// "MyBackupSetting.ini"; 1 when it is in place, 0 (the old file as it was)
// with the system's code in *error.
int SaveApplicationBackupOptions(DWORD* error = nullptr);
// The keys of "MyBackupSetting.ini" that hold the options of both sets
// (disks, folder options, size limits) and the include mode.
std::vector<ProfileKeyValue> BackupOptionKeys(const CategorySet& quick, const CategorySet& personal, int includeMode);
