// What the dialogs reach of the application object: its backup selection
// with both category sets, the current category set, and the stores those
// are saved to. Every function does nothing (and answers null or 0) while
// there is no application object. UI thread only.
#pragma once

#include "BackupSelection.h"

CBackupSelection* GetApplicationSelection();
// The application's current category set (by the job's backup type), or null.
CategorySet* GetApplicationCurrentCategorySet();
// 1 for the application's personal set.
int IsPersonalCategorySet(const CategorySet* set);

// Both category sets to their stores, quick first; the second's result.
int SaveApplicationCategorySets();
// The drive settings, size limits and include mode of both sets; the include
// mode's result.
int SaveApplicationBackupOptions();
