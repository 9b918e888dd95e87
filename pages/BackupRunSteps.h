// The steps a backup page takes around a run from the main window: the
// run's own target folder under the destination, the free-space check, and
// the success tail (the report, the done message, the backup-set record in
// the target and in the user's history). Each step tells the user when it
// cannot be taken.
//
// Threads: UI thread.
#pragma once

#include <windows.h>

#include <string>

#include "BackupEngine.h"

namespace backup_steps {

constexpr UINT kRecordNotSavedText = 4204;

// The run's folder: the destination (made when missing, UI text 35; writable,
// UI text 38) and in it the backup name, or the name with the lowest number
// whose folder holds nothing, which the user confirms (UI text 122). The
// folder is made; 1 with its path (no trailing backslash), else 0.
// The folder picker with UI text 9 as its title, from the current folder,
// accepting only folders in which a new file can be made. 1 with the folder.
int ChooseWritableFolder(HWND owner, const std::wstring& current, std::wstring& chosen);

int PrepareTargetFolder(HWND owner, const std::wstring& destination, const std::wstring& name,
                        std::wstring& target);
// 1 when the destination's drive has room for the bytes; else UI text 61.
int CheckFreeSpace(HWND owner, const std::wstring& destination, ULONGLONG bytes);
// After a successful run: the report is written and opened, the done message
// shown, and the backup-set record written into the target and the history.
// 0, after telling the user, when the record could not be saved.
int FinishSuccessfulRun(HWND owner, const std::wstring& target, const BackupResultRecord& result,
                        const EngineResultBlock& block, bool fullBackup, int projectKind);

}  // namespace backup_steps
