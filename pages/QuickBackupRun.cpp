// The run of pages 2 and 4: the checks and the target folder, the copy on the
// page's worker with progress and stop, and the success tail (report, done
// message, backup-set files).
#include "QuickBackupPage.h"

#include "BackupApp.h"
#include "BackupSetRecording.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "PageElements.h"
#include "ProductIdentity.h"
#include "UiText.h"
#include "Reports.h"

namespace {

constexpr UINT kStopQuestionText = 44;
constexpr UINT kDoneText = 65;
constexpr UINT kRunFailedText = 43;

CBackupJob* Job()
{
  CBackupApp* app = GetBackupApp();
  return app ? app->GetJob() : nullptr;
}

int SelectedDiskCount()
{
  CBackupApp* app = GetBackupApp();
  CategorySet* set = app ? app->GetCurrentCategorySet() : nullptr;
  int count = 0;
  if (set)
    for (const CategoryDiskEntry& disk : set->disks)
      count += disk.selected ? 1 : 0;
  return count;
}

}  // namespace

void CQuickBackupPage::ShowProgress(int percent)
{
  percent = CBackupRunWorker::ClampPercent(percent);
  wchar_t text[16];
  swprintf(text, 16, L"%d%%", percent);
  SetPageElementText(m_pageRoot, "view_percent", text);
  SetPageElementText(m_pageRoot, "comb_popup_list1", text);
  SetSkinScrollPos(FindPageElement(m_pageRoot, "hscrl_Progress"), FindPageElement(m_pageRoot, "thumb"), percent,
                   100);
}

void CQuickBackupPage::OnBackup()
{
  CBackupJob* job = Job();
  if (!job || m_worker.IsRunning())
    return;
  StoreInputsInJob();
  const std::wstring destination = GetPageElementText(m_pageRoot, "edit_harddisc_folder", MAX_PATH);
  BackupTargetPlan plan;
  if (!PrepareBackupTarget(destination, job->BackupName(), job->CategoryByteTotal(), plan))
    return;
  job->Destination() = plan.target;

  BackupRunInputs inputs;
  inputs.lists = &job->FoundLists();
  inputs.target = plan.target;
  inputs.comment = job->Comment();
  inputs.totalBytes = job->CategoryByteTotal();
  BackupResultRecord record;
  m_worker.SetProgressWindow(FrameWindow());
  ShowProgress(0);
  SetRunning(1);
  const WORD result = m_worker.RunAndWait(inputs, &record);
  SetRunning(0);

  if (result == kEngineSucceeded) {
    ShowProgress(100);
    FinishSuccessfulRun(record);
    return;
  }
  if (m_worker.WasStopped()) {
    // The engine took back the target folder; the folders made for it go too.
    RemoveCreatedFolders(plan);
    ShowProgress(0);
    return;
  }
  ShowPageMessage(kRunFailedText, kMsgStyleError);
}

void CQuickBackupPage::FinishSuccessfulRun(const BackupResultRecord& result)
{
  BackupResultRecord record = result;
  record.diskCount = SelectedDiskCount();
  WriteBackupReportAndOpen(record);
  {
    COkDialog done(this);
    if (done.Create(kMsgStyleBackupDone)) {
      done.SetTitle(GetWindowNameStr().c_str());
      done.SetText(LoadUiText(kDoneText).c_str());
      done.DoModal();
    }
  }
  CBackupJob* job = Job();
  const bool personal = m_frame && m_frame->GetCurrentPageId() == kPagePersonalBackup;
  BackupSetRecord set = MakeFinishedBackupSetRecord(record, m_worker.GetResultBlock(), job && job->IsFullBackup(),
                                                    personal ? 1 : 0);
  RecordFinishedBackup(set, record.targetFolder);
}

void CQuickBackupPage::OnStop()
{
  if (!m_worker.IsRunning())
    return;
  if (ShowPageMessage(kStopQuestionText, kMsgStyleQuestion) != 1)
    m_worker.RequestStop();
}
