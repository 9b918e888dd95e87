#include "BackupRunSteps.h"

#include "BackupSetRecording.h"
#include "FolderBrowseDialog.h"
#include "GeneralDialog.h"
#include "PageHandlers.h"
#include "Folders.h"
#include "Reports.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace backup_steps {

namespace {

constexpr UINT kBrowseFlags = 0x51;

class CWritableFolderPicker : public CFolderBrowseDialog {
 public:
  using CFolderBrowseDialog::CFolderBrowseDialog;
  int IsFolderAcceptable(const wchar_t* path) override { return IsFolderReadOnly(path) ? 0 : 1; }
};

}  // namespace

int ChooseWritableFolder(HWND owner, const std::wstring& current, std::wstring& chosen)
{
  const std::wstring title = LoadUiText(kChooseDestinationTitleText);
  CWritableFolderPicker picker(title.c_str(), current.c_str(), owner, TRUE);
  if (picker.DoModal(kBrowseFlags) != CFolderBrowseDialog::kChosen || picker.GetFolder().empty())
    return 0;
  chosen = picker.GetFolder();
  return 1;
}

int FinishSuccessfulRun(HWND owner, const std::wstring& target, const BackupResultRecord& result,
                        const EngineResultBlock& block, bool fullBackup, int projectKind)
{
  WriteBackupReportAndOpen(result);
  // Files that could not be copied are no success to report as one.
  if (result.failed > 0)
    ShowMessageText(FillTextFormat(LoadUiText(kSomeFilesNotCopiedText), {std::to_wstring(result.failed)}).c_str(),
                    owner, kMsgStyleWarning);
  else
    ShowMessageById(kBackupCompleteText, owner, kMsgStyleBackupDone);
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
