/*
 * Fills a list window from the schedule file and acts on the row selected there. Button clicks
 * come in through m_handlers, while changes from outside come in through the main window's hook. A
 * change of the rows or the selection leads to UpdateButtons, which derives the buttons' state
 * from the selected row. The actions that edit, run, disable, stop or remove test the selection
 * and its running state again, because a run can start or end between two updates.
 */
#include "ScheduleBackupPage.h"

#include <dbt.h>
#include <shellapi.h>

#include "BackupApp.h"
#include "BackupJob.h"
#include "BackupProject.h"
#include "BackupSelectPage.h"
#include "BackupSettingsPage.h"
#include "Files.h"
#include "GeneralDialog.h"
#include "HelpLinks.h"
#include "MainFrame.h"
#include "QuickBackupPage.h"
#include "ScheduleFile.h"
#include "ScheduleFiles.h"
#include "Settings.h"
#include "StoredSchedulePage.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "WaitCursor.h"

namespace {

// Indexed by Element: the order must match the enum, or a button's state goes to another element.
const char* const kElementNames[CScheduleBackupPage::kElementCount] = {
    "displaylayer", "preview",        "vscrl",           "hscrl",        "butn_back", "butn_remove",
    "butn_edit",    "butn_backupnow", "butn_viewreport", "butn_disable", "butn_stop",
};

}  // namespace

CScheduleBackupPage::CScheduleBackupPage(CMainFrame* frame, VepObj pageHost, VepObj pageRoot, VepObj homePanel)
    : CWizardPage(frame, pageHost, pageRoot, homePanel)
{
  RegisterControls();
  AttachWindow();
}

CScheduleBackupPage::~CScheduleBackupPage()
{
  // The list window goes first, while its rows can still be freed.
  UnhookWindow();
}

void CScheduleBackupPage::RegisterControls()
{
  if (!m_pageRoot)
    return;
  auto click = [this](const char* name, std::function<void()> action) {
    m_handlers.Add(name, VEP_EVENT_CLICK, [action](VepObj, intptr_t) { action(); });
  };
  click("butn_cancel", [this] { m_frame->ShowPage(kPageHome); });
  click("butn_back", [this] { m_frame->ShowPage(kPageHome); });
  click("butn_photo", [this] { StartNewSchedule(kTaskQuickSchedule, kPageQuickSelectFileType1); });
  click("butn_personal", [this] { StartNewSchedule(kTaskPersonalSchedule, kPageSchedulePersonalDoc); });
  click("butn_AdBackup", [this] { StartNewSchedule(kTaskAdvancedSchedule, kPageScheduleBackupSelect); });
  click("butn_edit", [this] { OnEdit(); });
  click("butn_backupnow", [this] { OnBackupNow(); });
  // The list is a window laid over the preview element, so it has to be moved when that element is
  // laid out anew.
  m_handlers.Add("preview", VEP_EVENT_RELAYOUT,
                 [this](VepObj element, intptr_t) { PlaceOverElement(m_list.m_hWnd, element); });
  click("butn_viewreport", [this] { OnViewReport(); });
  click("butn_disable", [this] { OnDisable(); });
  click("butn_stop", [this] { OnStop(); });
  click("butn_remove", [this] { OnRemove(); });
  m_handlers.Register(m_pageRoot);
  // No row is selected yet. m_elements is still empty here, as AttachWindow runs after this, so
  // the buttons are found by name.
  for (const char* name :
       {"butn_edit", "butn_backupnow", "butn_viewreport", "butn_disable", "butn_stop", "butn_remove"})
    EnableIfPresent(vep::FindElement(m_pageRoot, name), 0);
}

void CScheduleBackupPage::AttachWindow()
{
  HookWindow(MainWindow());
  for (int i = 0; i < kElementCount; ++i)
    m_elements[i] = m_pageRoot ? vep::FindElement(m_pageRoot, kElementNames[i]) : nullptr;
  if (MainWindow())
    m_list.Create(MainWindow(), m_elements[kPreview], kProjectListId, m_elements[kHorizontalBar],
                  m_elements[kVerticalBar]);
}

