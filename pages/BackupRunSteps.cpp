#include "BackupRunSteps.h"

#include <shlobj.h>

#include "BackupSetRecording.h"
#include "FolderBrowseDialog.h"
#include "GeneralDialog.h"
#include "HelpLinks.h"
#include "PageHandlers.h"
#include "Folders.h"
#include "Reports.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace backup_steps {

namespace {

// Only file-system folders, with an edit box, in the new dialog style.
constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

// A folder in which no probe file can be made cannot take a backup.
class CWritableFolderBrowseDialog : public CFolderBrowseDialog {
 public:
  using CFolderBrowseDialog::CFolderBrowseDialog;
  int IsFolderAcceptable(const wchar_t* path) override { return IsFolderReadOnly(path) ? 0 : 1; }
};

}  // namespace

int ChooseWritableFolder(HWND owner, const std::wstring& current, UINT titleText, std::wstring& chosen)
{
  const std::wstring title = titleText ? LoadUiText(titleText) : std::wstring();
  CWritableFolderBrowseDialog picker(titleText ? title.c_str() : nullptr, current.c_str(), owner, TRUE);
  if (picker.DoModal(kBrowseFlags) != CFolderBrowseDialog::kChosen || picker.GetFolder().empty())
    return 0;
  chosen = picker.GetFolder();
  return 1;
}

int RunPageBackup(CBackupRunWorker& worker, const PageBackupRun& run)
{
  if (worker.IsRunning())
    return 0;
  // Every check of the destination and the name belongs to the target rule
  // behind this step; the free space must exceed what the run will copy.
  BackupTargetPlan plan;
  if (!PrepareBackupTarget(run.owner, run.destination, run.name, run.inputs.totalBytes, plan))
    return 0;
  BackupRunInputs inputs = run.inputs;
  inputs.target = plan.target;
  BackupResultRecord record;
  worker.SetProgressWindow(run.owner);
  const WORD answer = worker.RunAndWait(inputs, &record, run.shown);
  if (run.ended)
    run.ended(answer);
  record.diskCount = run.diskCount >= 0 ? run.diskCount : inputs.lists ? CountFoundDisks(*inputs.lists) : 0;
  return EndRun(run.owner, plan, answer, worker.WasStopped(), record, worker.GetResultBlock(), run.fullBackup,
                run.projectKind);
}

int FinishSuccessfulRun(HWND owner, const std::wstring& target, const BackupResultRecord& result,
                        const EngineResultBlock& block, bool fullBackup, int projectKind)
{
  ReportOutcome report;
  WriteBackupReportAndOpen(result, &report);
  // Files that could not be copied, and a target without its restore program
  // or its marker, are no success to report as one.
  std::wstring shortfall;
  // Files and folders are counted apart, as the report counts them.
  if (result.FailedFileCount() > 0)
    shortfall = FillTextFormat(LoadUiText(kSomeFilesNotCopiedText), {std::to_wstring(result.FailedFileCount())});
  if (!result.failedFolders.empty())
    shortfall += (shortfall.empty() ? L"" : L"\r\n") +
                 FillTextFormat(LoadUiText(kSomeFoldersNotReadText), {std::to_wstring(result.failedFolders.size())});
  for (const std::wstring& line : DescribeTargetShortfall(result.targetShortfall))
    shortfall += (shortfall.empty() ? L"" : L"\r\n") + line;
  if (!shortfall.empty())
    ShowMessageText(shortfall.c_str(), owner, kMsgStyleWarning);
  else
    ShowMessageById(kBackupCompleteText, owner, kMsgStyleBackupDone);
  // The run's outcome first: a report that could not be written or opened is
  // news about the report only.
  ReportIfReportUnopened(owner, report.path, report.written, report.opened, report.error);
  BackupSetRecord record = MakeFinishedBackupSetRecord(result, block, fullBackup, projectKind);
  if (RecordFinishedBackup(record, target.c_str()))
    return 1;
  ShowMessageById(kHistoryRecordNotSavedText, owner, kMsgStyleWarning);
  return 0;
}

int EndRun(HWND owner, BackupTargetPlan& plan, WORD answer, bool stopped, const BackupResultRecord& result,
           const EngineResultBlock& block, bool fullBackup, int projectKind)
{
  if (answer == kEngineSucceeded && !stopped) {
    plan.Release(true);
    FinishSuccessfulRun(owner, plan.target, result, block, fullBackup, projectKind);
    return 1;
  }
  RemoveCreatedFolders(plan);
  // A run that failed by itself is never passed over in silence.
  if (!stopped)
    ShowMessageById(kBackupFailedText, owner, kMsgStyleError);
  return 0;
}

}  // namespace backup_steps
