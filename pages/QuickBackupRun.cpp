// The run of the quick and personal-documents backup pages: the checks and the target folder, the copy on the
// page's worker with progress and stop, and the end of the run.
#include "QuickBackupPage.h"

#include "BackupApp.h"
#include "BackupRunSteps.h"
#include "GeneralDialog.h"
#include "MainFrame.h"
#include "PageElements.h"
#include "UiText.h"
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
  backup_steps::PageBackupRun run;
  run.owner = MainWindow();
  run.destination = GetPageElementText(m_pageRoot, "edit_harddisc_folder", MAX_PATH);
  run.name = job->BackupName();
  run.inputs.lists = &job->FoundLists();
  run.inputs.comment = job->Comment();
  run.inputs.totalBytes = job->CategoryByteTotal();
  run.fullBackup = job->IsFullBackup();
  run.projectKind = m_frame && m_frame->GetCurrentPageId() == kPagePersonalBackup ? kProjectPersonal : kProjectQuick;
  run.diskCount = SelectedDiskCount();
  run.shown = [this] {
    ShowProgress(0);
    SetRunning(1);
  };
  run.ended = [this](WORD answer) {
    SetRunning(0);
    if (answer == kEngineSucceeded)
      ShowProgress(100);
  };
  if (!backup_steps::RunPageBackup(m_worker, run))
    ShowProgress(0);
}

void CQuickBackupPage::OnStop()
{
  if (!m_worker.IsRunning() || !m_stopGuard.IsClickOnStop())
    return;
  if (ShowPageMessage(kStopBackupQuestionText, kMsgStyleQuestion) == kDialogNo || !m_worker.IsRunning())
    return;
  m_worker.RequestStop();
  // Taking back what was copied can take a while: the page says so, and
  // Stop has been heard.
  EnablePageElement(m_pageRoot, "butn_unBurn", 0);
  SetPageElementText(m_pageRoot, "view_running", LoadUiText(kStoppingBackupText).c_str());
}