// Readies the job and the pages, then opens page. The id after page must be that of the matching
// settings page, since its comment is cleared through page + 1. The casts skip a null page and one
// of another class, so only the pages that fit the kind of schedule are touched.
void CScheduleBackupPage::StartNewSchedule(int type, int page)
{
  if (CBackupApp* app = GetBackupApp()) {
    if (CBackupJob* job = app->GetJob()) {
      job->SetBackupType(type);
      job->Reset();
    }
  }
  // A new advanced schedule starts with nothing checked. The schedule's
  // selection page keeps its checks over every other way back to it (Back
  // from its settings page).
  if (page == kPageScheduleBackupSelect)
    if (auto* selection = dynamic_cast<CBackupSelectPage*>(m_frame->GetPage(page)))
      selection->DropSelection();
  // Nor does it take the comment of the schedule made before it.
  if (auto* quick = dynamic_cast<CQuickBackupPage*>(m_frame->GetPage(page + 1)))
    quick->ClearComment();
  if (auto* advanced = dynamic_cast<CBackupSettingsPage*>(m_frame->GetPage(page + 1)))
    advanced->ClearComment();
  m_frame->ShowPage(page);
}

void CScheduleBackupPage::OnShow()
{
  m_list.RefreshDrives();
  Reload();
  if (m_list.m_hWnd)
    ShowWindow(m_list.m_hWnd, SW_SHOW);
  UpdateButtons();
  Show();
  if (m_list.m_hWnd)
    PlaceOverElement(m_list.m_hWnd, m_elements[kPreview]);
}

void CScheduleBackupPage::OnHide()
{
  // The list is a window of its own and is hidden apart from the page.
  if (m_list.m_hWnd)
    ShowWindow(m_list.m_hWnd, SW_HIDE);
  Hide();
}

void CScheduleBackupPage::Reload()
{
  CWaitCursor wait;
  // Polling rests while the rows are replaced, and starts again even when the file did not open,
  // for the rows kept.
  m_list.StopPolling();
  {
    CScheduleFile file;
    // A list that cannot be read now keeps the rows shown.
    if (file.Open())
      m_list.LoadSchedules(file);
  }
  m_list.StartPolling();
}

void CScheduleBackupPage::SetButtonEnabled(int index, int enable)
{
  // Only the buttons from kRemove to kStop can be switched; Back and an index out of range are
  // ignored.
  if (index >= kRemove && index < kElementCount)
    EnableIfPresent(m_elements[index], enable);
}

// Sets the action buttons from one reading of the selection. With row 2 selected and idle, usable
// is 1 and all but Stop are enabled, View report only if its file exists; once that row runs,
// usable is 0 and Stop alone is enabled. With a negative row, nothing is selected and all are
// disabled.
void CScheduleBackupPage::UpdateButtons()
{
  const int selected = m_list.GetSelectedRow();
  const int running = selected >= 0 ? m_list.IsRowRunning(selected) : 0;
  const int usable = selected >= 0 && !running ? 1 : 0;
  SetButtonEnabled(kRemove, usable);
  SetButtonEnabled(kEdit, usable);
  SetButtonEnabled(kBackupNow, usable);
  SetButtonEnabled(kViewReport, usable && HasReport() ? 1 : 0);
  SetButtonEnabled(kDisable, usable);
  // The label names what a click will do, so an enabled schedule shows the disable text; without a
  // usable row the last label stays.
  if (usable && m_elements[kDisable])
    vep::SetElementText(m_elements[kDisable],
                        LoadUiText(m_list.IsRowEnabled(selected) ? kDisableScheduleText : kEnableScheduleText).c_str());
  SetButtonEnabled(kStop, selected >= 0 && running ? 1 : 0);
}

int CScheduleBackupPage::HasReport() const
{
  std::wstring path, key, report;
  if (!m_list.GetSelectedSchedule(path, key) || !MakeScheduleReportPath(key.c_str(), report))
    return 0;
  return FileExists(report.c_str());
}

void CScheduleBackupPage::OnEdit() { OpenSelectedScheduleOn(kPageReschedule); }

void CScheduleBackupPage::OnBackupNow() { OpenSelectedScheduleOn(kPageScheduleAdBackupSettings); }

void CScheduleBackupPage::OpenSelectedScheduleOn(int pageId)
{
  std::wstring path, key;
  if (!m_list.GetSelectedSchedule(path, key) || m_list.IsRowRunning(m_list.GetSelectedRow()))
    return;
  // The page is handed the schedule before it is shown, so that its one
  // display loads that schedule instead of the one it held before.
  if (auto* stored = dynamic_cast<IStoredSchedulePage*>(m_frame->MakePage(pageId)))
    stored->SetSchedule(path, key);
  m_frame->ShowPage(pageId);
}

