// The steps a backup page takes around a run from the main window besides
// the target folder (BackupTarget.h): the folder picker and the end of the
// run (the report, the done message, the backup-set record in the target and
// in the user's history; or the folders the run made taken back). Each step
// tells the user when it cannot be taken.
//
// Threads: UI thread.
#pragma once

#include <windows.h>

#include <string>

#include "BackupEngine.h"
#include "BackupTarget.h"

namespace backup_steps {

// The folder picker with kChooseDestinationTitleText as its title, from the current folder,
// accepting only folders in which a new file can be made. 1 with the folder.
int ChooseWritableFolder(HWND owner, const std::wstring& current, std::wstring& chosen);

// After a successful run: the report is written and opened, the done message
// shown (or, when files could not be copied, how many: kSomeFilesNotCopiedText), and the
// backup-set record written into the target and the history.
// 0, after telling the user, when the record could not be saved.
int FinishSuccessfulRun(HWND owner, const std::wstring& target, const BackupResultRecord& result,
                        const EngineResultBlock& block, bool fullBackup, int projectKind);

// The end of a run into plan's target with the engine's answer: a success
// gets FinishSuccessfulRun; otherwise the engine took back what it copied and
// the folders made for the run go too (a folder that was there before, or
// that is not empty, stays), and a run that failed by itself, not stopped,
// tells the user (kBackupFailedText). 1 for a success.
int EndRun(HWND owner, BackupTargetPlan& plan, WORD answer, bool stopped, const BackupResultRecord& result,
           const EngineResultBlock& block, bool fullBackup, int projectKind);

}  // namespace backup_steps
