// The road of a backup that a page of the main window runs at once (the
// quick, personal-documents and advanced pages): the target folder
// (BackupTarget.h), the copy on the page's worker, and the end of the run
// (the report, the done message, the backup-set record in the target and in
// the user's history; or the folders the run made taken back); and the one
// folder picker of the pages. Each step tells the user when it cannot be taken.
//
// Threads: UI thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "BackupEngine.h"
#include "BackupProject.h"
#include "BackupRunWorker.h"
#include "BackupTarget.h"

namespace backup_steps {

// The folder picker from the current folder, accepting only folders in which
// a new file can be made; titleText is the UI text of its title, 0 for none.
// 1 with the folder.
int ChooseWritableFolder(HWND owner, const std::wstring& current, UINT titleText, std::wstring& chosen);

// What a page hands the road for one run.
struct PageBackupRun {
  HWND owner = nullptr;      // owns the questions and messages of the run
  std::wstring destination;  // the folder the user chose; the target is made under it
  std::wstring name;         // the backup name, trimmed
  // The engine's inputs; the road fills in the target. The free space must
  // exceed their total.
  BackupRunInputs inputs;
  bool fullBackup = true;
  int projectKind = kProjectQuick;  // BACKUPPROJECT of the record
  // The result record's disk count; -1: the disks the run's files lie on
  // (CountFoundDisks), for a selection of folders and files.
  int diskCount = -1;
  // On the UI thread once the run counts as running, before the engine
  // starts: the page shows its running state (and its Stop).
  std::function<void()> shown;
  // On the UI thread once the worker was joined, before the end of the run
  // is shown: the page shows its idle state; the engine's answer.
  std::function<void(WORD answer)> ended;
};

// The run: the target is prepared (PrepareBackupTarget), the engine runs on
// worker while the UI thread dispatches messages, and EndRun closes it.
// 1 for a successful run; 0 when nothing started, or the run failed or was
// stopped (the page is idle again then too).
int RunPageBackup(CBackupRunWorker& worker, const PageBackupRun& run);

// After a successful run: the report is written and opened, the done message
// shown (or, when files could not be copied, how many: kSomeFilesNotCopiedText,
// and when the target lacks its restore program or its marker, what is
// missing: DescribeTargetShortfall), and the backup-set record written into
// the target and the history.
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
