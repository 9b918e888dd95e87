// What the dialogs reach of the application object: its backup selection
// with both category sets, the current category set, and the stores those
// are saved to. Every function does nothing (and answers null or 0) while
// there is no application object. UI thread only.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "BackupSelection.h"
#include "ProfileFile.h"
#include "UiTextIds.h"

CBackupSelection* GetApplicationSelection();
// The application's current category set (by the job's backup type), or null.
CategorySet* GetApplicationCurrentCategorySet();
// 1 for the application's personal set.
int IsPersonalCategorySet(const CategorySet* set);

// Both sets to their stores, quick first; 1 only when both were written.
// Otherwise the user is told over owner which files were not saved and why;
// the sets stay as they are in memory, so a later save can write them.
int SaveApplicationCategorySets(HWND owner);
// One set to its store, told as above.
int SaveCategorySetTold(const CategorySet& set, int personal, HWND owner);

// A message of a store not written: the text (kSettingNotSavedText unless
// given), then each file that was not written and the system's reason.
// AddNotSavedFile adds one file's lines.
void AddNotSavedFile(std::wstring& lines, const std::wstring& path, DWORD error);
void ShowFilesNotSaved(const std::wstring& lines, HWND owner, UINT text = kSettingNotSavedText);
// The same for one file.
void ShowFileNotSaved(const std::wstring& path, DWORD error, HWND owner, UINT text = kSettingNotSavedText);
// The drive settings, size limits and include mode of both sets, in one new
// "MyBackupSetting.ini"; 1 when it is in place, 0 (the old file as it was)
// with the system's code in *error.
int SaveApplicationBackupOptions(DWORD* error = nullptr);
// The keys of "MyBackupSetting.ini" that hold the options of both sets
// (disks, folder options, size limits) and the include mode.
std::vector<ProfileKeyValue> BackupOptionKeys(const CategorySet& quick, const CategorySet& personal, int includeMode);
