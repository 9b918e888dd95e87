// Finishing a backup target: what goes beside the copies so that the backup
// can be found and restored.
#pragma once

// Finishes a backup target: the marker file, the category file copy, the
// restore kit (per the [USER] settings). 0 when the restore kit could not be
// copied whole, else 1.
int FinishBackupTarget(const wchar_t* categoryFile, const wchar_t* targetFolder);
// Copies the restore kit from the program folder, or from `sourceFolder` when
// given. 0 when a kit file that is there could not be copied (its partial
// copy is removed); 1 otherwise, also when there is no kit.
int CopyRestoreKit(const wchar_t* targetFolder, const wchar_t* sourceFolder = nullptr);

constexpr wchar_t kCategoryCopyName[] = L"TovBackup.diz";