void CScheduleBackupPage::OnViewReport()
{
  std::wstring path, key, report;
  if (!m_list.GetSelectedSchedule(path, key) || !MakeScheduleReportPath(key.c_str(), report))
    return;
  // The report that stands is an earlier run's when the last run could not
  // write its own: that is said, not shown as the last run's.
  const ProjectListRow* row = m_list.GetRow(m_list.GetSelectedRow());
  if (row && FileExists(report.c_str()) && !IsReportOfLastRun(report, row->schedule.lastRun)) {
    ShowMessageById(kScheduleReportNotWrittenText, MainWindow(), kMsgStyleWarning);
    return;
  }
  // The file may have gone since the button was enabled; then nothing is opened.
  if (FileExists(report.c_str()))
    ReportIfUnopened(ShellExecuteW(nullptr, L"open", report.c_str(), nullptr, nullptr, SW_SHOWNORMAL), report);
}

void CScheduleBackupPage::OnDisable()
{
  const int selected = m_list.GetSelectedRow();
  if (selected >= 0 && !m_list.IsRowRunning(selected))
    m_list.ToggleSelectedEnabled();
  UpdateButtons();
}

void CScheduleBackupPage::OnStop()
{
  const int selected = m_list.GetSelectedRow();
  if (selected < 0 || !m_list.IsRowRunning(selected))
    return;
  if (ShowMessageById(kStopRunningBackupQuestionText, MainWindow(), kMsgStyleQuestion) == kDialogNo)
    return;
  m_list.StopSelectedRun();
}

void CScheduleBackupPage::DeleteOwnedFiles(const ProjectListRow& row) const
{
  // With the setting off, a removed schedule leaves its files in place.
  if (!IsProductSettingOn(settings::kAutoDeleteProject))
    return;
  // The list is shared with other programs: only files of our own project
  // folder, and the report of a well-formed key, are ever deleted.
  DeleteUserProjectFile(row.project.categoryName);
  std::wstring report;
  if (MakeScheduleReportPath(row.schedule.key, report))
    DeleteFileW(report.c_str());
  DeleteUserProjectFile(row.projectPath);
}

void CScheduleBackupPage::OnRemove()
{
  int selected = m_list.GetSelectedRow();
  if (selected < 0 || m_list.IsRowRunning(selected))
    return;
  if (ShowMessageById(kRemoveScheduleQuestionText, MainWindow(), kMsgStyleQuestion) != kDialogYes)
    return;
  // Messages are handled while the question is open, and a Reload then may have changed the rows.
  // The selection and its state are read anew, and the row pointer is taken only now.
  selected = m_list.GetSelectedRow();
  const ProjectListRow* row = m_list.GetRow(selected);
  if (!row || m_list.IsRowRunning(selected))
    return;
  bool removed = false;
  {
    CScheduleFile file;
    // The files go only after the shortened list is saved, so a failed save leaves the schedule
    // with its project file. The list row is deleted last because DeleteOwnedFiles still reads it
    // through row.
    if (file.Open() && file.DeleteSchedule(row->schedule) && file.Save()) {
      removed = true;
      DeleteOwnedFiles(*row);
    }
  }
  if (removed)
    m_list.DeleteRow(selected);
  else
    ShowMessageById(kScheduleNotRemovedText, MainWindow(), kMsgStyleError);
  UpdateButtons();
}

// Works whether or not the page is shown, so the list keeps up behind other pages. Clock and
// device messages return false even when acted on, as they concern other listeners too.
bool CScheduleBackupPage::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
  result = 0;
  switch (message) {
    case WM_SCHEDULE_LIST_CHANGED:
      Reload();
      UpdateButtons();
      return true;
    case WM_APP + 19:
      UpdateButtons();
      return true;
    case WM_TIMECHANGE:
      Reload();
      UpdateButtons();
      return false;
    case WM_SCHEDULE_LIST_DELETE_KEY:
      OnRemove();
      return true;
    case WM_DEVICECHANGE:
      // DBT_DEVNODES_CHANGED carries no detail of the device and comes for removals too, so the
      // drives and the rows are all read again.
      if ((wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVNODES_CHANGED) &&
          IsProductSettingOn(settings::kAutoRefreshPath)) {
        m_list.RefreshDrives();
        Reload();
        UpdateButtons();
      }
      return false;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // The hook also sees notifications from other controls; only those of this list pass.
      if (!header || !m_list.m_hWnd || header->hwndFrom != m_list.m_hWnd || header->idFrom != kProjectListId)
        return false;
      if (header->code == LVN_ITEMCHANGED || header->code == NM_CLICK || header->code == NM_RCLICK) {
        UpdateButtons();
        return true;
      }
      return m_list.OnParentNotify(header, result) != FALSE;
    }
    default:
      return false;
  }
}
