// The run of pages 2 and 4: the checks and the target folder, the copy on the
// page's worker with progress and stop, and the end of the run.
#include "QuickBackupPage.h"

#include "BackupApp.h"
#include "BackupRunSteps.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "PageElements.h"
#include "UiTextIds.h"

namespace {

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
  SetSkinScrollPos(FindPageElement(m_pageRoot, "hscrl_Progress"), FindPageElement(m_pageRoot, "thumb"), percent, 100);
}

void CQuickBackupPage::OnBackup()
{
  CBackupJob* job = GetBackupAppJob();
  if (!job || m_worker.IsRunning())
    return;
  StoreInputsInJob();
  const std::wstring destination = GetPageElementText(m_pageRoot, "edit_harddisc_folder", MAX_PATH);
  BackupTargetPlan plan;
  if (!PrepareBackupTarget(nullptr, destination, job->BackupName(), job->CategoryByteTotal(), plan))
    return;

  BackupRunInputs inputs;
  inputs.lists = &job->FoundLists();
  inputs.target = plan.target;
  inputs.comment = job->Comment();
  inputs.totalBytes = job->CategoryByteTotal();
  BackupResultRecord record;
  m_worker.SetProgressWindow(MainWindow());
  const WORD result = m_worker.RunAndWait(inputs, &record, [this] {
    ShowProgress(0);
    SetRunning(1);
  });
  SetRunning(0);
  record.diskCount = SelectedDiskCount();
  const bool personal = m_frame && m_frame->GetCurrentPageId() == kPagePersonalBackup;
  if (result == kEngineSucceeded)
    ShowProgress(100);
  if (!backup_steps::EndRun(nullptr, plan, result, m_worker.WasStopped(), record, m_worker.GetResultBlock(),
                            job->IsFullBackup(), personal ? 1 : 0))
    ShowProgress(0);
}

void CQuickBackupPage::OnStop()
{
  if (!m_worker.IsRunning() || !m_stopGuard.IsClickOnStop())
    return;
  if (ShowPageMessage(kStopBackupQuestionText, kMsgStyleQuestion) != 1)
    m_worker.RequestStop();
}
